// The lever: struck from below it bounces, and then what it moves depends
// on the world.  In the bamboo forest's mansion it gives a pair of the
// diagonal platforms a quarter turn; in the underground's sluice room it
// slides the sluice walls 210 px, right and left in turn; anywhere else
// underground it lets the water flow.
//
// Both animations are blocking: they shake the view, redraw the field
// around the moving pieces and return to the field frame with the grid
// rewritten.  A closed window ends the frames early, but the pieces still
// end where the finished animation would leave them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

#include "exploration/exploration.h"
#include "exploration/gimmick_frame.h"
#include "field/field_seams.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/places.h"
#include "field/stage_objects.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr const char* PLATFORM_PICTURE = ".\\Graphic\\Rotate.png";

constexpr double PI = std::numbers::pi;

// ---------------------------------------------------------------------------
// Objects by their place in the stage's list
// ---------------------------------------------------------------------------
// The box [X - w, X + w) x [Y - h, Y + h) around (x, y), set to `value`;
// cells off the stage are skipped.
void FillBox(int x, int y, int halfWidth, int halfHeight, uint8_t value) {
    FillGridCells(x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight, value);
}

// ---------------------------------------------------------------------------
// The rotating platforms
// ---------------------------------------------------------------------------
// A resting platform's bar: param 0 runs from lower left to upper right,
// any other value from upper left to lower right.  While it turns, 2 marks
// a turn from the first and 3 from the second.
enum PlatformState : int {
    PLATFORM_RISING = 0,
    PLATFORM_FALLING = 1,
    PLATFORM_TURNING_FROM_RISING = 2,
    PLATFORM_TURNING_FROM_FALLING = 3,
};

// Five blocks of the platform's box whose centres step 50 px along its
// diagonal, from 100 px before its centre to 100 px after.
constexpr int BAR_REACH = 100, BAR_STEP = 50;

void FillPlatformBar(const StageObject& o, bool falling, uint8_t value) {
    const int x = static_cast<int>(o.x), y = static_cast<int>(o.y);
    for (int d = -BAR_REACH; d <= BAR_REACH; d += BAR_STEP)
        FillBox(x + d, falling ? y + d : y - d, o.halfWidth, o.halfHeight, value);
}

// The platforms each lever turns in the mansion, by the lever's flag index.
struct PlatformPair {
    int first, second;
};
constexpr PlatformPair PLATFORM_PAIRS[] = {
    {8, 10},   // 0
    {8, 9},    // 1
    {7, 10},   // 2
    {11, 12},  // 3
    {7, 12},   // 4
};

const PlatformPair* PlatformPairOf(int leverFlag) {
    constexpr int count = static_cast<int>(sizeof PLATFORM_PAIRS / sizeof PLATFORM_PAIRS[0]);
    return leverFlag >= 0 && leverFlag < count ? &PLATFORM_PAIRS[leverFlag] : nullptr;
}

// A platform the pair names, or nullptr when the stage has none there.
StageObject* PlatformAt(int index) {
    StageObject* o = GimmickObject(index);
    return o && o->type == OBJECT_ROTATING_PLATFORM ? o : nullptr;
}

// A quarter turn of both platforms.  The grid is rewritten once they rest:
// each platform's old bar is cleared and its new one stamped, so terrain
// that only lies near a bar is kept.
void RotatePlatformPair(int first, int second) {
    GameWorld& w = gWorld;
    StageObject* platforms[2] = {PlatformAt(first), PlatformAt(second)};
    bool wasFalling[2] = {};

    const int picture = LoadImageFile(PLATFORM_PICTURE);
    for (size_t k = 0; k < 2; ++k) {
        if (!platforms[k]) continue;
        wasFalling[k] = platforms[k]->param != PLATFORM_RISING;
        platforms[k]->param = wasFalling[k] ? PLATFORM_TURNING_FROM_FALLING : PLATFORM_TURNING_FROM_RISING;
    }
    PlaySoundFile(RUMBLE_SOUND);

    CameraShake shake;
    double angle = 0;
    RunTimedLoop(GIMMICK_FRAMES, [&](int) {
        shake.Apply();
        angle += PI / 120;
        // The doll on its way back turns whatever its sign while they turn.
        DrawGimmickScene(false, DollTurn::ALWAYS);
        for (const StageObject* o : platforms) {
            if (!o) continue;
            const double turn = o->param == PLATFORM_TURNING_FROM_FALLING ? PI / 2 + angle : angle;
            DrawImageRotated(std::trunc(o->x - w.cameraX), std::trunc(o->y - w.cameraY), 0.5, turn, picture, 1, 0);
        }
        SetTextureFilter(FILTER_NEAREST);
    });

    for (size_t k = 0; k < 2; ++k)
        if (platforms[k]) platforms[k]->param = wasFalling[k] ? PLATFORM_RISING : PLATFORM_FALLING;
    for (size_t k = 0; k < 2; ++k)
        if (platforms[k]) FillPlatformBar(*platforms[k], wasFalling[k], 0);
    for (size_t k = 0; k < 2; ++k)
        if (platforms[k]) FillPlatformBar(*platforms[k], !wasFalling[k], 1);
    ReleaseHandle(picture);
}

// ---------------------------------------------------------------------------
// The sluice walls
// ---------------------------------------------------------------------------
// Walls 5, 11 and 13 always slide; wall 3 only while it stands right of
// its stop, which it never leaves again once a leftward slide reaches it.
// Object 9 keeps which way the next slide goes.
constexpr int SLUICE_WALLS[] = {5, 11, 13};
constexpr int SLUICE_STOPPING_WALL = 3;
constexpr double SLUICE_STOP_X = 323;
constexpr int SLUICE_DIRECTION = 9;
constexpr double SLUICE_STEP = 3.5;   // px a frame; 210 px a slide

bool StoppingWallMoves(const StageObject* wall) { return wall && wall->x > SLUICE_STOP_X; }

void FillSluiceBoxes(uint8_t value) {
    for (int index : SLUICE_WALLS)
        if (const StageObject* wall = GimmickObject(index)) FillObjectBox(*wall, value);
    const StageObject* stopping = GimmickObject(SLUICE_STOPPING_WALL);
    if (StoppingWallMoves(stopping)) FillObjectBox(*stopping, value);
}

void SlideSluiceWalls() {
    GameWorld& w = gWorld;
    StageObject* direction = GimmickObject(SLUICE_DIRECTION);
    if (!direction) return;   // nothing tells the way: the walls stay

    FillSluiceBoxes(0);
    // The step is taken off x: a negative one sends the walls right.
    double step = SLUICE_STEP;
    if (direction->param == 0) {
        direction->param = 1;
        step = -SLUICE_STEP;
    } else {
        direction->param = 0;
    }
    PlaySoundFile(RUMBLE_SOUND);

    CameraShake shake;
    RunTimedLoop(GIMMICK_FRAMES, [&](int) {
        shake.Apply();
        for (int index : SLUICE_WALLS)
            if (StageObject* wall = GimmickObject(index)) wall->x -= step;
        if (StageObject* stopping = GimmickObject(SLUICE_STOPPING_WALL); StoppingWallMoves(stopping)) stopping->x -= step;
        FieldView& v = gView;
        v.DrawFieldBackground();
        SetTextureFilter(FILTER_BILINEAR);
        v.DrawNpcs();
        v.DrawFieldEnemies();
        v.DrawPartner(PARTNER_POSE_IDLE, w.facing, 0, 0, 0, 0);
        v.DrawPlayer(w.facing, 0, 0, 0, 0);
        v.DrawStageObjects();
        SetTextureFilter(FILTER_NEAREST);
    });
    FillSluiceBoxes(1);
}

}  // namespace

void PullLever(int object) {
    const GameWorld& w = gWorld;
    PlaySoundFile(SWITCH_SOUND);
    BumpObject(object);
    if (w.world == WORLD_BAMBOO) {
        const StageObject* lever = GimmickObject(object);
        if (const PlatformPair* pair = lever ? PlatformPairOf(lever->flagIndex) : nullptr)
            RotatePlatformPair(pair->first, pair->second);
    } else if (w.IsAt(PLACE_SLUICE_ROOM)) {
        SlideSluiceWalls();
    } else if (w.world == WORLD_UNDERGROUND) {
        ToggleWaterFlow();
    }
}
