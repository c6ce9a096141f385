// The colour switch and its two sliding walls, the timer switch, the water
// of the underground and the notice of a mechanism moving far away.
#include <cstdint>

#include "exploration/exploration.h"
#include "exploration/gimmick_frame.h"
#include "field/field_scene.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/places.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/scene_pages.h"
#include "shell/sound_bank.h"

namespace {

// A colour switch whose flag index is 0 drives the stage's objects 3 and 4,
// whatever they are: wall 3 slides 120 px down when the switch turns blue
// and back up when it turns red, wall 4 180 px left and back.
constexpr int SLIDING_WALL_DOWN = 3;
constexpr int SLIDING_WALL_ACROSS = 4;
constexpr int WALL_DOWN_TRAVEL = 120;
constexpr int WALL_ACROSS_TRAVEL = 180;

enum ColorSwitchState : int { SWITCH_RED = 0, SWITCH_BLUE = 1 };

// Per frame of the slide, by the colour the switch turns to.
struct WallSlide {
    ColorSwitchState turnsTo;
    const char* picture;
    int downStep;     // wall 3's y
    int acrossStep;   // wall 4's x
};
constexpr WallSlide WALL_SLIDES[] = {
    {SWITCH_BLUE, "Switch-Blue.png", 2, -3},
    {SWITCH_RED, "Switch-Red.png", -2, 3},
};

constexpr int TIMED_GATE = 1;
constexpr const char* TIMER_RUNNING_PICTURE = "Timer-Red.png";
constexpr const char* TIMER_IDLE_PICTURE = "Timer-Green.png";

constexpr const char* WATER_NOTICE = "どこかで水が流れる音がした　　　　　";
constexpr const char* MECHANISM_NOTICE = "どこかで何が動く音がした　　　　　";
constexpr const char* NOTICE_BLANK_LINE = "　";

// The grid is rewritten at once for the walls' new places, before they
// move.  Wall 3 is stamped only below itself going down and cleared only at
// its bottom going up; wall 4 is cleared on the side it leaves and stamped
// on the side it enters.
void RewriteSlidingWallCells(ColorSwitchState turnsTo, const StageObject& down, const StageObject& across) {
    const int x3 = static_cast<int>(down.x), y3 = static_cast<int>(down.y);
    const int w3 = down.halfWidth, h3 = down.halfHeight;
    const int x4 = static_cast<int>(across.x), y4 = static_cast<int>(across.y);
    const int w4 = across.halfWidth, h4 = across.halfHeight;
    if (turnsTo == SWITCH_BLUE) {
        FillGridCells(x3 - w3, y3 + h3, x3 + w3, y3 + h3 + WALL_DOWN_TRAVEL, 1);
        FillGridCells(x4 + w4 - WALL_ACROSS_TRAVEL, y4 - h4, x4 + w4, y4 + h4, 0);
        FillGridCells(x4 - w4 - WALL_ACROSS_TRAVEL, y4 - h4, x4 - w4, y4 + h4, 1);
    } else {
        FillGridCells(x3 - w3, y3 + h3 - WALL_DOWN_TRAVEL, x3 + w3, y3 + h3, 0);
        FillGridCells(x4 - w4, y4 - h4, x4 - w4 + WALL_ACROSS_TRAVEL, y4 + h4, 0);
        FillGridCells(x4 + w4, y4 - h4, x4 + w4 + WALL_ACROSS_TRAVEL, y4 + h4, 1);
    }
}

// The field during the shake of the water or a far mechanism: no partner,
// and the darkness of a dark room over it.  Drawn layer by layer for the
// player standing still.
void DrawShakeFrame() {
    const GameWorld& w = gWorld;
    gView.DrawFieldBackground();
    SetTextureFilter(FILTER_BILINEAR);
    gView.DrawNpcs();
    gView.DrawFieldEnemies();
    gView.DrawPlayer(w.facing, 0, 0, 0, 0);
    gView.DrawStageObjects();
    DrawFieldScene({LAYER_DARKNESS});
    SetTextureFilter(FILTER_NEAREST);
}

// Behind the notice the partner looks left and the player right, whichever
// way they faced.
void DrawNoticeScene() {
    gView.DrawFieldBackground();
    gView.DrawStageObjects();
    SetTextureFilter(FILTER_BILINEAR);
    gView.DrawFieldEnemies();
    gView.DrawPartner(PARTNER_POSE_IDLE, FACING_LEFT, 0, 0, 0, 0);
    gView.DrawPlayer(FACING_RIGHT, 0, 0, 0, 0);
    DrawFieldScene({LAYER_DARKNESS});
    SetTextureFilter(FILTER_NEAREST);
}

// The rumble, the shake and the notice shared by the water and the far
// mechanism.  A closed window ends the shake and the notice at once.
void ShakeAndNotify(const char* notice) {
    PlaySoundFile(RUMBLE_SOUND);
    CameraShake shake;
    RunTimedLoop(GIMMICK_FRAMES, [&](int) {
        shake.Apply();
        DrawShakeFrame();
    });
    ShowNoticePage({notice, NOTICE_BLANK_LINE, NOTICE_BLANK_LINE}, DrawNoticeScene);
    TakeInputAfterScreen();
}

}  // namespace

void ToggleColorSwitch(int index) {
    StageObject* colorSwitch = GimmickObject(index);
    if (!colorSwitch) return;
    PlaySoundFile(SWITCH_SOUND);
    const WallSlide& slide = WALL_SLIDES[colorSwitch->param != 0 ? 1 : 0];
    colorSwitch->param = slide.turnsTo;
    ReplaceShownPicture(*colorSwitch, slide.picture);
    if (colorSwitch->flagIndex != 0) return;

    // A stage without both walls has nothing to slide.
    const StageObject* down = GimmickObject(SLIDING_WALL_DOWN);
    const StageObject* across = GimmickObject(SLIDING_WALL_ACROSS);
    if (!down || !across) return;
    RewriteSlidingWallCells(slide.turnsTo, *down, *across);

    PlaySoundFile(RUMBLE_SOUND);
    CameraShake shake;
    RunTimedLoop(GIMMICK_FRAMES, [&](int) {
        shake.Apply();
        if (StageObject* wall = GimmickObject(SLIDING_WALL_DOWN)) wall->y += slide.downStep;
        if (StageObject* wall = GimmickObject(SLIDING_WALL_ACROSS)) wall->x += slide.acrossStep;
        DrawGimmickScene(true, DollTurn::ALWAYS);
        FinishGimmickScene();
    });
}

void StartTimerSwitch(int index) {
    StageObject* timer = GimmickObject(index);
    if (!timer) return;
    PlaySoundFile(SWITCH_SOUND);
    const int before = timer->timer;
    timer->timer = 1;
    // Struck while counting, it only counts again from the start.
    if (before > 1) return;
    ReplaceShownPicture(*timer, TIMER_RUNNING_PICTURE);
    if (gWorld.IsAt(PLACE_TIMER_GATE)) OpenGate(TIMED_GATE);

    // A switch with no time left to count closes its gate at once and is
    // idle again, instead of counting into negative seconds.
    const StageObject* struck = GimmickObject(index);
    if (!struck || struck->param > 0) return;
    CloseTimedGate(TIMED_GATE);
    // The stage objects' drawing during the gates' frames may have set it
    // back to idle already.
    StageObject* idle = GimmickObject(index);
    if (idle && idle->timer > 0) {
        ReplaceShownPicture(*idle, TIMER_IDLE_PICTURE);
        idle->timer = 0;
    }
}

void ToggleWaterFlow() {
    gWorld.waterRaised = !gWorld.waterRaised;
    ShakeAndNotify(WATER_NOTICE);
}

void AnnounceDistantMechanism(int flagIndex) {
    ShakeAndNotify(MECHANISM_NOTICE);
    WriteObjectFlag(flagIndex, 1);
}
