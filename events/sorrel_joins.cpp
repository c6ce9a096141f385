// The sixth and last partner.  Arriving at the far side of the fields, the
// party sees Sorrel cut down a group of enemies; a fairy dives at her back
// and the player, dropping in from above, stamps it out.  Three more fairies
// come on, Sorrel joins on the spot (the jingle and the lessons of her
// lift), and the two fight them together.  Afterwards she hears about the
// runaway peach and agrees to come along.
#include <cstdint>
#include <functional>
#include <iterator>
#include <vector>

#include "battle_actions/event_battles.h"
#include "events/scene_toolkit.h"
#include "events/sorrel_scenes.h"
#include "events/story_events.h"
#include "events/story_progress.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/scene_pages.h"
#include "shell/sound_bank.h"

namespace {

// Everyone's place is counted from the stage's right edge, and the view
// rests on the stage's right end until the battle.
constexpr double SORREL_FROM_RIGHT = 500, SORREL_Y = 298;
constexpr double BALL_FROM_RIGHT[] = {420, 260};
constexpr double BALL_Y = 329;
constexpr double FAIRY_FROM_RIGHT = 340, FAIRY_Y = 290;

// Her dash: 60 px a frame for 5 frames through the enemies, under a white
// flash fading 52 a frame from full.
constexpr int DASH_FRAMES = 5;
constexpr double DASH_STEP = 60;
constexpr int FLASH_FROM = 255, FLASH_FADE = 52;

constexpr int STANDS_FRAMES = 30;
constexpr int STRUCK_FRAMES = 60;
constexpr int GONE_FRAMES = 20;
constexpr int SHEATHED_FRAMES = 20;

// The fairy that dives at her back comes from 800 px short of the right
// edge and ends 125 px short of where she stands (W - 200) after 30
// frames, 68 px lower; the player drops from 400 px above the stage at
// 21.6 px a frame onto it.
constexpr double DIVER_FROM_RIGHT = 800, DIVER_Y = 230;
constexpr double DIVER_ENDS_SHORT_OF_SORREL = 125;
constexpr float DIVER_FRAMES = 30;
constexpr float DIVER_STEP_Y = 34.0f / 15.0f;
constexpr double DROP_FROM_RIGHT = 300, DROP_Y = -400, DROP_SPEED = 21.6;
constexpr int DIVE_FRAMES = 10, STAMP_FRAMES = 20;
constexpr int STAMPED_FRAMES = 60, STAMPED_GONE_FRAMES = 40;
constexpr double LANDED_Y = 301;

// The three fairies after them: 80 px apart, 6 px a frame for 60 frames.
constexpr double TRIO_FROM_RIGHT[] = {800, 880, 960};
constexpr double TRIO_Y = 230, TRIO_STEP = 6;
constexpr int TRIO_FRAMES = 60;

// Every fairy flaps, a picture every 4 frames.
constexpr int FLAP_FRAME_TIME = 4;

constexpr int SORREL_PARTY_SIZE = 6;
constexpr double SORREL_AS_PARTNER_FROM_RIGHT = 200;

constexpr int AFTER_BATTLE_PAUSE_MS = 3000;

// ---------------------------------------------------------------------------
// What a frame shows
// ---------------------------------------------------------------------------
enum class PlayerLook : uint8_t {
    SPRITE,           // the field sprite, where the exit left him (off the view)
    HIDDEN,           // falling, still above the view
    CLOSED_EYES,
    STAMPING,         // dropping feet first
    STAMPING_LEFT,
    ANGRY_LEFT,
};
// Her pictures in load order: Sorrel-A1 to -A5, the frames of her blade
// (A1 her stance), then the surprised one.
enum class SorrelLook : uint8_t { A1, A2, A3, A4, A5, SURPRISED };
enum class Enemies : uint8_t { STANDING, STRUCK, GONE };
enum class Diver : uint8_t { NONE, DIVING, DIVING_LEFT, STAMPED_LEFT };

struct Sight {
    PlayerLook player;
    SorrelLook sorrel;
    bool sorrelMirrored;
    Enemies enemies = Enemies::GONE;
    Diver diver = Diver::NONE;
    bool trio = false;
};

constexpr Sight BEFORE_THE_DASH = {PlayerLook::SPRITE, SorrelLook::A1, false, Enemies::STANDING};
constexpr Sight AFTER_THE_DASH = {PlayerLook::CLOSED_EYES, SorrelLook::A5, false};
constexpr Sight TRIO_COMING = {PlayerLook::ANGRY_LEFT, SorrelLook::A1, true, Enemies::GONE, Diver::NONE, true};
constexpr Sight SHE_IS_IN = {PlayerLook::ANGRY_LEFT, SorrelLook::A3, false, Enemies::GONE, Diver::NONE, true};

enum class Speaker : uint8_t { PLAYER, SORREL };

struct Page {
    Speaker speaker;
    Sight sight;
    PageLines lines;
    bool bigText = false;
};

const Page NO_END_TO_THEM[] = {
    {Speaker::SORREL, AFTER_THE_DASH, {"まったく、きりがないわね。"}},
    {Speaker::SORREL, AFTER_THE_DASH,
     {"急に攻めこんでくるなんて、どういうつもりかしら。", "ただ暴れているだけなのか、",
      "それとも、わたしに勝てるとでも思っているのか。"}},
};

const Page HUH = {Speaker::SORREL, {PlayerLook::HIDDEN, SorrelLook::A1, false, Enemies::GONE, Diver::DIVING_LEFT},
                  {"ん？"}};
const Page NOT_ON_MY_WATCH = {
    Speaker::PLAYER, {PlayerLook::STAMPING, SorrelLook::A1, false, Enemies::GONE, Diver::DIVING_LEFT},
    {"させるかあ！！！"}, true};

constexpr Sight FACE_TO_FACE = {PlayerLook::ANGRY_LEFT, SorrelLook::SURPRISED, true};
const Page FACE_TO_FACE_PAGES[] = {
    {Speaker::PLAYER, FACE_TO_FACE, {"大丈夫だった？"}},
    {Speaker::SORREL, FACE_TO_FACE, {"あなた、こんなところで何をしているの！？"}},
    {Speaker::PLAYER, FACE_TO_FACE, {"話せば長くなるんだけど……", "それより。"}},
};

const Page TOGETHER[] = {
    {Speaker::PLAYER, TRIO_COMING, {"敵さんは、待ちきれないみたいね。"}},
    {Speaker::PLAYER, TRIO_COMING, {"ここは一緒に戦いましょう。", "準備はいい？"}},
    {Speaker::SORREL, SHE_IS_IN,
     {"いろいろありすぎて、頭が追いつかないけど……", "とりあえず、あれを片付けて", "すっきりさせてもらうわ。"}},
};

const PageLines JOIN_PAGES[] = {
    {"それるがなかまになった！"},
    {"フィールドでCを押すと任意の場所にリフトを生成できるぞ！", "生成位置はCを押しながら移動させることができるぞ！"},
    {"戦闘では空中の敵の前にリフトを生成してハンマーなどで", "攻撃できるようにする「ひまわリフト」や、",
     "地上の敵を剣で一閃する「しこみがさ」を使えるぞ！"},
};

const Page THAT_TOO_CAN_WAIT[] = {
    {Speaker::SORREL, SHE_IS_IN, {"ところであなた、前から", "そんなしゃべり方だったかしら？"}},
    {Speaker::PLAYER, SHE_IS_IN, {"それも後回し！　行くわよ！"}},
};

// After the battle the two stand face to face: the player by his sprite or
// with his eyes shut.
struct AfterPage {
    Speaker speaker;
    bool closedEyes;
    PageLines lines;
};
const AfterPage THE_PEACH[] = {
    {Speaker::SORREL, false, {"桃、ねえ……", "それじゃ、ほとんど意思を持った生き物じゃない。"}},
    {Speaker::SORREL, false, {"あなた、育て方を間違えたんじゃないの？"}},
    {Speaker::PLAYER, true, {"そ、そんなこと……", "……と言いたいところだけど、", "ちょっと自信がなくなってきたわ。"}},
    {Speaker::SORREL, false, {"まあいいわ。この騒ぎは、", "たぶんその桃のしわざなんでしょう。"}},
    {Speaker::SORREL, false, {"だったら、元凶をたたけば収まるはずね。"}},
    {Speaker::PLAYER, false, {"まあ、そういうことね。"}},
    {Speaker::SORREL, false,
     {"なら話は簡単ね。今のところ目的は同じみたいだし、", "わたしもついていってあげるわ。"}},
    {Speaker::SORREL, false, {"わたしの力がないと、", "この先へは進めないんでしょう？"}},
    {Speaker::PLAYER, true, {"なによ、その上から目線……", "でも本当のことだから、しかたないわね。"}},
    {Speaker::SORREL, false, {"さあ、行くわよ。"}},
    {Speaker::SORREL, false,
     {"マゾじゃなくなったあなたをいじめても、", "ちっとも面白くないもの。", "早く元に戻ってちょうだいね。"}},
};

struct ScreenPoint {
    int x, y;
};
ScreenPoint OnScreen(double x, double y) {
    return {static_cast<int>(x) - gWorld.cameraX, static_cast<int>(y) - gWorld.cameraY};
}

// ---------------------------------------------------------------------------
// The scene's actors
// ---------------------------------------------------------------------------
class SorrelScene {
public:
    SorrelScene() : right_(gWorld.stageWidth) {
        for (const char* file : {"Sorrel-A1.png", "Sorrel-A2.png", "Sorrel-A3.png", "Sorrel-A4.png", "Sorrel-A5.png",
                                 "Sorrel-Surprised.png"})
            AppendGraphic(sorrel_, file);
        ball_ = Load("Haganedama1.png");
        ballStruck_ = Load("Haganedama-Damage.png");
        for (const char* file : {"PFairy1.png", "PFairy2.png"}) AppendGraphic(fairy_, file);
        fairyStruck_ = Load("PFairy-Damage.png");
        diving_ = Load("PFairy-A1.png");
        for (const char* file : {"PFairyK1.png", "PFairyK2.png"}) AppendGraphic(trioFrames_[0], file);
        trioFrames_[1] = fairy_;
        for (const char* file : {"PFairyS1.png", "PFairyS2.png"}) AppendGraphic(trioFrames_[2], file);
        closedEyes_ = Load("Velka-CloseEye.png");
        stamping_ = Load("Velka-DokanS.png");
        angry_ = Load("Velka-AngryS2.png");
        loaded_.insert(loaded_.end(), sorrel_.begin(), sorrel_.end());
        loaded_.insert(loaded_.end(), fairy_.begin(), fairy_.end());
        for (int k : {0, 2}) loaded_.insert(loaded_.end(), trioFrames_[k].begin(), trioFrames_[k].end());

        sorrelX = right_ - SORREL_FROM_RIGHT;
        diverX = static_cast<float>(right_ - DIVER_FROM_RIGHT);
        diverY = static_cast<float>(DIVER_Y);
        for (size_t k = 0; k < std::size(trioX); ++k) trioX[k] = right_ - TRIO_FROM_RIGHT[k];
    }
    SorrelScene(const SorrelScene&) = delete;
    SorrelScene& operator=(const SorrelScene&) = delete;
    // Handles are never reused, so this is safe after a game over too.
    ~SorrelScene() {
        for (int handle : loaded_) ReleaseHandle(handle);
        ReleaseHandle(jingle);
    }

    double Right() const { return right_; }

    double sorrelX = 0;
    float diverX = 0, diverY = 0;
    double trioX[3] = {};
    int jingle = 0;

    // The diving fairy's step: straight to 125 px short of where Sorrel
    // stands after her dash, in 30 frames (single precision, as it flies).
    float DiverStepX() const {
        const double target = right_ - SORREL_AS_PARTNER_FROM_RIGHT - DIVER_ENDS_SHORT_OF_SORREL;
        return static_cast<float>(target - (right_ - DIVER_FROM_RIGHT)) / DIVER_FRAMES;
    }
    // One frame of the dive: the fairy on, the player down by his speed.
    void DiveStep() {
        diverX += DiverStepX();
        diverY += DIVER_STEP_Y;
        gPlayerState.y += gPlayerState.vy;
    }

    // One frame of the scene before the join: cleared, the old partner and
    // (until he drops in) the player standing, then what `sight` shows.
    // After the join Sorrel is the partner, and neither is drawn by the field.
    void Draw(const Sight& sight, bool joined = false, const std::function<void()>& over = {}) {
        const int c = counter_++;
        ClearDrawTarget();
        DrawSceneFrame([&] {
            if (!joined) gView.DrawPartner(PARTNER_POSE_IDLE, FACING_RIGHT, 0, 0, 0, 0);
            if (!joined && sight.player == PlayerLook::SPRITE) gView.DrawPlayer(FACING_RIGHT, 0, 0, 0, 0);
            DrawEnemies(sight.enemies, c);
            DrawAtStagePoint(FramePicture(sorrel_, static_cast<long>(sight.sorrel)), sorrelX, SORREL_Y,
                             sight.sorrelMirrored);
            DrawDiver(sight.diver);
            if (sight.trio)
                for (size_t k = 0; k < std::size(trioX); ++k)
                    DrawAtStagePoint(CyclePicture(trioFrames_[k], c / FLAP_FRAME_TIME), trioX[k], TRIO_Y, true);
            DrawPlayerPicture(sight.player);
        });
        if (over) over();
    }

    bool ShowPage(const Page& page, bool joined = false) {
        counter_ = 0;
        const PlayerState& p = gPlayerState;
        const ScreenPoint tail = page.speaker == Speaker::SORREL ? OnScreen(sorrelX, SORREL_Y) : OnScreen(p.x, p.y);
        return ShowSpeechPage(page.lines, tail.x, tail.y, [&] { Draw(page.sight, joined); }, page.bigText);
    }

    // After the battle: the player facing right, Sorrel as the partner
    // facing him.
    void DrawAfterBattle(bool closedEyes) const {
        const PlayerState& p = gPlayerState;
        DrawSceneFrame([&] {
            if (closedEyes) DrawAtStagePoint(closedEyes_, p.x, p.y);
            else gView.DrawPlayer(FACING_RIGHT, 0, 0, 0, 0);
            gView.DrawPartner(PARTNER_POSE_IDLE, FACING_LEFT, 0, 0, 0, 0);
        });
    }

    bool ShowPage(const AfterPage& page) const {
        const GameWorld& w = gWorld;
        const PlayerState& p = gPlayerState;
        const ScreenPoint tail =
            page.speaker == Speaker::SORREL ? OnScreen(w.partnerX, w.partnerY) : OnScreen(p.x, p.y);
        return ShowSpeechPage(page.lines, tail.x, tail.y, [&] { DrawAfterBattle(page.closedEyes); });
    }

private:
    int Load(const char* file) {
        const int handle = LoadGraphic(file);
        loaded_.push_back(handle);
        return handle;
    }

    void DrawEnemies(Enemies enemies, int c) const {
        if (enemies == Enemies::GONE) return;
        const bool struck = enemies == Enemies::STRUCK;
        for (double fromRight : BALL_FROM_RIGHT)
            DrawAtStagePoint(struck ? ballStruck_ : ball_, right_ - fromRight, BALL_Y);
        DrawAtStagePoint(struck ? fairyStruck_ : CyclePicture(fairy_, c / FLAP_FRAME_TIME), right_ - FAIRY_FROM_RIGHT,
                         FAIRY_Y);
    }

    void DrawDiver(Diver diver) const {
        switch (diver) {
            case Diver::NONE: return;
            case Diver::DIVING: DrawAtStagePoint(diving_, diverX, diverY); return;
            case Diver::DIVING_LEFT: DrawAtStagePoint(diving_, diverX, diverY, true); return;
            case Diver::STAMPED_LEFT: DrawAtStagePoint(fairyStruck_, diverX, diverY, true); return;
        }
    }

    void DrawPlayerPicture(PlayerLook look) const {
        const PlayerState& p = gPlayerState;
        switch (look) {
            case PlayerLook::SPRITE: case PlayerLook::HIDDEN: return;
            case PlayerLook::CLOSED_EYES: DrawAtStagePoint(closedEyes_, p.x, p.y); return;
            case PlayerLook::STAMPING: DrawAtStagePoint(stamping_, p.x, p.y); return;
            case PlayerLook::STAMPING_LEFT: DrawAtStagePoint(stamping_, p.x, p.y, true); return;
            case PlayerLook::ANGRY_LEFT: DrawAtStagePoint(angry_, p.x, p.y, true); return;
        }
    }

    double right_;
    int counter_ = 0;
    FrameList sorrel_, fairy_, trioFrames_[3];
    int ball_ = 0, ballStruck_ = 0, fairyStruck_ = 0, diving_ = 0;
    int closedEyes_ = 0, stamping_ = 0, angry_ = 0;
    std::vector<int> loaded_;
};

// A timed beat showing `sight`, `step` moving things on before each frame.
bool Beat(SorrelScene& scene, int frames, const Sight& sight, const std::function<void()>& step = {}) {
    return RunTimedLoop(frames, [&](int) {
        if (step) step();
        scene.Draw(sight);
    });
}

// Sorrel cuts down the three enemies while the party is still out of view.
void SheCutsThemDown(SorrelScene& scene) {
    RunScreenFade(Fade::IN, [&](int) { scene.Draw(BEFORE_THE_DASH); });
    Beat(scene, STANDS_FRAMES, BEFORE_THE_DASH);

    PlaySoundFile(".\\SE\\HSlash.wav");
    RunTimedLoop(DASH_FRAMES, [&](int k) {
        scene.sorrelX += DASH_STEP;
        scene.Draw({PlayerLook::SPRITE, SorrelLook::A2, false, Enemies::STANDING}, false, [k] {
            SetBlendMode(BLEND_ALPHA, FLASH_FROM - FLASH_FADE * k);
            DrawRectShape(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, MakeColor(255, 255, 255), 1);
            SetBlendMode(BLEND_OPAQUE, 255);
        });
    });
    Beat(scene, STRUCK_FRAMES, {PlayerLook::SPRITE, SorrelLook::A3, false, Enemies::STRUCK});
    PlaySoundFile(".\\SE\\Pichun.wav");
    Beat(scene, GONE_FRAMES, {PlayerLook::SPRITE, SorrelLook::A4, false});
    Beat(scene, SHEATHED_FRAMES, {PlayerLook::SPRITE, SorrelLook::A5, false});
    for (const Page& page : NO_END_TO_THEM) scene.ShowPage(page);
}

// A fairy dives at her back and the player drops onto it from above.
void ThePlayerDropsIn(SorrelScene& scene) {
    PlayerState& p = gPlayerState;
    p.x = scene.Right() - DROP_FROM_RIGHT;
    p.y = DROP_Y;
    p.vy = DROP_SPEED;
    Beat(scene, DIVE_FRAMES, {PlayerLook::HIDDEN, SorrelLook::A4, false, Enemies::GONE, Diver::DIVING},
         [&] { scene.DiveStep(); });
    scene.ShowPage(HUH);
    scene.ShowPage(NOT_ON_MY_WATCH);

    PlaySoundFile(".\\SE\\Fall.mp3");
    Beat(scene, STAMP_FRAMES,
         {PlayerLook::STAMPING_LEFT, SorrelLook::A1, true, Enemies::GONE, Diver::DIVING_LEFT},
         [&] { scene.DiveStep(); });
    PlaySoundHandle(gSoundBank.niceHitSound, PLAY_BACKGROUND, 1);
    p.vy = 0;
    Beat(scene, STAMPED_FRAMES,
         {PlayerLook::STAMPING_LEFT, SorrelLook::SURPRISED, true, Enemies::GONE, Diver::STAMPED_LEFT});
    PlaySoundFile(".\\SE\\Pichun.wav");
    Beat(scene, STAMPED_GONE_FRAMES, {PlayerLook::STAMPING_LEFT, SorrelLook::SURPRISED, true});
    p.y = LANDED_Y;
}

// Face to face, then the three fairies come on and she joins.
void SheJoins(SorrelScene& scene) {
    GameWorld& w = gWorld;
    for (const Page& page : FACE_TO_FACE_PAGES) scene.ShowPage(page);
    Beat(scene, TRIO_FRAMES, {PlayerLook::ANGRY_LEFT, SorrelLook::SURPRISED, true, Enemies::GONE, Diver::NONE, true},
         [&] {
             for (double& x : scene.trioX) x += TRIO_STEP;
         });
    for (const Page& page : TOGETHER) scene.ShowPage(page);

    // She becomes the field partner where she stands.  The jingle is left
    // to play on into the battle if the pages are turned quickly.
    JoinParty(SORREL_PARTY_SIZE);
    w.partnerX = scene.Right() - SORREL_AS_PARTNER_FROM_RIGHT;
    w.partnerY = SORREL_Y;
    scene.jingle = StartJoinJingle();
    bool open = true;
    for (size_t i = 0; i < std::size(JOIN_PAGES) && open; ++i)
        open = ShowNoticePage(JOIN_PAGES[i], [&] {
            KeepAreaMusicUnderJingle(scene.jingle);
            scene.Draw(SHE_IS_IN, true);
        });
    for (const Page& page : THAT_TOO_CAN_WAIT) scene.ShowPage(page, true);
}

}  // namespace

std::vector<SceneText> SorrelJoinsTexts() {
    std::vector<SceneText> texts;
    for (const Page& page : NO_END_TO_THEM) texts.push_back({page.lines});
    for (const Page* page : {&HUH, &NOT_ON_MY_WATCH}) texts.push_back({page->lines, page->bigText});
    for (const Page& page : FACE_TO_FACE_PAGES) texts.push_back({page.lines});
    for (const Page& page : TOGETHER) texts.push_back({page.lines});
    for (const PageLines& page : JOIN_PAGES) texts.push_back({page, false, true});
    for (const Page& page : THAT_TOO_CAN_WAIT) texts.push_back({page.lines});
    for (const AfterPage& page : THE_PEACH) texts.push_back({page.lines});
    return texts;
}

void PlayPartnerJoinsEventSorrel() {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    SorrelScene scene;
    w.cameraX = static_cast<int>(scene.Right()) - SCREEN_WIDTH;
    w.cameraY = 0;

    // A closed window ends every page and loop at once; the steps between
    // them still run.
    SheCutsThemDown(scene);
    ThePlayerDropsIn(scene);
    SheJoins(scene);

    // A defeat ends in the game over; Sorrel stays in the party.
    if (!RunSceneBattle(RunFairyTrioBattle, TransitionMusic::STANDARD, KeptPlayer::WHOLE_PIXELS_ONLY)) return;
    p.currentPartner = PARTNER_SORREL;
    gView.LoadPartnerSprites();
    w.partnerX = scene.Right() - SORREL_AS_PARTNER_FROM_RIGHT;
    w.partnerY = SORREL_Y;
    WaitMilliseconds(AFTER_BATTLE_PAUSE_MS);
    RunScreenFade(Fade::IN, [&](int) { scene.DrawAfterBattle(false); });
    for (const AfterPage& page : THE_PEACH) scene.ShowPage(page);

    ReleaseHandle(scene.jingle);
    scene.jingle = 0;
    EndScene(STORY_SORREL_JOINED);
}
