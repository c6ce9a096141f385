// The mansion's pair of doors: the entrance hall's door and the wing's
// door lead to each other.  The party goes in at one, the screen goes
// dark, the other area is loaded and the player steps out of its door.
#include "events/scene_toolkit.h"
#include "exploration/door_sequence.h"
#include "exploration/exploration.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/places.h"
#include "field/stage_data.h"
#include "field/stage_graphics.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

// Where each door leads: the other area and the stage object of its door.
struct MansionDoorway {
    Place from, to;
    int arrivalDoor;
};
constexpr MansionDoorway DOORWAYS[] = {
    {PLACE_MANSION_ENTRANCE, PLACE_MANSION_WING, 1},
    {PLACE_MANSION_WING, PLACE_MANSION_ENTRANCE, 2},
};

const MansionDoorway* FindDoorway(Place from) {
    for (const MansionDoorway& d : DOORWAYS)
        if (d.from == from) return &d;
    return nullptr;
}

// The player steps out this far below the door's centre.
constexpr double ARRIVAL_BELOW_DOOR = 11;

// The room behind the door is dark while it stands open; the partner is
// not seen.
constexpr DoorLayer THROUGH_THE_DOOR[] = {DOOR_LAYER_BACKGROUND, DOOR_LAYER_DARK_DOORWAY, DOOR_LAYER_SMOOTH,
                                          DOOR_LAYER_OBJECTS_BUT_DOORS, DOOR_LAYER_DOOR, DOOR_LAYER_NPCS,
                                          DOOR_LAYER_FIELD_ENEMIES, DOOR_LAYER_PLAYER};

bool HasObject(int index) { return index >= 0 && static_cast<size_t>(index) < gWorld.stageObjects.size(); }

// The fade draws over the last door frame: the background stays as it was.
void DrawFadingActors() {
    const GameWorld& w = gWorld;
    FieldView& v = gView;
    SetTextureFilter(FILTER_BILINEAR);
    v.DrawStageObjects();
    v.DrawPartner(PARTNER_POSE_IDLE, w.facing, w.dashing, w.partnerAirborne, w.walkCounter, w.turnTimer);
    v.DrawFieldEnemies();
    v.DrawNpcs();
    SetTextureFilter(FILTER_NEAREST);
}

}  // namespace

void UseMansionDoor(int door) {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    const MansionDoorway* doorway = FindDoorway(w.Here());
    if (!doorway || !HasObject(door)) return;
    p.vx = 0;

    const DoorScene in{door, THROUGH_THE_DOOR};
    if (!SwingDoorOpen(in) || !WalkUpToDoor(in) || !SwingDoorShut(in)) return;
    if (!RunScreenFade(Fade::OUT, [](int) { DrawFadingActors(); })) return;

    w.world = doorway->to.world;
    w.area = doorway->to.area;
    FreeCollisionGrid();
    ClearStageObjects();
    ClearLyingItems();
    LoadStageData(false);
    gView.LoadStageGraphics();

    // The partner keeps its old place: the follow step brings it along.
    const int arrival = doorway->arrivalDoor;
    if (HasObject(arrival)) {
        const StageObject& target = w.stageObjects[static_cast<size_t>(arrival)];
        p.x = target.x;
        p.y = target.y + ARRIVAL_BELOW_DOOR;
    }
    FollowCamera();
    if (!HasObject(arrival)) return;

    // No fade-in: the first frame of the door is fully lit.
    const DoorScene out{arrival, THROUGH_THE_DOOR};
    if (!SwingDoorOpen(out)) return;
    if (!WalkOnTheSpot(out)) return;
    SwingDoorShut(out);
}
