// The first trip underground: just past the way down, the oni Dakka has
// sealed the pipe below with a block, because her friend Olmo ate a peach
// and went berserk.  Omra speaks for the party while the player explains
// the peaches; Dakka tests the party in a battle first, then joins as the
// fifth partner where she stood, with the jingle and her lessons (the
// blocks she can move, her battle skills).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "battle_actions/event_battles.h"
#include "events/dakka_scenes.h"
#include "events/scene_toolkit.h"
#include "events/story_events.h"
#include "events/story_progress.h"
#include "field/collision.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/stage_records.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/scene_pages.h"

namespace {

// The block Dakka sealed the pipe with: the area's second object, set over
// the pipe.
constexpr size_t SEALING_BLOCK = 1;
constexpr double SEALING_BLOCK_X = 800;

// Dakka waits by her block, at the height the player stands at.
constexpr int DAKKA_X = 700;
// She is drawn from the first list of her enemy pictures, twelve pictures
// of 8 frames each.
constexpr int DAKKA_ENEMY_KIND = 24;
constexpr long DAKKA_FRAME_TICKS = 8, DAKKA_FRAME_COUNT = 12;

// Floating partners hover 40 px above the player; Pilka, who walks, 10.
constexpr double PARTNER_ABOVE = 40, PILKA_ABOVE = 10;

// The view slides 10 px a frame for 30 frames to where Dakka stands.
constexpr int PAN_FRAMES = 30, PAN_STEP = 10;
// The party, left behind out of the view, comes on 180 px at once and
// walks 40 frames more.
constexpr double PARTY_CATCHES_UP = 180;
constexpr int WALK_FRAMES = 40;

// After the battle the party stands 100 px further on (Pilka 30 px lower
// than before), and Dakka 100 px past the player.
constexpr double AFTER_BATTLE_STEP = 100;
constexpr double PILKA_AFTER_BATTLE_DROP = 30;
constexpr double DAKKA_AHEAD_AFTER_BATTLE = 100;

// The old partner floats to the player and shrinks away: 20 frames,
// rising 10 px in the first and sinking back faster, 5 % smaller a frame.
constexpr int LEAVING_FRAMES = 20;
constexpr int LEAVING_BOB = 10;
constexpr double LEAVING_SHRINK = 0.05;

constexpr int DAKKA_PARTY_SIZE = 5;

// The block on its notice page, in the room the page's line leaves at its
// head, at half size.
constexpr int BLOCK_NOTICE_X = 105, BLOCK_NOTICE_Y = 70;
constexpr double BLOCK_NOTICE_SCALE = 0.5;

enum class Speaker : uint8_t { PLAYER, PARTNER, DAKKA };
// How the player is drawn for a page.
enum class Look : uint8_t { SPRITE, ANGRY, CLOSED_EYES };

struct Page {
    Speaker speaker;
    Look look;
    PageLines lines;
    bool bigText = false;
    bool dakkaMirrored = false;   // she still faces her block
};

constexpr Look SPRITE = Look::SPRITE, ANGRY = Look::ANGRY, CLOSED_EYES = Look::CLOSED_EYES;
constexpr bool BIG = true, MIRRORED = true;

// Seen before she sees them; the player is still out of the view.
const Page AT_HER_BLOCK[] = {
    {Speaker::DAKKA, ANGRY, {"ふう、これでしばらくは大丈夫だろう。"}, false, MIRRORED},
    {Speaker::DAKKA, ANGRY, {"……ん？"}},
};

const Page SHE_MEETS_THEM[] = {
    {Speaker::PLAYER, SPRITE, {"うわっ、鬼！？"}},
    {Speaker::DAKKA, SPRITE, {"天人がこんな地底に何の用だい？", "今この先はあぶないよ。"}},
};

// Omra speaks for the party from here.
const Page THE_TALK[] = {
    {Speaker::PARTNER, SPRITE, {"どうやら当たりみたいですね。"}},
    {Speaker::PLAYER, ANGRY, {"ちょっと、この地底で暴れてるのはだれなの？"}},
    {Speaker::DAKKA, ANGRY,
     {"オルモのやつさ。", "急に様子がおかしくなったと思ったら、でっかくなって",
      "小さい自分をどんどんばらまいてるんだ。"}},
    {Speaker::DAKKA, ANGRY, {"これ以上被害が広がらないように、", "あわててあの土管をふさいできたところさ。"}},
    {Speaker::DAKKA, ANGRY, {"その顔……", "あんたたち、何か知ってるみたいだね。"}},
    {Speaker::PLAYER, SPRITE, {"変な桃を食べた人が暴れだす事件が起きてるの。", "わたしたちはそれを解決しに来たのよ。"}},
    {Speaker::DAKKA, SPRITE,
     {"へえ、そいつは感心だね。", "そんな面倒ごとを自分から引き受けるなんて、", "天人にしちゃ見上げたもんだ。"}},
    {Speaker::DAKKA, SPRITE, {"よし、あたしも手を貸そう。", "いっしょにオルモを止めようじゃないか。"}},
    {Speaker::PLAYER, SPRITE, {"話が早くて助かるわ。", "（このまますんなりいけばいいけど……）"}},
    {Speaker::DAKKA, SPRITE, {"ただし！"}, BIG},
    {Speaker::DAKKA, SPRITE,
     {"その前に、あんたたちがあたしと組むのに", "ふさわしいかどうか、腕だめしさせてもらうよ！"}},
    {Speaker::PLAYER, CLOSED_EYES, {"……"}},
    {Speaker::PARTNER, CLOSED_EYES, {"まあ、勝ってしまえば問題ありませんよね。", "がんばりましょう、べるかさん。"}},
    {Speaker::PLAYER, ANGRY, {"いいわ、受けて立とうじゃない。", "かかってきなさい！"}},
};

const Page AFTER_THE_BATTLE[] = {
    {Speaker::PLAYER, CLOSED_EYES, {"ふう……なんとか勝てたわね。"}},
    {Speaker::DAKKA, SPRITE, {"やるじゃないか、あんたたち。", "これなら安心してついていけそうだ。"}},
};

// The join's pages: the block page's line leaves eight full-width spaces
// at its head for the block's picture.
const PageLines JOIN_PAGES[] = {
    {"だっかがなかまになった！"},
    {"　　　　　　　　こんなブロックを動かせるぞ！"},
    {"フィールドでブロックにさわってCを押すと、", "ブロックをつかむことができるぞ！",
     "Cを押したまま左右で、押したり引いたりできるぞ！"},
    {"戦闘では敵１体に強力な「パンチ」や、", "べるかを敵に投げつける「天人投げ」が使えるぞ！"},
};
constexpr size_t BLOCK_PAGE = 1;

// Dakka, now the field partner, at the player's side.
const Page THE_WAY_ON[] = {
    {Speaker::PARTNER, SPRITE, {"それじゃあ、土管をふさいでるブロックを", "さっそくあたしの力でどかしてみようか。"}},
    {Speaker::PLAYER, SPRITE, {"ええ、お願いね。"}},
};

struct ScreenPoint {
    int x, y;
};
ScreenPoint OnScreen(double x, double y) {
    return {static_cast<int>(x) - gWorld.cameraX, static_cast<int>(y) - gWorld.cameraY};
}

// The sealing block goes over the pipe.  The block is solid where it
// stands, so its cells go with it; a stage without that object skips the
// step.
void SealThePipe() {
    GameWorld& w = gWorld;
    if (SEALING_BLOCK >= w.stageObjects.size()) return;
    StageObject& block = w.stageObjects[SEALING_BLOCK];
    const int oldX = static_cast<int>(block.x);
    block.x = SEALING_BLOCK_X;
    if (block.type == OBJECT_PUSH_BLOCK) {
        const int y = static_cast<int>(block.y);
        MoveBlockFootprint(w.grid, block.halfWidth, block.halfHeight, oldX, y, static_cast<int>(block.x), y);
    }
}

class DakkaScene {
public:
    DakkaScene() {
        angry_ = LoadGraphic("Velka-AngryS2.png");
        closedEyes_ = LoadGraphic("Velka-CloseEye.png");
        standY_ = static_cast<int>(gPlayerState.y);
    }
    DakkaScene(const DakkaScene&) = delete;
    DakkaScene& operator=(const DakkaScene&) = delete;

    void LoadBlockPicture() { block_ = LoadGraphic("PushBlock.png"); }
    void Release() {
        for (int* picture : {&angry_, &closedEyes_, &block_}) {
            ReleaseHandle(*picture);
            *picture = 0;
        }
    }

    int DakkaX() const { return dakkaX_; }
    int StandY() const { return standY_; }
    void PlaceDakka(int x) { dakkaX_ = x; }
    int BlockPicture() const { return block_; }

    // Dakka where she stands, her animation moved on a frame.
    void DrawDakka(bool mirror) {
        const FrameList& frames = gView.enemyFrames[DAKKA_ENEMY_KIND * ENEMY_LISTS_EACH + ENEMY_FRAMES_MOVING];
        const int picture = FramePicture(frames, (counter_++ / DAKKA_FRAME_TICKS) % DAKKA_FRAME_COUNT);
        DrawAtStagePoint(picture, dakkaX_, standY_, mirror);
    }

    void DrawPlayer(Look look, int walkCounter = 0) const {
        const PlayerState& p = gPlayerState;
        switch (look) {
            case Look::SPRITE: gView.DrawPlayer(FACING_RIGHT, 0, 0, walkCounter, 0); break;
            case Look::ANGRY: DrawAtStagePoint(angry_, p.x, p.y); break;
            case Look::CLOSED_EYES: DrawAtStagePoint(closedEyes_, p.x, p.y); break;
        }
    }

    // The party facing Dakka, and Dakka.
    void DrawMeeting(Look look, bool dakkaMirrored, bool withEnemies) {
        gView.DrawStageObjects();
        gView.DrawPartner(PARTNER_POSE_IDLE, FACING_RIGHT, 0, 0, 0, 0);
        DrawPlayer(look);
        if (withEnemies) gView.DrawFieldEnemies();
        DrawDakka(dakkaMirrored);
    }

    ScreenPoint Tail(Speaker speaker) const {
        switch (speaker) {
            case Speaker::PLAYER: break;
            case Speaker::PARTNER: return OnScreen(gWorld.partnerX, gWorld.partnerY);
            case Speaker::DAKKA: return OnScreen(dakkaX_, standY_);
        }
        return OnScreen(gPlayerState.x, gPlayerState.y);
    }

    // The pages in order, each over scene(page); a closed window ends every
    // later page at once.
    void ShowPages(std::span<const Page> pages, const std::function<void(const Page&)>& scene) const {
        for (const Page& page : pages) {
            const ScreenPoint tail = Tail(page.speaker);
            ShowSpeechPage(page.lines, tail.x, tail.y, [&] { scene(page); }, page.bigText);
        }
    }

    // The pages with Dakka standing before the party.
    void ShowMeetingPages(std::span<const Page> pages) {
        ShowPages(pages, [&](const Page& page) {
            DrawSceneFrame([&] { DrawMeeting(page.look, page.dakkaMirrored, true); });
        });
    }

private:
    int angry_ = 0, closedEyes_ = 0, block_ = 0;
    int dakkaX_ = DAKKA_X, standY_ = 0;
    // Drives her animation; it runs on from one beat to the next.
    long counter_ = 0;
};

// Dakka has not seen them yet: the party is surprised, and the view slides
// on to her.
void TheySeeHer(DakkaScene& scene) {
    GameWorld& w = gWorld;
    auto party = [&] {
        gView.DrawStageObjects();
        gView.DrawPartner(PARTNER_POSE_IDLE, FACING_RIGHT, 0, 0, 0, 0);
        scene.DrawPlayer(SPRITE);
    };
    // The mark over the partner stands as high as over Omra, whoever leads.
    const int omraStanding = FirstPicture(gView.partnerPoses[PARTNER_OMRA * PARTNER_POSES_EACH + PARTNER_POSE_IDLE]);
    const SurprisedActor partner{w.partnerX, w.partnerY, omraStanding};
    ShowSurpriseMarks({partner, SurprisedPlayer()}, [&] { DrawSceneFrame(party); });

    RunTimedLoop(PAN_FRAMES, [&](int) {
        w.cameraX += PAN_STEP;
        ClearDrawTarget();
        DrawSceneFrame([&] {
            party();
            scene.DrawDakka(true);
        });
    });
}

// The party comes into the view and walks up to her.
void TheyWalkUp(DakkaScene& scene) {
    PlayerState& p = gPlayerState;
    p.x += PARTY_CATCHES_UP;
    gWorld.partnerX += PARTY_CATCHES_UP;
    int walkCounter = 0;
    RunPartyWalk(WALK_FRAMES, walkCounter, [&](int counter) {
        DrawSceneFrame([&] {
            gView.DrawStageObjects();
            gView.DrawPartner(PARTNER_POSE_IDLE, FACING_RIGHT, 0, 0, counter, 0);
            scene.DrawPlayer(SPRITE, counter);
            scene.DrawDakka(false);
        });
    });
}

// The partner that led the party in floats to the player and shrinks away.
// The animation is meant to run its 20 frames whatever the window does;
// here a closed window ends it like every other loop, since nothing after
// it depends on where the partner got to.
void OldPartnerLeaves(DakkaScene& scene) {
    GameWorld& w = gWorld;
    const double step = (gPlayerState.x - w.partnerX) / LEAVING_FRAMES;
    RunTimedLoop(LEAVING_FRAMES, [&](int k) {
        w.partnerY += k - LEAVING_BOB;
        w.partnerX += step;
        DrawSceneFrame([&] {
            gView.DrawStageObjects();
            gView.DrawNpcs();
            gView.DrawFieldEnemies();
            gView.DrawPlayer(FACING_RIGHT, 0, 0, 0, 0);
            scene.DrawDakka(false);
            gView.DrawStageObjects();
            gView.DrawPartnerScaled(1 - LEAVING_SHRINK * k);
        });
    });
}

// Dakka at the player's side: she faces him.
void DrawJoinedParty() {
    gView.DrawStageObjects();
    gView.DrawPartner(PARTNER_POSE_IDLE, FACING_LEFT, 0, 0, 0, 0);
    gView.DrawPlayer(FACING_RIGHT, 0, 0, 0, 0);
}

// The join's notice pages under the jingle; the block's page draws the
// block over the window.
void SheJoins(const DakkaScene& scene) {
    int jingle = StartJoinJingle();
    auto frame = [&] {
        KeepAreaMusicUnderJingle(jingle);
        DrawSceneFrame(DrawJoinedParty);
    };
    bool open = true;
    for (size_t i = 0; i < std::size(JOIN_PAGES) && open; ++i) {
        if (i != BLOCK_PAGE) {
            open = ShowNoticePage(JOIN_PAGES[i], frame);
            continue;
        }
        open = ShowNoticePageUnder(JOIN_PAGES[i], frame, [&] {
            DrawImageRotated(BLOCK_NOTICE_X, BLOCK_NOTICE_Y, BLOCK_NOTICE_SCALE, 0.0, scene.BlockPicture(), 1, 0);
        });
    }
    EndJoinJingle(jingle);
}

}  // namespace

std::vector<SceneText> DakkaJoinsTexts() {
    std::vector<SceneText> texts;
    for (std::span<const Page> pages : {std::span<const Page>(AT_HER_BLOCK), std::span<const Page>(SHE_MEETS_THEM),
                                        std::span<const Page>(THE_TALK), std::span<const Page>(AFTER_THE_BATTLE),
                                        std::span<const Page>(THE_WAY_ON)})
        for (const Page& page : pages) texts.push_back({page.lines, page.bigText, false});
    for (const PageLines& page : JOIN_PAGES) texts.push_back({page, false, true});
    return texts;
}

void PlayPartnerJoinsEventDakka() {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    const int savedPartner = p.currentPartner;
    DakkaScene scene;

    // A closed window ends every page and loop at once; the steps between
    // them still run.
    SealThePipe();
    w.partnerY = p.y - (p.currentPartner == PARTNER_PILKA ? PILKA_ABOVE : PARTNER_ABOVE);
    TheySeeHer(scene);
    scene.ShowMeetingPages(AT_HER_BLOCK);
    TheyWalkUp(scene);
    scene.ShowMeetingPages(SHE_MEETS_THEM);

    // Omra speaks for the party, whoever led it in.
    w.partnerY = p.y - PARTNER_ABOVE;
    if (p.currentPartner != PARTNER_OMRA) ForcePartner(PARTNER_OMRA, PartnerSprites::RELOADED);
    scene.ShowMeetingPages(THE_TALK);

    // The partner that led the party in fights; its pictures are loaded
    // under the transition.
    RestorePartner(savedPartner, PartnerSprites::KEPT);
    const bool won = RunSceneBattle(
        [] {
            gView.LoadPartnerSprites();
            return RunDakkaBattle();
        },
        TransitionMusic::ENTRYS_OWN, KeptPlayer::WHOLE_PIXELS);
    if (!won) {
        // Handles are never reused, so these releases cannot touch what the
        // game over loaded in their place.
        scene.Release();
        return;
    }

    p.x += AFTER_BATTLE_STEP;
    w.partnerX += AFTER_BATTLE_STEP;
    if (p.currentPartner == PARTNER_PILKA) w.partnerY += PILKA_AFTER_BATTLE_DROP;
    scene.PlaceDakka(static_cast<int>(p.x + DAKKA_AHEAD_AFTER_BATTLE));
    scene.LoadBlockPicture();
    scene.ShowMeetingPages(AFTER_THE_BATTLE);

    OldPartnerLeaves(scene);

    // Dakka is the field partner from here, where she stood.
    JoinParty(DAKKA_PARTY_SIZE);
    w.partnerX = scene.DakkaX();
    w.partnerY = scene.StandY();
    SheJoins(scene);

    scene.ShowPages(THE_WAY_ON, [](const Page&) {
        DrawSceneFrame([] {
            DrawJoinedParty();
            gView.DrawFieldEnemies();
        });
    });

    scene.Release();
    EndScene(STORY_DAKKA_JOINED);
}
