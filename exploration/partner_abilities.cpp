// The partners' field abilities that are more than a flag: Omra's sleeve
// swing up to a sleeve bar, the start of Lorrim's doll throw and Sorrel's
// sunflower lift.  Player control decides when they may run; the field
// frame flies the thrown doll and lands the player on the lift.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "exploration/exploration.h"
#include "field/collision.h"
#include "field/field_scene.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// ---------------------------------------------------------------------------
// The sleeve swing
// ---------------------------------------------------------------------------
constexpr float SLEEVE_BAR_RANGE = 250;
constexpr float SLEEVE_SEARCH_START = 600;   // farther than any bar in range
constexpr int SWING_STEPS = 20;              // frames of the reach, and of the pull
constexpr int SWING_SOUND_EVERY = 10;
constexpr double SLEEVE_HALF_WIDTH = 10;
constexpr double SLEEVE_ROOT = 5;            // the sleeve leaves 5 px beside and below the partner
constexpr int ARM_OFFSET_X = 10, ARM_OFFSET_Y = 10;
constexpr int STAND_ABOVE_BAR = 47;          // the player's centre above the bar's top
constexpr int VIEW_CENTRE_X = SCREEN_WIDTH / 2, VIEW_CENTRE_Y = SCREEN_HEIGHT / 2;

struct Point {
    double x = 0, y = 0;
};

bool ValidObject(int object) { return object >= 0 && object < static_cast<int>(gWorld.stageObjects.size()); }

void PlaySwingSound(int step) {
    if (step % SWING_SOUND_EVERY == 0) PlaySoundFile(".\\SE\\Sode.wav");
}

// Where the sleeve leaves the partner (or the player, at the start).
Point SleeveRoot(double fromX, double fromY, bool barToTheRight) {
    return {barToTheRight ? fromX + SLEEVE_ROOT : fromX - SLEEVE_ROOT, fromY + SLEEVE_ROOT};
}

// The pull keeps the view on the player, without the stage clamp that the
// field's own camera step ends with.
void PullCamera() {
    GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    const double tx = p.x - VIEW_CENTRE_X, ty = p.y - VIEW_CENTRE_Y;
    if (w.cameraX < tx && w.cameraX + SCREEN_WIDTH < w.stageWidth) w.cameraX = static_cast<int>(tx);
    if (w.cameraX > tx && w.cameraX > 0) w.cameraX = static_cast<int>(tx);
    if (w.cameraY < ty && w.cameraY + SCREEN_HEIGHT < w.stageHeight) w.cameraY = static_cast<int>(ty);
    if (w.cameraY > ty && w.cameraY > 0) w.cameraY = static_cast<int>(ty);
}

void DrawOverlaysOfTheRoom() {
    const GameWorld& w = gWorld;
    gView.DrawWaterLayer();   // only in the flooded rooms with the water up
    if (w.darkRoom && !w.torchLit) gView.DrawDarkness();
}

struct Swing {
    Facing side = FACING_RIGHT;   // the way the player and the arm face: toward the bar
    Point bar;
    int barHalfWidth = 0, barHalfHeight = 0;   // of the bar's picture
    Point root, tip, step;
    Point width;            // across the sleeve
    double armAngle = 0;
    int sleeve = 0, arm = 0;
    uint8_t dashing = 0, airborne = 0;
    int walkCounter = 0;
};

// A swing frame.  The sleeve lies between the player and the partner's
// layers, which no field scene has, so the layers are drawn here in the
// swing's own order.
void DrawSwingFrame(const Swing& s) {
    const GameWorld& w = gWorld;
    const int m = s.side == FACING_LEFT ? 1 : 0;
    gView.DrawFieldBackground();
    SetTextureFilter(FILTER_BILINEAR);
    gView.DrawPlayer(s.side, s.dashing, s.airborne, s.walkCounter, 0);
    gView.DrawFieldEnemies();
    auto sx = [&](double x) { return static_cast<int>(x - w.cameraX); };
    auto sy = [&](double y) { return static_cast<int>(y - w.cameraY); };
    DrawImageQuad(sx(s.root.x), sy(s.root.y), sx(s.tip.x), sy(s.tip.y), sx(s.tip.x + s.width.x),
                  sy(s.tip.y + s.width.y), sx(s.root.x + s.width.x), sy(s.root.y + s.width.y), s.sleeve, 1);
    DrawImageRotated(w.partnerX - w.cameraX + (m == 0 ? ARM_OFFSET_X : -ARM_OFFSET_X),
                     w.partnerY - w.cameraY + ARM_OFFSET_Y, 1.0, s.armAngle, s.arm, 1, m);
    gView.DrawPartner(PARTNER_POSE_ABILITY, s.side, s.dashing, s.airborne, s.walkCounter, 0);
    gView.DrawStageObjects();
    SetTextureFilter(FILTER_NEAREST);
    DrawOverlaysOfTheRoom();
}

// True when the tip has struck something solid that is not the bar itself.
bool TipBlocked(const Swing& s) {
    if (!gAbilityCollider.IsSolidAt(static_cast<float>(s.tip.x), static_cast<float>(s.tip.y))) return false;
    return std::fabs(s.tip.x - s.bar.x) > s.barHalfWidth || std::fabs(s.tip.y - s.bar.y) > s.barHalfHeight;
}

// ---------------------------------------------------------------------------
// The sunflower lift
// ---------------------------------------------------------------------------
constexpr int CURSOR_STEP = 4;
constexpr double CURSOR_SCALE = 0.5;
constexpr int AIM_SHADE = 128;
constexpr int LIFT_HALF_WIDTH = 40, LIFT_HALF_HEIGHT = 10;
constexpr int LIFT_SETTLE_FRAMES = 40;
// A lift placed less than this far above the last one, at the player's
// feet, pushes him down instead of lifting him: no climbing by stacking.
constexpr int CLIMB_MARGIN = 13;
constexpr double CLIMB_PUSH = 20;
constexpr const char* LIFT_PICTURE = "HimawaLift.png";

// Sorrel's two poses: aiming, then planting.
constexpr int SORREL_AIMS = 0, SORREL_PLANTS = 1;

void DrawLiftFrame(int sorrelPose) {
    const GameWorld& w = gWorld;
    SetTextureFilter(FILTER_BILINEAR);
    gView.DrawPlayer(w.facing, 0, 0, 0, 0);
    gView.DrawFieldEnemies();
    gView.DrawPartnerPose(PARTNER_POSE_ABILITY, w.facing, sorrelPose);
    gView.DrawStageObjects();
    SetTextureFilter(FILTER_NEAREST);
    DrawOverlaysOfTheRoom();
}

void MoveCursor(uint32_t pad, int& cx, int& cy) {
    const GameWorld& w = gWorld;
    if (pad & PAD_RIGHT) cx = std::min(cx + CURSOR_STEP, w.cameraX + SCREEN_WIDTH);
    if (pad & PAD_LEFT) cx = std::max(cx - CURSOR_STEP, w.cameraX);
    if (pad & PAD_DOWN) cy = std::min(cy + CURSOR_STEP, w.cameraY + SCREEN_HEIGHT);
    if (pad & PAD_UP) cy = std::max(cy - CURSOR_STEP, w.cameraY);
}

// The old lift goes; its picture is its own.
void RemoveSunflowerLifts() {
    std::vector<StageObject>& objects = gWorld.stageObjects;
    for (const StageObject& o : objects)
        if (o.type == OBJECT_SUNFLOWER_LIFT)
            for (int picture : o.pictures) ReleaseHandle(picture);
    std::erase_if(objects, [](const StageObject& o) { return o.type == OBJECT_SUNFLOWER_LIFT; });
}

StageObject MakeSunflowerLift(int cx, int cy) {
    StageObject lift;
    lift.type = OBJECT_SUNFLOWER_LIFT;
    lift.x = cx;
    lift.y = cy;
    lift.halfWidth = LIFT_HALF_WIDTH;
    lift.halfHeight = LIFT_HALF_HEIGHT;
    lift.pictures = {LoadGraphic(LIFT_PICTURE)};
    return lift;
}

void PushDownIfClimbing(int cy) {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    int width = 0, height = 0;
    GetImageSize(FirstPicture(gView.playerFrames[PLAYER_FRAMES_STANDING]), &width, &height);
    const double feet = p.y + height / 2;
    const double rise = w.lastLiftY - cy;
    if (rise > 0 && rise < CLIMB_MARGIN && feet > cy - CLIMB_MARGIN && feet < cy + CLIMB_MARGIN) p.vy += CLIMB_PUSH;
    w.lastLiftY = cy;
}

}  // namespace

int FindNearestSleeveBar() {
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    float best = SLEEVE_SEARCH_START;
    int result = -1;
    for (size_t i = 0; i < w.stageObjects.size(); ++i) {
        const StageObject& o = w.stageObjects[i];
        if (o.type != OBJECT_SLEEVE_BAR) continue;
        const float dx = static_cast<float>(p.x - o.x), dy = static_cast<float>(p.y - o.y);
        const float d = std::sqrt(dx * dx + dy * dy);
        // Strictly nearer: of two bars at one distance the earlier wins.
        if (d <= SLEEVE_BAR_RANGE && d < best) {
            best = d;
            result = static_cast<int>(i);
        }
    }
    if (result >= 0) gView.DrawCheckMark(result);
    return result;
}

void SwingToSleeveBar(int bar, Facing /*facing: the player turns to the bar*/, int dashing, int airborne,
                      int walkCounter, int /*turnTimer: the swing draws no turn*/) {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    if (!ValidObject(bar)) return;
    const StageObject& target = w.stageObjects[static_cast<size_t>(bar)];

    Swing s;
    s.bar = {target.x, target.y};
    int barWidth = 0, barHeight = 0;
    GetImageSize(FirstPicture(target.pictures), &barWidth, &barHeight);
    s.barHalfWidth = barWidth / 2;
    s.barHalfHeight = barHeight / 2;
    const int standOffset = target.halfHeight + STAND_ABOVE_BAR;
    s.dashing = static_cast<uint8_t>(dashing);
    s.airborne = static_cast<uint8_t>(airborne);
    s.walkCounter = walkCounter;
    s.sleeve = LoadGraphic("Sode.png");
    s.arm = LoadGraphic("Omra-SodeArm.png");
    w.partnerX = p.x;
    w.partnerY = p.y;

    // A bar straight above counts as on the left.
    const bool right = s.bar.x > p.x;
    s.side = right ? FACING_RIGHT : FACING_LEFT;
    s.root = SleeveRoot(p.x, p.y, right);
    s.tip = s.root;
    const double dx = s.bar.x - s.root.x, dy = s.bar.y - s.root.y;
    const float fx = static_cast<float>(dx), fy = static_cast<float>(dy);
    const float length = std::sqrt(fx * fx + fy * fy);
    s.step = {dx / SWING_STEPS, dy / SWING_STEPS};
    // A bar right at the sleeve's root has no direction: the sleeve is then
    // drawn without width and the arm level, instead of at a NaN angle.
    if (length > 0) {
        const double side = right ? 1 : -1;
        s.width = {-side * SLEEVE_HALF_WIDTH * dy / length, side * SLEEVE_HALF_WIDTH * dx / length};
        s.armAngle = side * std::asin(std::clamp(dy / length, -1.0, 1.0));
    }

    // The sleeve reaches out in 20 steps and stops at anything solid but the
    // bar; then it pulls the player and the partner up to the bar.
    bool blocked = false;
    int frame = 0;
    uint32_t previous = w.pad;
    const bool open = RunFrameLoop(previous, [&](const FrameInput&) {
        if (frame < SWING_STEPS) {
            s.tip.x += s.step.x;
            s.tip.y += s.step.y;
            if (TipBlocked(s)) {
                blocked = true;
                return LoopStep::Exit;
            }
            DrawSwingFrame(s);
            PlaySwingSound(frame);
        } else {
            PullCamera();
            w.partnerX += s.step.x;
            w.partnerY += s.step.y;
            p.x += s.step.x;
            p.y += s.step.y;
            s.root = SleeveRoot(w.partnerX, w.partnerY, s.bar.x > w.partnerX);
            s.tip = s.bar;
            DrawSwingFrame(s);
            PlaySwingSound(frame - SWING_STEPS);
        }
        return ++frame == 2 * SWING_STEPS ? LoopStep::Last : LoopStep::Next;
    });

    // A closed window leaves the party where the swing had it.
    if (!blocked && open) {
        p.x = s.bar.x;
        p.y = s.bar.y - standOffset;
        p.vx = p.vy = 0;
    }
    ReleaseHandle(s.sleeve);
    ReleaseHandle(s.arm);
}

void LaunchDollThrow() {
    GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    w.partnerX = p.x;
    w.partnerY = p.y + 13;
    w.partnerVX = w.facing == FACING_LEFT ? -4 : 4;
    w.partnerFacing = w.facing;
    w.partnerAbilityState = 1;
    w.partnerVY = 0;
}

void PlaceSunflowerLift() {
    GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    const int cursor = LoadGraphic(LIFT_PICTURE);
    int cx = static_cast<int>(p.x), cy = static_cast<int>(p.y);

    // Aim while the ability key is held; a closed window places the lift
    // where the cursor is, as a release would.
    const uint32_t key = static_cast<uint32_t>(gConfig.buttonC);
    uint32_t previous = w.pad;
    RunFrameLoop(previous, [&](const FrameInput& in) {
        if ((in.pad & key) == 0) return LoopStep::Exit;
        MoveCursor(in.pad, cx, cy);
        gView.DrawFieldBackground();
        DrawBlackOver(AIM_SHADE);
        DrawLiftFrame(SORREL_AIMS);
        DrawImageRotated(cx - w.cameraX, cy - w.cameraY, CURSOR_SCALE, 0.0, cursor, 1, 0);
        return LoopStep::Next;
    });

    PlaySoundFile(".\\SE\\Pachin.wav");
    RemoveSunflowerLifts();
    StageObject lift = MakeSunflowerLift(cx, cy);
    PushDownIfClimbing(cy);
    w.stageObjects.push_back(std::move(lift));

    RunTimedLoop(LIFT_SETTLE_FRAMES, [](int) {
        gView.DrawFieldBackground();
        DrawLiftFrame(SORREL_PLANTS);
    });
    ReleaseHandle(cursor);
}
