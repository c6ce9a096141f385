// The areas of a world are joined at their left and right edges and by
// pipes.  CheckStageExits walks the player out of an area at an edge the
// exit table names, loads the next area and walks him in; UsePipeInArea
// joins two pipes of one area; WarpThroughPipe joins areas and worlds
// (the village hut and the 100-floor dungeon among them) through the pipe
// table.  Both tables are fixed here, one row per connection.  A crossing
// or a warp runs entirely inside the call; the field frame goes on with
// the new stage.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

// ---------------------------------------------------------------------------
// The tables' pieces
// ---------------------------------------------------------------------------
// A camera coordinate set on arrival.
struct CameraRule {
    enum Kind : uint8_t {
        VALUE,         // `value`
        FAR_EDGE,      // the stage's size minus the view's (W - 640 or H - 480)
        KEPT,          // as it was before the crossing
        OBJECT,        // stage object `object`'s coordinate plus `value`
        OLD_PLAYER_Y,  // the player's y before the crossing plus `value`
    };
    Kind kind = VALUE;
    int16_t value = 0;
    int16_t object = 0;
};

// A story scene tied to a crossing, and when it plays.  Its test is the
// story ladder's (events/story_ladder.h): the rung it writes, or the scene
// off the ladder it is.
struct CrossingScene {
    enum Gate : uint8_t {
        NONE,        // no scene
        LADDER,      // the trigger test of the rung `value`
        SIDE_SCENE,  // the test of the scene off the ladder `value` (a SideScene)
    };
    enum Time : uint8_t { AFTER_WALK_IN, BEFORE_WALK_IN };
    Gate gate = NONE;
    int16_t value = 0;
    Time time = AFTER_WALK_IN;
    const char* name = nullptr;
    void (*play)() = nullptr;
    // Afterwards the player stands still (no speed, no field action).
    bool settles = false;
    // Afterwards the area's field enemies are gone (the scene took them).
    bool takesEnemies = false;
    // Afterwards the input is not taken back: the press that closed the
    // scene's last page reaches the field.
    bool keepsInput = false;
};

// ---------------------------------------------------------------------------
// Stage exits
// ---------------------------------------------------------------------------
enum class ExitEdge : uint8_t { LEFT, RIGHT };

// Besides standing at the edge, what must hold for the exit to be taken.
struct ExitCondition {
    enum Kind : uint8_t {
        ALWAYS,
        BOTTOM,                  // the view at the stage's bottom: cameraY >= H - 480
        CAMERA_AT_MOST,          // cameraY <= value
        CAMERA_ABOVE,            // cameraY > value
        CAMERA_AT_LEAST,         // cameraY >= value
        CAMERA_IS,               // cameraY == value
        CAMERA_BETWEEN,          // value < cameraY < value2
        CAMERA_AT_MOST_NOT_BOTTOM,
        PLAYER_Y_AT_LEAST,       // the player's y >= value
    };
    Kind kind = ALWAYS;
    int16_t value = 0, value2 = 0;
};

// The entry y in the new area.
struct EntryRule {
    enum Kind : uint8_t {
        AT,           // value
        FROM_BOTTOM,  // the new stage's height minus value
        KEPT,         // the player's y as it was, plus value
    };
    Kind kind = AT;
    int16_t value = 0;
};

// One exit: leaving (world, area) at `edge` when `condition` holds leads to
// (toWorld, toArea), entered at the opposite edge.
struct StageExit {
    int16_t world = 0, area = 0;
    ExitEdge edge = ExitEdge::RIGHT;
    ExitCondition condition;
    int16_t toWorld = 0, toArea = 0;
    EntryRule entry;
    CameraRule cameraX, cameraY;
    bool music = false;   // PlayAreaMusic on arrival
    CrossingScene scenes[2];
};

// Where the player must stand for an edge: right at x >= W - 100, left at
// x <= 100.
constexpr int EXIT_EDGE_REACH = 100;
// The walk out of the old area and into the new one.
constexpr int CROSSING_WALK_FRAMES = 30;
constexpr double CROSSING_WALK_SPEED = 4;

std::span<const StageExit> StageExitTable();
// The turn-back scenes at edges the story does not allow yet (or any more);
// they run in place of any exit there.
struct TurnBack {
    int16_t world = 0, area = 0;
    ExitEdge edge = ExitEdge::RIGHT;
    CrossingScene scene;
};
std::span<const TurnBack> TurnBackTable();

// The first exit of the table for the current stage, the player's place
// and the camera; nullptr when none.
const StageExit* FindStageExit();

// Once per field frame: at an edge the exit table joins to another area,
// walks the player out, loads that area, walks him in and starts the
// scenes of the crossing; blocking while it runs.
void CheckStageExits();

// ---------------------------------------------------------------------------
// Pipes
// ---------------------------------------------------------------------------
// Which pipe indices of an area a row of the pipe table takes.
struct PipeMatch {
    enum Kind : uint8_t {
        ANY,       // every pipe of the area
        ONE_OF,    // value or value2 (equal when only one)
        AT_LEAST,  // value and above
        OTHER,     // every pipe the rows before did not take
    };
    Kind kind = ANY;
    int16_t value = 0, value2 = 0;
};

struct PipeRoute {
    enum Extra : uint8_t {
        NONE,
        HUT,            // arriving in the village square's hut
        ENTER_DUNGEON,  // back to first-level values first
        NEXT_FLOOR,     // the dungeon's next floor
        LEAVE_DUNGEON,  // the saved game returns
    };
    int16_t world = 0, firstArea = 0, lastArea = 0;
    PipeMatch pipe;
    int16_t toWorld = 0, toArea = 0;   // toArea -1: the same area
    int16_t exitPipe = 0;              // -1: the pipe entered
    bool setsCamera = false;           // otherwise as stage loading left it
    CameraRule cameraX, cameraY;
    bool music = false;
    Extra extra = NONE;
};

constexpr int PIPE_ANIMATION_FRAMES = 45;
constexpr int PIPE_FADE_FRAMES = 30;
constexpr int PIPE_PAN_FRAMES = 30;
// How far from its centre a pipe lets the player out.
constexpr int PIPE_MOUTH_UPRIGHT = 56;
constexpr int PIPE_MOUTH_SIDEWAYS = 36;

std::span<const PipeRoute> PipeRouteTable();
// The row for pipe `pipe` of (world, area); nullptr when the table has
// none (the pipe then keeps the area and lets the player out where he went in).
const PipeRoute* FindPipeRoute(int world, int area, int pipe);

// The short animations both pipe routines share.  `direction` is the
// pipe's param: 0 up, 1 down, 2 to the right, 3 to the left.  45 frames
// each; false when the window was closed.
bool PlayPipeEnterAnimation(int pipe, int direction);
bool PlayPipeExitAnimation(int pipe, int direction);

// Enters a pipe whose flag index names another pipe of the same area and
// comes out of that one; blocking.  A flag index that names no pipe of the
// area does nothing.
void UsePipeInArea(int pipe);
// Enters a pipe that leads to another area or world (or the dungeon) and
// comes out at the destination's exit pipe; blocking, reloads the stage.
void WarpThroughPipe(int pipe);

// The village hut: its interior, its signboard and its two pipes (stage
// objects 5 to 7 of the village square), placed by the door of stage
// object 4 and stamped solid, clipped to the stage.  False (and nothing
// changed) when the square has no object 4.
bool SetUpVillageHut();

// For tests: told the name of every crossing scene and turn-back just
// before it plays.
void SetCrossingSceneObserver(std::function<void(const char* scene)> observer);
// When set, the observer is told and the scene itself is skipped (tests of
// the connections, which are not about the scenes).
void SetCrossingScenesStandIn(bool standIn);
