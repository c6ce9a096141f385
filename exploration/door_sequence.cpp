/*
 * Animates a passage through a door as short blocking loops: the swings change only the squash
 * steps, the walks hold the door open and advance the shared walk counter. The four public moves
 * differ in the step function they hand to RunDoorFrames, which draws every frame through
 * DrawDoorFrame. A false result means the window was closed, so a caller should not go on to the
 * next move.
 */
#include "exploration/door_sequence.h"

#include "field/field_scene.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// An index outside the list, negative or too large, gives null, which is how a scene without a
// door is tolerated.
const StageObject* DoorObject(int door) {
    const std::vector<StageObject>& objects = gWorld.stageObjects;
    return door >= 0 && static_cast<size_t>(door) < objects.size() ? &objects[static_cast<size_t>(door)] : nullptr;
}

void DrawDarkDoorway(int door) {
    const StageObject* o = DoorObject(door);
    if (!o) return;
    const GameWorld& w = gWorld;
    // The object's x and y are its centre in world coordinates; the camera offset turns them into
    // screen ones.
    const int x = static_cast<int>(o->x) - w.cameraX, y = static_cast<int>(o->y) - w.cameraY;
    DrawRectShape(x - o->halfWidth, y - o->halfHeight, x + o->halfWidth, y + o->halfHeight, MakeColor(0, 0, 0), 1);
}

void DrawDoorLayer(DoorLayer layer, int door, int steps, int walkCounter) {
    const GameWorld& w = gWorld;
    FieldView& v = gView;
    switch (layer) {
        case DOOR_LAYER_BACKGROUND: v.DrawFieldBackground(); break;
        case DOOR_LAYER_DARK_DOORWAY: DrawDarkDoorway(door); break;
        case DOOR_LAYER_SMOOTH: SetTextureFilter(FILTER_BILINEAR); break;
        case DOOR_LAYER_OBJECTS_BUT_DOORS: v.DrawDoorsAndPipes(0); break;
        case DOOR_LAYER_DOOR: v.DrawObjectSquashed(steps, door); break;
        case DOOR_LAYER_NPCS: v.DrawNpcs(); break;
        case DOOR_LAYER_FIELD_ENEMIES: v.DrawFieldEnemies(); break;
        case DOOR_LAYER_PARTNER: DrawFieldScene({LAYER_PARTNER}); break;
        case DOOR_LAYER_PLAYER: v.DrawPlayer(w.facing, 0, 0, walkCounter, 0); break;
        case DOOR_LAYER_VILLAGE_FOREGROUND: v.DrawVillageForeground(); break;
    }
}

// A timed loop of door frames; `step(frame)` moves the party and returns
// the door's steps and the walk counter to draw with.
struct FrameLook {
    int steps, walkCounter;
};
bool RunDoorFrames(const DoorScene& scene, int frames, const std::function<FrameLook(int frame)>& step) {
    return RunTimedLoop(frames, [&](int frame) {
        // Calling an empty std::function would throw, so a scene without a hook is skipped here.
        // The step runs before drawing, so the frame shows the party already moved.
        if (scene.eachFrame) scene.eachFrame();
        const FrameLook look = step(frame);
        DrawDoorFrame(scene, look.steps, look.walkCounter);
    });
}

}  // namespace

void DrawDoorFrame(const DoorScene& scene, int steps, int walkCounter) {
    // Painted in the caller's order, so later layers cover earlier ones and the smoothing reaches
    // only those listed after it.
    for (DoorLayer layer : scene.layers) DrawDoorLayer(layer, scene.door, steps, walkCounter);
    SetTextureFilter(FILTER_NEAREST);
}

bool SwingDoorOpen(const DoorScene& scene) {
    PlaySoundFile(".\\SE\\DoorOpen.wav");
    return RunDoorFrames(scene, DOOR_SWING_FRAMES, [](int frame) { return FrameLook{frame, 0}; });
}

bool WalkUpToDoor(const DoorScene& scene) {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    const StageObject* door = DoorObject(scene.door);
    if (door) w.facing = door->x > p.x ? FACING_RIGHT : FACING_LEFT;
    return RunDoorFrames(scene, DOOR_WALK_FRAMES, [&](int) {
        // Looked up anew each frame, since a pointer kept across frames would dangle if the object
        // list were reallocated.
        if (const StageObject* o = DoorObject(scene.door)) {
            const double side = w.facing == FACING_RIGHT ? 1 : -1;
            p.x += side * DOOR_WALK_STEP;
            // From x 100 to a door at 107 the steps reach 108, then 110, which is 3 past and
            // becomes 107; each later step is pulled back too. A door over 40 px away is not
            // reached.
            if ((p.x - o->x) * side >= DOOR_WALK_STEP) p.x = o->x;
        }
        w.walkCounter += 1;
        return FrameLook{DOOR_OPEN_STEPS, w.walkCounter};
    });
}

bool WalkOnTheSpot(const DoorScene& scene) {
    GameWorld& w = gWorld;
    return RunDoorFrames(scene, DOOR_WALK_FRAMES, [&](int) {
        w.walkCounter += 1;
        return FrameLook{DOOR_OPEN_STEPS, w.walkCounter};
    });
}

bool SwingDoorShut(const DoorScene& scene) {
    // The last frame drawn still has 1 step, so the fully shut door is left to whatever is drawn
    // next.
    const bool open =
        RunDoorFrames(scene, DOOR_SWING_FRAMES, [](int frame) { return FrameLook{DOOR_OPEN_STEPS - frame, 0}; });
    if (open) PlaySoundFile(".\\SE\\DoorClose.wav");
    return open;
}
