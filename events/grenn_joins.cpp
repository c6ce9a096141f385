// Back in the mansion's entrance hall after the princess sent the party
// running: Grenn, on her way to play with the princess, comes in from the
// left, hears Pilka out and gladly joins to help teach the shut-in a
// lesson.  The talk is held with Pilka whoever led the party in; Grenn
// stays where she stood, as the field partner.
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "events/grenn_and_remedy.h"
#include "events/scene_toolkit.h"
#include "events/story_events.h"
#include "events/story_progress.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

// Grenn enters 740 px left of the stage's right edge, where the party
// stands after walking in, and 70 px above the player; she walks in 4 px a
// frame and stops 120 px short of him.
constexpr int GRENN_FROM_RIGHT_EDGE = 740;
constexpr double GRENN_ABOVE_PLAYER = 70;
constexpr int GRENN_STEP = 4;
constexpr double GRENN_STOPS_SHORT = 120;
// Her standing animation shows each picture for 8 frames.
constexpr int GRENN_FRAME_TICKS = 8;
constexpr int GRENN_PARTY_SIZE = 4;

// Pilka speaks from 10 px above the player.
constexpr double PILKA_ABOVE_PLAYER = 10;

// The old partner floats over to the player and shrinks away: 20 frames,
// rising 10 px in the first and sinking back faster, 5 % smaller a frame.
constexpr int LEAVING_FRAMES = 20;
constexpr int LEAVING_BOB = 10;
constexpr double LEAVING_SHRINK = 0.05;

enum class Speaker : uint8_t { PLAYER, PARTNER, GRENN };
enum class PlayerLook : uint8_t { SPRITE, CLOSED_EYES };
enum class GrennLook : uint8_t { ANIMATED, CHEERING };

struct Page {
    Speaker speaker;
    PlayerLook player;
    GrennLook grenn;
    PageLines lines;
};

constexpr PlayerLook SPRITE = PlayerLook::SPRITE;
constexpr GrennLook ANIMATED = GrennLook::ANIMATED;

// Called out from off screen, before anyone sees her.
const Page CALLING_OUT = {Speaker::GRENN, SPRITE, ANIMATED, {"ウェンナー！　あそびに来たぞー！"}};

const Page TALK[] = {
    {Speaker::PARTNER, SPRITE, ANIMATED, {"あっ、もふもふさん！"}},
    {Speaker::GRENN, SPRITE, ANIMATED, {"なんだ、うさぎじゃないか。", "めずらしい連中といっしょだな。"}},
    {Speaker::PARTNER, SPRITE, ANIMATED, {"ちょうどいいところに！", "ぐれんさんの力を貸してほしいんです！"}},
    {Speaker::GRENN, SPRITE, ANIMATED, {"へ？"}},
    {Speaker::PLAYER, SPRITE, ANIMATED,
     {"あのニートをこらしめてやりたいんだけど、", "その前に寄るところがあるのよ。"}},
    {Speaker::GRENN, SPRITE, GrennLook::CHEERING, {"おう、よろこんで手伝うぞ！", "にぎやかなほうが楽しいからな！"}},
    {Speaker::PLAYER, PlayerLook::CLOSED_EYES, GrennLook::CHEERING,
     {"まるでスポーツでもしに行くみたいな言い方ね。", "さすが、年季の入った人はちがうわ。"}},
};

const PageLines JOIN_PAGES[] = {
    {"ぐれんがなかまになった！"},
    {"フィールドでCを押すと、火をつけることができるぞ！", "火がついたまま、くるくる巻いた壁にさわると",
     "巻き毛を燃やしてしまえるぞ！"},
    {"火は暗い場所を明るく照らしてくれるぞ！", "もう一度Cを押すと、火を消すことができるぞ。"},
    {"戦闘ではどんな位置の敵にも攻撃できるほか、", "「ぐれーキック」や、敵全体を燃やす",
     "「不死のともしび」を使えるぞ！"},
};

struct ScreenPoint {
    int x, y;
};
ScreenPoint OnScreen(double x, double y) {
    return {static_cast<int>(x) - gWorld.cameraX, static_cast<int>(y) - gWorld.cameraY};
}

class GrennScene {
public:
    GrennScene() {
        for (int n : {0, 1, 2, 3, 2, 1}) AppendGraphic(grennFrames_, "Grenn-Default" + std::to_string(n) + ".png");
        cheering_ = LoadGraphic("Grenn-Victory2.png");
        closedEyes_ = LoadGraphic("Velka-CloseEye.png");
        const GameWorld& w = gWorld;
        grennX_ = w.stageWidth - GRENN_FROM_RIGHT_EDGE;
        grennY_ = static_cast<int>(gPlayerState.y - GRENN_ABOVE_PLAYER);
    }

    int GrennX() const { return grennX_; }
    int GrennY() const { return grennY_; }

    // Grenn at her place, `counter` being the frame count of the loop.
    void DrawGrenn(GrennLook look, int counter) const {
        const int picture =
            look == GrennLook::CHEERING ? cheering_ : CyclePicture(grennFrames_, counter / GRENN_FRAME_TICKS);
        DrawAtStagePoint(picture, grennX_, grennY_);
    }

    // The party standing, facing left, behind Grenn.
    void DrawParty(PlayerLook look) const {
        const PlayerState& p = gPlayerState;
        gView.DrawPartner(PARTNER_POSE_IDLE, FACING_LEFT, 0, 0, 0, 0);
        if (look == PlayerLook::CLOSED_EYES) DrawAtStagePoint(closedEyes_, p.x, p.y, true);
        else gView.DrawPlayer(FACING_LEFT, 0, 0, 0, 0);
    }

    bool ShowPage(const Page& page) const {
        const PlayerState& p = gPlayerState;
        const GameWorld& w = gWorld;
        ScreenPoint tail = OnScreen(p.x, p.y);
        if (page.speaker == Speaker::PARTNER) tail = OnScreen(w.partnerX, w.partnerY);
        if (page.speaker == Speaker::GRENN) tail = OnScreen(grennX_, grennY_);
        int counter = 0;
        return ShowSpeechPage(page.lines, tail.x, tail.y, [&] {
            DrawSceneFrame([&] {
                gView.DrawStageObjects();
                DrawParty(page.player);
                DrawGrenn(page.grenn, counter++);
            });
        });
    }

    // The surprise and the walk in: background, party and Grenn only.
    void DrawWithoutObjects(int counter) const {
        DrawSceneFrame([&] {
            DrawParty(SPRITE);
            DrawGrenn(ANIMATED, counter);
        });
    }

    // She walks in until she is 120 px short of the player; the step that
    // gets her there is not shown.
    bool WalkIn() {
        const PlayerState& p = gPlayerState;
        int counter = 0;
        uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
        return RunFrameLoop(previous, [&](const FrameInput&) {
            grennX_ += GRENN_STEP;
            if (p.x - GRENN_STOPS_SHORT <= grennX_ || counter >= SCENE_WALK_CAP) return LoopStep::Exit;
            ClearDrawTarget();
            DrawWithoutObjects(counter++);
            return LoopStep::Next;
        });
    }

    // The old partner floats to the player and shrinks away.  Its own layer
    // order: NPCs and the player first, Grenn, then the stage objects and
    // the shrinking partner over them.
    bool OldPartnerLeaves() const {
        GameWorld& w = gWorld;
        const PlayerState& p = gPlayerState;
        const double step = (p.x - w.partnerX) / LEAVING_FRAMES;
        return RunTimedLoop(LEAVING_FRAMES, [&](int i) {
            w.partnerY += i - LEAVING_BOB;
            w.partnerX += step;
            DrawSceneFrame([&] {
                gView.DrawNpcs();
                gView.DrawPlayer(FACING_LEFT, 0, 0, 0, 0);
                DrawGrenn(ANIMATED, i);
                gView.DrawStageObjects();
                gView.DrawPartnerScaled(1 - LEAVING_SHRINK * i);
            });
        });
    }

    void Release() {
        for (int picture : grennFrames_) ReleaseHandle(picture);
        grennFrames_.clear();
        ReleaseHandle(cheering_);
        ReleaseHandle(closedEyes_);
        cheering_ = closedEyes_ = 0;
    }

private:
    FrameList grennFrames_;
    int cheering_ = 0, closedEyes_ = 0;
    int grennX_ = 0, grennY_ = 0;
};

}  // namespace

std::vector<SceneText> GrennJoinsTexts() {
    std::vector<SceneText> texts{{CALLING_OUT.lines, false, false}};
    for (const Page& page : TALK) texts.push_back({page.lines, false, false});
    for (const PageLines& page : JOIN_PAGES) texts.push_back({page, false, true});
    return texts;
}

void PlayPartnerJoinsEventGrenn() {
    GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    GrennScene scene;

    // A closed window ends every page and loop at once; the steps between
    // them still run.
    scene.ShowPage(CALLING_OUT);

    // The mark over the partner stands as high as over Omra, whoever leads.
    const int omraStanding = FirstPicture(gView.partnerPoses[PARTNER_OMRA * PARTNER_POSES_EACH + PARTNER_POSE_IDLE]);
    const SurprisedActor partner{w.partnerX, w.partnerY, omraStanding};
    int counter = 0;
    ShowSurpriseMarks({partner, SurprisedPlayer()}, [&] { scene.DrawWithoutObjects(counter++); });

    scene.WalkIn();

    // Pilka does the talking.
    w.partnerY = p.y - PILKA_ABOVE_PLAYER;
    if (p.currentPartner != PARTNER_PILKA) ForcePartner(PARTNER_PILKA, PartnerSprites::RELOADED);
    for (const Page& page : TALK) scene.ShowPage(page);

    scene.OldPartnerLeaves();

    // Grenn becomes the field partner where she stands (her pictures do not
    // move the partner, so she is placed before the join loads them).
    w.partnerX = scene.GrennX();
    w.partnerY = scene.GrennY();
    ShowJoinNotice(GRENN_PARTY_SIZE, JOIN_PAGES, [](size_t) {
        DrawSceneFrame([] {
            gView.DrawPartner(PARTNER_POSE_IDLE, FACING_RIGHT, 0, 0, 0, 0);
            gView.DrawPlayer(FACING_LEFT, 0, 0, 0, 0);
        });
    });

    scene.Release();
    EndScene(STORY_GRENN_JOINED);
}
