// How the areas are joined, written out row by row as the game's design
// lays the connections out: every edge exit and every pipe.  The tests
// cross these rows on the generated game and compare what happens with
// the values written here, never with the game's own tables, so that a
// wrong row in the game fails.
#pragma once

#include <span>

namespace connections {

// What must hold at the edge besides standing there.
enum class When {
    ALWAYS,
    BOTTOM,                 // the view at the stage's bottom: cameraY >= H - 480
    CAMERA_AT_MOST,         // cameraY <= a
    CAMERA_ABOVE,           // cameraY > a
    CAMERA_AT_LEAST,        // cameraY >= a
    CAMERA_IS,              // cameraY == a
    CAMERA_BETWEEN,         // a < cameraY < b
    CAMERA_AT_MOST_NOT_BOTTOM,
    PLAYER_Y_AT_LEAST,      // the player's y >= a
};

// An entry y or a camera coordinate on arrival.
struct Place {
    enum Kind {
        AT,           // value
        FAR,          // the new stage's size less the view's: W - 640, H - 480
        FROM_BOTTOM,  // the new stage's height less value
        KEPT,         // as before the crossing, plus value
        OLD_Y,        // the player's y before the crossing, plus value
        OBJECT,       // stage object `object`'s coordinate, plus value
        UNCHANGED,    // as the stage load left it
    };
    Kind kind = AT;
    int value = 0;
    int object = 0;
};

// A story scene of a crossing: when it plays and the progress that opens
// its gate (on the boundary of the gate).
struct Scene {
    const char* name = nullptr;   // nullptr: none
    bool beforeWalkIn = false;
    int story = 0, side = 0;
    bool takesEnemies = false;    // the area's field enemies are gone afterwards
};

struct Exit {
    int world, area;
    bool right;                   // the edge: right, else left
    When when;
    int a, b;
    int toWorld, toArea;
    Place entryY;
    Place cameraX, cameraY;
    bool music;                   // the area music starts
    Scene scene;                  // the first of the row's scenes
};

// Which pipe indices of an area a row takes.
struct PipeSet {
    enum Kind {
        ANY,       // every pipe
        ONE_OF,    // n, or n and m
        FROM,      // n and above
        OTHER,     // every index the rows before it for the area leave
    };
    Kind kind = ANY;
    int n = 0, m = -1;
};

struct Pipe {
    enum Extra { NONE, HUT, ENTER_DUNGEON, NEXT_FLOOR, LEAVE_DUNGEON };
    int world, firstArea, lastArea;
    PipeSet pipe;
    int toWorld, toArea;          // NEXT_FLOOR: the area after the one left
    int exitPipe;                 // SAME_PIPE: the pipe entered
    Place cameraX, cameraY;       // UNCHANGED for both when the row sets none
    bool music;
    Extra extra = NONE;
};
constexpr int SAME_PIPE = -1;

// The rows in the order the game's tables are searched: where two rows
// could both take a crossing, the earlier one does.
std::span<const Exit> Exits();
std::span<const Pipe> Pipes();

}  // namespace connections
