// The harvest sisters, Harva and Teala: at the far end of the fields they
// open the chest before the party gets there, and the ultra hammer in it
// falls to the younger one.  The player takes it from them by force;
// beaten, they let it bounce out, the player learns what it breaks, bids
// them farewell and the party walks back into the area it came from.
#include "events/orrun_sisters.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <span>
#include <vector>

#include "battle_actions/event_battles.h"
#include "events/scene_toolkit.h"
#include "events/story_events.h"
#include "events/story_progress.h"
#include "exploration/gimmick_frame.h"
#include "field/field_scene.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/hammer_pictures.h"
#include "field/places.h"
#include "field/stage_records.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/scene_pages.h"
#include "shell/sound_bank.h"

namespace {

// The area the party comes from, and walks back into with the hammer.
constexpr Place PLACE_BEFORE_THE_CHEST{WORLD_FLOWER_FIELD, 7};

// The chest is the area's first object.  A stage laid out otherwise has no
// chest to open: the sisters then stand where it would be, and nothing of
// the stage is touched.
constexpr int CHEST_OBJECT = 0;
constexpr int CHEST_X_WITHOUT_CHEST = 600;
constexpr double CHEST_Y_WITHOUT_CHEST = 299;
constexpr const char* OPEN_CHEST_PICTURE = "TBox-open.png";

// The party waits beyond the left edge of the view, the partner 80 px
// further back, at her own height: Pilka, Dakka and Sorrel walk, the
// others float.
constexpr double PLAYER_FROM_X = -80, PLAYER_Y = 300, PARTNER_FROM_X = -160;
double WaitingPartnerY(int partner) {
    switch (partner) {
        case PARTNER_PILKA: return 290;
        case PARTNER_DAKKA: return 300;
        case PARTNER_SORREL: return 297;
        default: return 260;
    }
}
// After the battle the partner stands this far above the player.
double PartnerAbovePlayer(int partner) {
    switch (partner) {
        case PARTNER_PILKA: return 10;
        case PARTNER_DAKKA: return 0;
        case PARTNER_SORREL: return 3;
        default: return 40;
    }
}
// Omra floats this far above the player when she speaks.
constexpr double OMRA_ABOVE = 40;

// The sisters are no stage actors here: the scene draws them.  Harva
// stands at the chest, Teala 100 px before it and a little higher.  Harva
// has her own pictures from the moment the hammer falls to her.
constexpr double HARVA_Y = 299, TEALA_BEFORE_CHEST = 100, TEALA_Y = 269;
constexpr int HARVA_PACE = 8, TEALA_PACE = 10;
constexpr int HARVA_FRAMES = 4, TEALA_FRAMES = 7;
const std::initializer_list<const char*> HARVA_EMPTY_HANDED = {"HarvaN1.png", "HarvaN2.png", "HarvaN3.png",
                                                              "HarvaN2.png"};
const std::initializer_list<const char*> HARVA_WITH_HAMMER = {"Harva1.png", "Harva2.png", "Harva3.png",
                                                             "Harva2.png"};
const std::initializer_list<const char*> TEALA_PICTURES = {"Teala1.png", "Teala2.png", "Teala3.png", "Teala4.png",
                                                          "Teala4.png", "Teala3.png", "Teala2.png"};

// The chest stands open for half a second; then the hammer jumps out of
// it, 15 px a frame up and 1 px a frame slower each frame, drawn 80 px
// above its path, and comes down over Harva's head.
constexpr int CHEST_OPEN_FRAMES = 30;
constexpr int HAMMER_RISE_FRAMES = 30;
constexpr double HAMMER_RISE_SPEED = -15, HAMMER_GRAVITY = 1;
constexpr int HAMMER_ABOVE = 80;
constexpr int HAMMER_OVER_HARVA_Y = 219;

// The party walks in to 160 (the partner to 80).
constexpr int WALK_IN_FRAMES = 60;

// Beaten, both sisters lie in one picture; the hammer bounces out of them
// to the left, 3 px a frame, on the ground they lie on.
constexpr int DOWN_X = 380, DOWN_Y = 321;
constexpr int BOUNCE_FRAMES = 60, BOUNCE_STEP = -3;
constexpr double BOUNCE_LAUNCH = -10, BOUNCE_GRAVITY = 1, BOUNCE_REBOUND = -0.6;

// The page that shows an ultra block draws it small over the window's
// left end, in the room its line's leading spaces leave.
constexpr int BLOCK_INSET_X = 105, BLOCK_INSET_Y = 70;
constexpr double BLOCK_INSET_SCALE = 0.2;

// The party leaves to the left, into the dark.
constexpr int FAREWELL_FRAMES = 30;

// Back in the area before: the party walks in from its right edge, the
// partner 80 px behind, to 160 px short of it, out of a black that is gone
// after 31 frames.
constexpr double BACK_PLAYER_Y = 1020, BACK_PILKA_Y = 1010, BACK_FLOATING_Y = 980;
constexpr int BACK_WALK_FRAMES = 40;
constexpr double BACK_PARTNER_BEHIND = 80;
constexpr int BACK_FADE_FROM = 279;

// ---------------------------------------------------------------------------
// Pages
// ---------------------------------------------------------------------------
// How the player is drawn: his sprite facing right or left, or a face.
enum class Look : uint8_t { RIGHT, LEFT, ANGRY, CLOSED_EYES };
enum class Sister : uint8_t { PLAIN, MIRRORED };
enum class Speaker : uint8_t { PLAYER, OMRA, HARVA, TEALA, BOTH_DOWN };

// A beat before the battle: a page, Omra stepping up to speak, or the
// sisters' surprise.
enum class Beat : uint8_t { PAGE, OMRA_STEPS_UP, SURPRISE };

struct Step {
    Beat beat;
    Speaker speaker;
    Look look;
    Sister harva, teala;
    PageLines lines = {};
};

constexpr Look RIGHT = Look::RIGHT, ANGRY = Look::ANGRY;
constexpr Sister PLAIN = Sister::PLAIN, MIRRORED = Sister::MIRRORED;
constexpr Beat PAGE = Beat::PAGE;

// The sisters alone at the chest; the party is still out of sight.
const Step SISTERS_ALONE[] = {
    {PAGE, Speaker::HARVA, RIGHT, PLAIN, MIRRORED, {"やったね、お姉ちゃん！", "なんだか強そうな武器が手に入ったよ！"}},
    {PAGE, Speaker::TEALA, RIGHT, PLAIN, MIRRORED,
     {"うふふ、これで霧の異変を解決すれば、", "私たち、一夜にして英雄ね。"}},
    {PAGE, Speaker::HARVA, RIGHT, PLAIN, MIRRORED, {"これで私たちの出番も増えるね！"}},
};

const Step BEFORE_THE_FIGHT[] = {
    {PAGE, Speaker::PLAYER, RIGHT, PLAIN, MIRRORED, {"……なんでこんなところに農家がいるのかしら？"}},
    {Beat::OMRA_STEPS_UP, Speaker::OMRA, RIGHT, PLAIN, MIRRORED},
    {PAGE, Speaker::OMRA, RIGHT, PLAIN, MIRRORED,
     {"べるかさん、妹さんのほうが持っているの、", "新しいハンマーじゃありませんか？"}},
    {PAGE, Speaker::PLAYER, ANGRY, PLAIN, MIRRORED, {"ちょっと、そこの農家ども！", "それはあたしのお宝よ！"}},
    {Beat::SURPRISE, Speaker::PLAYER, ANGRY, PLAIN, MIRRORED},
    {PAGE, Speaker::HARVA, ANGRY, PLAIN, PLAIN, {"うわっ、びっくりした！", "なんだ、不良天人か……。"}},
    {PAGE, Speaker::TEALA, ANGRY, PLAIN, PLAIN,
     {"ハンマーが欲しかったのなら、一足遅かったわね。", "こういうのは早い者勝ちよ。"}},
    {PAGE, Speaker::PLAYER, ANGRY, PLAIN, PLAIN,
     {"なら、力ずくでいただくまでよ。", "そんな武器は主人公にこそふさわしいんだから！"}},
    {Beat::SURPRISE, Speaker::PLAYER, ANGRY, PLAIN, PLAIN},
    {PAGE, Speaker::HARVA, ANGRY, PLAIN, MIRRORED,
     {"しゅ、しゅ、主人公……！", "お、お姉ちゃん、どうしよう……。", "主人公になんて勝てっこないよ！"}},
    {PAGE, Speaker::TEALA, ANGRY, PLAIN, MIRRORED, {"落ち着きなさい。", "ここで逃げたら神の名がすたるわ。"}},
    {PAGE, Speaker::TEALA, ANGRY, PLAIN, MIRRORED,
     {"勝ってもプレイ時間が少し延びるだけだとしても、", "やらなければならないことがあるのよ。"}},
    {PAGE, Speaker::HARVA, ANGRY, PLAIN, MIRRORED, {"……うん、わかったよ、お姉ちゃん。", "やられるときは一緒だね！"}},
    {PAGE, Speaker::PLAYER, ANGRY, PLAIN, PLAIN, {"準備はいい？", "まとめてかかってきなさい！"}},
};

const PageLines BOTH_SIGH = {"ぷしゅう……。"};
const PageLines FAREWELL = {"じゃあね、農家さんたち。", "あんたたちの晴れ舞台は、このゲームじゃなかったのよ。"};

// The notices, with the line lengths given: the hammer falling to Harva,
// and the player's own gain.
const PageLines HAMMER_TO_HARVA = {"ウルトラハンマーをゲット！", "　　"};
const PageLines GAIN_NOTICES[] = {
    {"ウルトラハンマーをゲット！", "ハンマーの攻撃力が1アップ！"},
    {"　　　　　　　　　こんなブロックを壊せるようになったぞ！", "　　　　　　　　　"},
    {"さらになかまをウルトラランクに", "ランクアップさせることができるようになったぞ！"},
};
constexpr size_t BLOCK_NOTICE = 1;

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------
// The actors of a scene frame, drawn in the order a step lists them.
enum class Actor : uint8_t { STAGE_OBJECTS, PARTNER, PLAYER, FIELD_ENEMIES, SISTERS, BOTH_DOWN };
using Actors = std::span<const Actor>;
constexpr Actor OBJECTS = Actor::STAGE_OBJECTS, PARTNER = Actor::PARTNER, PLAYER = Actor::PLAYER,
                ENEMIES = Actor::FIELD_ENEMIES, SISTERS = Actor::SISTERS, BOTH_DOWN = Actor::BOTH_DOWN;
constexpr Actor AT_THE_CHEST[] = {OBJECTS, PARTNER, PLAYER, SISTERS};
constexpr Actor BEATEN[] = {OBJECTS, PARTNER, PLAYER, BOTH_DOWN};
constexpr Actor HAMMER_BOUNCES_OUT[] = {OBJECTS, PARTNER, PLAYER, ENEMIES, BOTH_DOWN};
constexpr Actor BACK_IN_THE_AREA[] = {PARTNER, PLAYER, ENEMIES, OBJECTS};

// How the actors look in a frame.
struct Pose {
    Look look = Look::RIGHT;
    Facing partnerFacing = FACING_RIGHT;
    Sister harva = Sister::PLAIN, teala = Sister::MIRRORED;
    int walkCounter = 0;   // the party's walk picture; 0 standing
};

// Whether a frame moves the sisters' animation on.
enum class Counter : uint8_t { RUNS, STILL };

struct ScreenPoint {
    int x, y;
};
ScreenPoint OnScreen(double x, double y) {
    return {static_cast<int>(x) - gWorld.cameraX, static_cast<int>(y) - gWorld.cameraY};
}

// The chest, when the stage has it at its place.
StageObject* Chest() {
    StageObject* chest = GimmickObject(CHEST_OBJECT);
    return chest != nullptr && chest->type == OBJECT_CHEST ? chest : nullptr;
}

void ReplacePictures(FrameList& list, std::initializer_list<const char*> files) {
    for (int handle : list) ReleaseHandle(handle);
    list.clear();
    for (const char* file : files) AppendGraphic(list, file);
}

// The chest stands open from now on, also after a reload (its flag).
void OpenTheChest() {
    StageObject* chest = Chest();
    if (chest == nullptr) return;
    WriteObjectFlag(chest->flagIndex, 1);
    ReplacePictures(chest->pictures, {OPEN_CHEST_PICTURE});
}

// The ultra hammer swings and is thrown as pictures of its own, and hits
// one harder.
void TakeUltraHammer() {
    PlayerState& p = gPlayerState;
    ChangeHammerPoses(2);
    p.hammerPower += 1;
    p.hammerLevel = 2;
}

class SistersScene {
public:
    int angry = 0, closedEyes = 0;
    FrameList harva, teala;
    int hammer = 0, bothDown = 0, ultraBlock = 0;
    int jingle = 0;
    int chestX = CHEST_X_WITHOUT_CHEST;
    // The sisters' animation clock.
    int counter = 0;
    // From the hammer's notice on, the area music comes back after the
    // jingle in every page frame.
    bool musicAfterJingle = false;

    // The jingle played once from its start over the stopped area music.
    void PlayJingle() {
        StopSoundHandle(gSoundBank.areaMusic);
        PlaySoundHandle(jingle, PLAY_BACKGROUND, 1);
        musicAfterJingle = true;
    }

    // One scene frame: the field background, then `actors` in order, then
    // `extra`.
    void DrawFrame(Actors actors, const Pose& pose, Counter clock, const std::function<void()>& extra = {}) {
        DrawSceneFrame([&] {
            for (Actor actor : actors) Draw(actor, pose);
            if (extra) extra();
        });
        if (clock == Counter::RUNS) ++counter;
    }

    // A page frame: the music after the jingle, then the frame.
    std::function<void()> PageFrame(Actors actors, const Pose& pose, const std::function<void()>& extra = {}) {
        return [this, actors, pose, extra] {
            if (musicAfterJingle) KeepAreaMusicUnderJingle(jingle);
            DrawFrame(actors, pose, Counter::RUNS, extra);
        };
    }

    ScreenPoint Tail(Speaker speaker) const {
        const PlayerState& p = gPlayerState;
        switch (speaker) {
            case Speaker::PLAYER: return OnScreen(p.x, p.y);
            case Speaker::OMRA: return OnScreen(gWorld.partnerX, gWorld.partnerY);
            case Speaker::HARVA: return OnScreen(chestX, HARVA_Y);
            case Speaker::TEALA: return OnScreen(chestX - TEALA_BEFORE_CHEST, TEALA_Y);
            case Speaker::BOTH_DOWN: return OnScreen(DOWN_X, DOWN_Y);
        }
        return OnScreen(p.x, p.y);
    }

    bool ShowPage(const PageLines& lines, Speaker speaker, Actors actors, const Pose& pose) {
        const ScreenPoint tail = Tail(speaker);
        return ShowSpeechPage(lines, tail.x, tail.y, PageFrame(actors, pose));
    }

    // The steps in order, over the sisters at the chest; false once the
    // window is closed.
    bool RunSteps(std::span<const Step> steps, Facing partnerFacing) {
        bool open = true;
        for (const Step& step : steps) {
            const Pose pose{step.look, partnerFacing, step.harva, step.teala};
            switch (step.beat) {
                case Beat::PAGE: open = ShowPage(step.lines, step.speaker, AT_THE_CHEST, pose) && open; break;
                case Beat::OMRA_STEPS_UP: OmraStepsUp(); break;
                case Beat::SURPRISE: open = Surprise(pose) && open; break;
            }
        }
        return open;
    }

    // The sisters' pictures and the player's faces released (0 afterwards).
    void ReleasePictures() {
        for (FrameList* list : {&harva, &teala}) {
            for (int picture : *list) ReleaseHandle(picture);
            list->clear();
        }
        for (int* picture : {&angry, &closedEyes, &hammer, &bothDown, &ultraBlock}) {
            ReleaseHandle(*picture);
            *picture = 0;
        }
    }

private:
    // Omra speaks next, floating above the player; her pictures are loaded
    // when she was not leading already.
    static void OmraStepsUp() {
        gWorld.partnerY = gPlayerState.y - OMRA_ABOVE;
        if (gPlayerState.currentPartner != PARTNER_OMRA) ForcePartner(PARTNER_OMRA, PartnerSprites::RELOADED);
    }

    // The sisters start: marks over both of them, their animation still.
    bool Surprise(const Pose& pose) {
        const SurprisedActor harvaMark{static_cast<double>(chestX), HARVA_Y, FirstPicture(harva)};
        const SurprisedActor tealaMark{static_cast<double>(chestX) - TEALA_BEFORE_CHEST, TEALA_Y, FirstPicture(teala)};
        return ShowSurpriseMarks({harvaMark, tealaMark}, [&] { DrawFrame(AT_THE_CHEST, pose, Counter::STILL); });
    }

    void Draw(Actor actor, const Pose& pose) {
        const PlayerState& p = gPlayerState;
        switch (actor) {
            case Actor::STAGE_OBJECTS: gView.DrawStageObjects(); break;
            case Actor::FIELD_ENEMIES: gView.DrawFieldEnemies(); break;
            case Actor::PARTNER:
                gView.DrawPartner(PARTNER_POSE_IDLE, pose.partnerFacing, 0, 0, pose.walkCounter, 0);
                break;
            case Actor::PLAYER:
                switch (pose.look) {
                    case Look::RIGHT: gView.DrawPlayer(FACING_RIGHT, 0, 0, pose.walkCounter, 0); break;
                    case Look::LEFT: gView.DrawPlayer(FACING_LEFT, 0, 0, pose.walkCounter, 0); break;
                    case Look::ANGRY: DrawAtStagePoint(angry, p.x, p.y); break;
                    case Look::CLOSED_EYES: DrawAtStagePoint(closedEyes, p.x, p.y); break;
                }
                break;
            case Actor::SISTERS:
                DrawAtStagePoint(FramePicture(harva, (counter / HARVA_PACE) % HARVA_FRAMES), chestX, HARVA_Y,
                                 pose.harva == Sister::MIRRORED);
                DrawAtStagePoint(FramePicture(teala, (counter / TEALA_PACE) % TEALA_FRAMES),
                                 chestX - TEALA_BEFORE_CHEST, TEALA_Y, pose.teala == Sister::MIRRORED);
                break;
            case Actor::BOTH_DOWN: DrawAtStagePoint(bothDown, DOWN_X, DOWN_Y); break;
        }
    }
};

// ---------------------------------------------------------------------------
// The beats
// ---------------------------------------------------------------------------
// Out of the black, the sisters open the chest and the hammer falls to
// Harva; she takes up her own pictures with it.
void TheHammerFallsToHarva(SistersScene& scene) {
    const Pose atTheChest{Look::RIGHT, FACING_LEFT, Sister::MIRRORED, Sister::MIRRORED};
    RunScreenFade(Fade::IN, [&](int) { scene.DrawFrame(AT_THE_CHEST, atTheChest, Counter::RUNS); });

    scene.hammer = LoadGraphic("UHammer.png");
    scene.jingle = LoadSoundFile(JOIN_JINGLE, 3);
    OpenTheChest();
    RunTimedLoop(CHEST_OPEN_FRAMES, [&](int) { scene.DrawFrame(AT_THE_CHEST, atTheChest, Counter::RUNS); });

    const StageObject* chest = Chest();
    int x = scene.chestX;
    int y = static_cast<int>(chest != nullptr ? chest->y : CHEST_Y_WITHOUT_CHEST);
    double speed = HAMMER_RISE_SPEED;
    RunTimedLoop(HAMMER_RISE_FRAMES, [&](int) {
        scene.DrawFrame(AT_THE_CHEST, atTheChest, Counter::RUNS,
                        [&] { DrawAtStagePoint(scene.hammer, x, y - HAMMER_ABOVE); });
        y = static_cast<int>(y + speed);
        speed += HAMMER_GRAVITY;
    });

    scene.PlayJingle();
    ShowNoticePage(HAMMER_TO_HARVA, scene.PageFrame(AT_THE_CHEST, atTheChest, [&] {
        DrawAtStagePoint(scene.hammer, scene.chestX, HAMMER_OVER_HARVA_Y);
    }));
    ReplacePictures(scene.harva, HARVA_WITH_HAMMER);
}

// Beaten, the sisters sigh and the hammer bounces out of them.
void TheHammerBouncesOut(SistersScene& scene) {
    const Pose standing{};
    scene.bothDown = LoadGraphic("Orrun-Down.png");
    scene.ShowPage(BOTH_SIGH, Speaker::BOTH_DOWN, BEATEN, standing);

    int x = DOWN_X, y = DOWN_Y;
    double speed = BOUNCE_LAUNCH;
    RunTimedLoop(BOUNCE_FRAMES, [&](int) {
        x += BOUNCE_STEP;
        y = static_cast<int>(y + speed);
        speed += BOUNCE_GRAVITY;
        if (y > DOWN_Y) {
            y = DOWN_Y;
            speed *= BOUNCE_REBOUND;
        }
        scene.DrawFrame(HAMMER_BOUNCES_OUT, standing, Counter::STILL,
                        [&] { DrawAtStagePoint(scene.hammer, x, y); });
    });
}

// The player takes the hammer, to the jingle, and learns what it does.
void ThePlayerTakesTheHammer(SistersScene& scene) {
    const PlayerState& p = gPlayerState;
    scene.ultraBlock = LoadGraphic("BigBlockU.png");
    TakeUltraHammer();
    OpenTheChest();

    scene.PlayJingle();
    const auto frame = scene.PageFrame(BEATEN, Pose{},
                                       [&] { DrawAtStagePoint(scene.hammer, p.x, p.y - HAMMER_ABOVE); });
    bool open = true;
    for (size_t i = 0; i < std::size(GAIN_NOTICES) && open; ++i) {
        if (i == BLOCK_NOTICE)
            open = ShowNoticePageUnder(GAIN_NOTICES[i], frame, [&] {
                DrawImageRotated(BLOCK_INSET_X, BLOCK_INSET_Y, BLOCK_INSET_SCALE, 0.0, scene.ultraBlock, 1, 0);
            });
        else
            open = ShowNoticePage(GAIN_NOTICES[i], frame);
    }
    EndJoinJingle(scene.jingle);
    scene.musicAfterJingle = false;
}

// The farewell, and the way out to the left into the dark.
void TheyLeaveTheSisters(SistersScene& scene) {
    scene.ShowPage(FAREWELL, Speaker::PLAYER, BEATEN, Pose{.look = Look::CLOSED_EYES});
    int walkCounter = 0;
    RunPartyWalk(
        FAREWELL_FRAMES, walkCounter,
        [&](int counter) {
            scene.DrawFrame(BEATEN, {.look = Look::LEFT, .partnerFacing = FACING_LEFT, .walkCounter = counter},
                            Counter::STILL);
            DrawBlackOver(FadeOpacity(Fade::OUT, counter - 1));
        },
        -SCENE_WALK_STEP);
}

// Back in the area before, the party walks in from its right edge out of
// the black.  The area's music plays on as it was.
void BackInTheAreaBefore(SistersScene& scene) {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    ChangeRoom(PLACE_BEFORE_THE_CHEST, RoomReload::STAGE_GRAPHICS);
    p.y = BACK_PLAYER_Y;
    w.cameraX = w.stageWidth - SCREEN_WIDTH;
    w.cameraY = w.stageHeight - SCREEN_HEIGHT;
    w.partnerY = p.currentPartner == PARTNER_PILKA ? BACK_PILKA_Y : BACK_FLOATING_Y;
    w.facing = FACING_LEFT;
    // Ends on a closed window like every other loop of the game, though
    // the walk is short and nothing is left to show after it.
    RunTimedLoop(BACK_WALK_FRAMES, [&](int i) {
        const int k = i + 1;
        p.x = w.stageWidth - SCENE_WALK_STEP * k;
        w.partnerX = w.stageWidth + BACK_PARTNER_BEHIND - SCENE_WALK_STEP * k;
        scene.DrawFrame(BACK_IN_THE_AREA, {.look = Look::LEFT, .partnerFacing = FACING_LEFT, .walkCounter = k},
                        Counter::STILL);
        DrawBlackOver(BACK_FADE_FROM - SCENE_FADE_STEP * k);
    });
}

}  // namespace

void PlayOrrunSistersEvent() {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    const int savedPartner = p.currentPartner;
    SistersScene scene;
    scene.angry = LoadGraphic("Velka-AngryS2.png");
    scene.closedEyes = LoadGraphic("Velka-CloseEye.png");
    ReplacePictures(scene.harva, HARVA_EMPTY_HANDED);
    ReplacePictures(scene.teala, TEALA_PICTURES);

    p.x = PLAYER_FROM_X;
    p.y = PLAYER_Y;
    w.partnerX = PARTNER_FROM_X;
    w.partnerY = WaitingPartnerY(p.currentPartner);
    if (const StageObject* chest = Chest()) scene.chestX = static_cast<int>(chest->x);
    w.cameraX = 0;
    w.cameraY = 0;

    TheHammerFallsToHarva(scene);
    scene.RunSteps(SISTERS_ALONE, FACING_LEFT);
    int walkCounter = 0;
    RunPartyWalk(WALK_IN_FRAMES, walkCounter, [&](int counter) {
        scene.DrawFrame(AT_THE_CHEST, {.walkCounter = counter}, Counter::STILL);
    });
    scene.RunSteps(BEFORE_THE_FIGHT, FACING_RIGHT);

    // The party fights as it came: Omra spoke up only for her line.
    RestorePartner(savedPartner, PartnerSprites::KEPT);
    scene.musicAfterJingle = false;
    const bool won = RunSceneBattle(
        [] {
            gView.LoadPartnerSprites();
            return RunOrrunSistersBattle();
        },
        TransitionMusic::ENTRYS_OWN, KeptPlayer::WHOLE_PIXELS);
    if (!won) {
        scene.ReleasePictures();
        StopSoundHandle(scene.jingle);
        ReleaseHandle(scene.jingle);
        return;
    }
    w.partnerY = p.y - PartnerAbovePlayer(p.currentPartner);

    TheHammerBouncesOut(scene);
    ThePlayerTakesTheHammer(scene);
    TheyLeaveTheSisters(scene);

    scene.ReleasePictures();
    ReleaseHandle(gView.hammerPicture);
    gView.hammerPicture = LoadGraphic("Velka-UHammer.png");

    BackInTheAreaBefore(scene);
    EndScene(STORY_ORRUN_SISTERS_BEATEN);
}

// ---------------------------------------------------------------------------
// The texts
// ---------------------------------------------------------------------------
std::vector<SceneText> OrrunSistersTexts() {
    std::vector<SceneText> texts{{HAMMER_TO_HARVA, false, true}};
    for (std::span<const Step> steps : {std::span<const Step>(SISTERS_ALONE), std::span<const Step>(BEFORE_THE_FIGHT)})
        for (const Step& step : steps)
            if (step.beat == Beat::PAGE) texts.push_back({step.lines, false, false});
    texts.push_back({BOTH_SIGH, false, false});
    for (const PageLines& notice : GAIN_NOTICES) texts.push_back({notice, false, true});
    texts.push_back({FAREWELL, false, false});
    return texts;
}
