// The sunflower fields, first seen.  On the party's first trip there a
// figure walks past at the far end of the field; the view sweeps after it
// and back, and the party talks about the blighted flowers, Omra speaking
// for the partners whoever leads.  One area on, the view sweeps ahead again
// and catches Sorrel spinning down into a pipe, without a word.
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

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

// ---------------------------------------------------------------------------
// The sweeps of the view
// ---------------------------------------------------------------------------
// Both scenes look ahead to the stage's far end and back, 30 px a frame.
constexpr int PAN_STEP = 30;

// Each frame draws `frame` and is shown, and the view moves on; the frame
// that moves it onto or past the far end is the last, and the view then
// rests exactly there (also when the window is closed on the way).
bool LookAhead(const std::function<void()>& frame) {
    GameWorld& w = gWorld;
    const int from = w.cameraX, farEnd = w.stageWidth - SCREEN_WIDTH;
    const int frames = farEnd > from ? (farEnd - from + PAN_STEP - 1) / PAN_STEP : 1;
    const bool open = RunTimedLoop(frames, [&](int k) {
        w.cameraX = from + PAN_STEP * k;
        frame();
    });
    w.cameraX = farEnd;
    return open;
}

// The way back: the frame shown with the view within one step of the left
// edge is the last, and the view ends at 0.
bool LookBack(const std::function<void()>& frame) {
    GameWorld& w = gWorld;
    const int from = w.cameraX;
    const int frames = from > PAN_STEP ? (from - 1) / PAN_STEP + 1 : 1;
    const bool open = RunTimedLoop(frames, [&](int k) {
        w.cameraX = from - PAN_STEP * k;
        frame();
    });
    w.cameraX = 0;
    return open;
}

// ---------------------------------------------------------------------------
// The arrival
// ---------------------------------------------------------------------------
// The figure stands at the field's far end, then walks 4 px a frame on out
// of sight; looking back, the view passes where she was last seen.
constexpr double FIGURE_Y = 364;
constexpr double FIGURE_SEEN_X = 2280;
constexpr double FIGURE_WALK_FROM = 2284, FIGURE_STEP = 4;
constexpr int FIGURE_WALK_FRAMES = 91;
constexpr double FIGURE_LAST_SEEN_X = 2644;

// A walking partner stands lower than Omra floats; she speaks from 40 px
// above where the walker stood.
constexpr double FLOATING_ABOVE_WALKER = 40;

enum class Speaker : uint8_t { PLAYER, OMRA };
enum class PlayerLook : uint8_t { SPRITE, CLOSED_EYES };

struct Page {
    Speaker speaker;
    PlayerLook look;
    PageLines lines;
};

const Page WHAT_WAS_THAT[] = {
    {Speaker::PLAYER, PlayerLook::CLOSED_EYES, {"……今のは、いったい何だったのかしら。"}},
    {Speaker::PLAYER, PlayerLook::CLOSED_EYES,
     {"それにしても、ひどいありさまね。", "本当なら、ひまわりが輝いているはずなのに", "見る影もないわ。"}},
};
const Page OMRA_ADVISES = {Speaker::OMRA, PlayerLook::SPRITE,
                           {"ここの敵は、毒を持っているものが多いようです。", "状態異常への備えをしておいたほうが",
                            "いいかもしれませんね。"}};
const Page LETS_FOLLOW = {Speaker::PLAYER, PlayerLook::SPRITE,
                          {"そうね。とりあえずは、", "さっき見えたのを追いかけてみましょう。"}};

struct ScreenPoint {
    int x, y;
};
ScreenPoint OnScreen(double x, double y) {
    return {static_cast<int>(x) - gWorld.cameraX, static_cast<int>(y) - gWorld.cameraY};
}

class ArrivalScene {
public:
    ArrivalScene() {
        closedEyes_ = LoadGraphic("Velka-CloseEye.png");
        for (const char* file : {"Sorrel-Walk1.png", "Sorrel-Walk2.png", "Sorrel-Walk3.png", "Sorrel-Walk4.png",
                                 "Sorrel-Walk3.png", "Sorrel-Walk2.png"})
            AppendGraphic(walk_, file);
    }
    ArrivalScene(const ArrivalScene&) = delete;
    ArrivalScene& operator=(const ArrivalScene&) = delete;
    ~ArrivalScene() {
        ReleaseHandle(closedEyes_);
        for (int picture : walk_) ReleaseHandle(picture);
    }

    // The party standing, both facing right; then, when given, the figure.
    void DrawParty(PlayerLook look, const std::function<void()>& figure = {}) const {
        const PlayerState& p = gPlayerState;
        DrawSceneFrame([&] {
            gView.DrawPartner(PARTNER_POSE_IDLE, FACING_RIGHT, 0, 0, 0, 0);
            if (look == PlayerLook::CLOSED_EYES) DrawAtStagePoint(closedEyes_, p.x, p.y);
            else gView.DrawPlayer(FACING_RIGHT, 0, 0, 0, 0);
            if (figure) figure();
        });
    }

    void DrawFigure(int picture, double x, bool mirror = false) const { DrawAtStagePoint(picture, x, FIGURE_Y, mirror); }
    int Standing() const { return FirstPicture(walk_); }
    int Walking(int frame) const { return CyclePicture(walk_, frame); }

    bool ShowPage(const Page& page) const {
        const GameWorld& w = gWorld;
        const PlayerState& p = gPlayerState;
        const ScreenPoint tail =
            page.speaker == Speaker::OMRA ? OnScreen(w.partnerX, w.partnerY) : OnScreen(p.x, p.y);
        return ShowSpeechPage(page.lines, tail.x, tail.y, [&] { DrawParty(page.look); });
    }

private:
    int closedEyes_ = 0;
    FrameList walk_;
};

bool IsWalker(int partner) { return partner == PARTNER_PILKA || partner == PARTNER_DAKKA; }

// ---------------------------------------------------------------------------
// The glimpse
// ---------------------------------------------------------------------------
// Sorrel stands on a pipe at the far end and goes down it spinning: 2 px
// lower a frame, turning a tenth of a half-turn a frame on a 25 px circle.
constexpr double SORREL_X = 3553, SORREL_ON_PIPE_Y = 209, SORREL_IN_PIPE_Y = 299;
constexpr int SPIN_FRAMES = 45;
constexpr double SPIN_SINK = 2, SPIN_RADIUS = 25;
constexpr double SPIN_TURN = std::numbers::pi / 10;
constexpr int EMPTY_PIPE_FRAMES = 30;

// The party standing, Sorrel where `sorrel` puts her, the stage objects
// over her.
void DrawGlimpse(const std::function<void()>& sorrel) {
    DrawSceneFrame([&] {
        gView.DrawPartner(PARTNER_POSE_IDLE, FACING_RIGHT, 0, 0, 0, 0);
        gView.DrawPlayer(FACING_RIGHT, 0, 0, 0, 0);
        sorrel();
        gView.DrawStageObjects();
    });
}

// Her picture at spin frame i, as wide as cos of its turn (mirrored while
// the cosine is negative), on the stage seen through the camera.
void DrawSpinning(int picture, int i) {
    int width = 0, height = 0;
    if (GetImageSize(picture, &width, &height) != 0) return;
    const double angle = i * SPIN_TURN;
    const double cx = SORREL_X + SPIN_RADIUS * std::sin(angle) - gWorld.cameraX;
    const double cy = SORREL_ON_PIPE_Y + SPIN_SINK * (i + 1) - gWorld.cameraY;
    const double halfWidth = width * std::cos(angle) / 2, halfHeight = height / 2.0;
    DrawImageQuad(cx - halfWidth, cy - halfHeight, cx + halfWidth, cy - halfHeight, cx + halfWidth, cy + halfHeight,
                  cx - halfWidth, cy + halfHeight, picture, 1);
}

// The descent's own layer order: the partner goes down before the filter
// and the player is left out; the pipe and the field enemies go over her.
void DrawDescent(const std::function<void()>& sorrel) {
    gView.DrawFieldBackground();
    gView.DrawPartner(PARTNER_POSE_IDLE, FACING_RIGHT, 0, 0, 0, 0);
    SetTextureFilter(FILTER_BILINEAR);
    if (sorrel) sorrel();
    gView.DrawStageObjects();
    gView.DrawFieldEnemies();
    SetTextureFilter(FILTER_NEAREST);
}

}  // namespace

std::vector<SceneText> SunflowerFieldTexts() {
    std::vector<SceneText> texts;
    for (const Page& page : WHAT_WAS_THAT) texts.push_back({page.lines});
    texts.push_back({OMRA_ADVISES.lines});
    texts.push_back({LETS_FOLLOW.lines});
    return texts;
}

void PlaySunflowerFieldArrivalEvent() {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    ArrivalScene scene;
    FollowCamera();

    // A closed window ends every page and loop at once; the steps between
    // them still run.  The mark over the partner stands as high as over
    // Omra, whoever leads.
    const int omraStanding = FirstPicture(gView.partnerPoses[PARTNER_OMRA * PARTNER_POSES_EACH + PARTNER_POSE_IDLE]);
    ShowSurpriseMarks({SurprisedActor{w.partnerX, w.partnerY, omraStanding}, SurprisedPlayer()},
                      [&] { scene.DrawParty(PlayerLook::SPRITE); });

    LookAhead([&] {
        scene.DrawParty(PlayerLook::SPRITE, [&] { scene.DrawFigure(scene.Standing(), FIGURE_SEEN_X); });
    });
    RunTimedLoop(FIGURE_WALK_FRAMES, [&](int j) {
        scene.DrawParty(PlayerLook::SPRITE,
                        [&] { scene.DrawFigure(scene.Walking(j), FIGURE_WALK_FROM + FIGURE_STEP * j); });
    });
    LookBack([&] {
        scene.DrawParty(PlayerLook::SPRITE, [&] { scene.DrawFigure(scene.Standing(), FIGURE_LAST_SEEN_X, true); });
    });

    for (const Page& page : WHAT_WAS_THAT) scene.ShowPage(page);

    const bool walker = IsWalker(p.currentPartner);
    if (walker) w.partnerY -= FLOATING_ABOVE_WALKER;
    const int kept = ForcePartner(PARTNER_OMRA, PartnerSprites::RELOADED);
    scene.ShowPage(OMRA_ADVISES);
    scene.ShowPage(LETS_FOLLOW);
    if (walker) w.partnerY += FLOATING_ABOVE_WALKER;
    RestorePartner(kept, PartnerSprites::RELOADED);

    EndScene(STORY_SUNFLOWER_FIELD_REACHED);
}

void PlaySorrelGlimpseEvent() {
    const int sorrel = LoadGraphic("Sorrel-Default1.png");
    FollowCamera();

    // A closed window ends every loop at once; the story still moves on.
    LookAhead([&] { DrawGlimpse([&] { DrawAtStagePoint(sorrel, SORREL_X, SORREL_ON_PIPE_Y); }); });

    PlaySoundFile(".\\SE\\Dokan.wav");
    RunTimedLoop(SPIN_FRAMES, [&](int i) { DrawDescent([&] { DrawSpinning(sorrel, i); }); });
    RunTimedLoop(EMPTY_PIPE_FRAMES, [](int) { DrawDescent({}); });

    // Looking back, she is still drawn, down behind the pipe.
    LookBack([&] { DrawGlimpse([&] { DrawAtStagePoint(sorrel, SORREL_X, SORREL_IN_PIPE_Y, true); }); });

    EndScene(STORY_SORREL_GLIMPSED, {sorrel});
}
