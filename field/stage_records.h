// The records of the stage vectors: objects, field enemies (and villagers),
// lying items, hazards and block debris.
#pragma once

#include <cstdint>
#include <vector>

#include "field/field_constants.h"

// The stage-object types of the object files (0..34).
enum StageObjectType : int {
    OBJECT_EMPTY_BLOCK = 0,
    OBJECT_ITEM_BLOCK = 1,
    OBJECT_HEAL_BLOCK = 2,
    OBJECT_SAVE_BLOCK = 3,
    OBJECT_LIFT = 4,
    OBJECT_SLEEVE_BAR = 5,
    OBJECT_INVISIBLE_BLOCK = 6,    // no picture; stamped solid like the others
    OBJECT_BIG_BLOCK = 7,
    OBJECT_PIPE = 8,
    OBJECT_DOOR = 9,
    OBJECT_SIGNBOARD = 10,
    OBJECT_EXPLOSIVE_ROCK = 11,
    OBJECT_BADGE_BLOCK = 12,
    OBJECT_LATTICE = 13,
    OBJECT_PUSH_SWITCH = 14,
    OBJECT_PRESSED_SWITCH = 15,    // a push switch once pressed
    OBJECT_BLACK_BOX = 16,
    OBJECT_SUPER_BLOCK = 17,
    OBJECT_USED_SUPER_BLOCK = 18,
    OBJECT_SUPER_BIG_BLOCK = 19,
    OBJECT_ROTATING_PLATFORM = 20,
    OBJECT_LEVER = 21,
    OBJECT_CHEST = 22,
    OBJECT_PAPER_OBSTACLE = 23,
    OBJECT_WALL = 24,
    OBJECT_COLOR_SWITCH = 25,
    OBJECT_POUND_BLOCK = 26,
    OBJECT_PUSH_BLOCK = 27,        // the falling block too: every push block falls under gravity
    OBJECT_HIDDEN_ITEM_BLOCK = 28,
    OBJECT_LONG_WALL = 29,
    OBJECT_PAPER_BALL = 30,
    OBJECT_SUNFLOWER_LIFT = 31,    // landed on as a lift; it never moves
    OBJECT_ULTRA_BIG_BLOCK = 32,
    OBJECT_TIMER_SWITCH = 33,
    OBJECT_NUMBER_PANEL = 34,
    // Never in an object file: what a burnt obstacle leaves in its place.
    // It has no pictures and no box, and nothing acts on it, so the objects
    // after it keep the positions the stage file gives them.
    OBJECT_REMOVED = 255,
};

struct StageObject {
    StageObjectType type = OBJECT_EMPTY_BLOCK;
    double x = 0, y = 0;      // centre in stage pixels
    int centreX = 0, centreY = 0;  // as read from the file
    double radius = 0;        // first real value of the entry
    double angularSpeed = 0;  // second real value of the entry
    int valueA = 0, valueB = 0;
    int halfWidth = 0, halfHeight = 0;
    std::vector<int> pictures;
    int timer = 0;
    int flagIndex = 0;        // into objectFlags (item blocks: itemTakenFlags)
    int param = 0;
    int8_t bumpTimer = 0;     // 1..10 while bouncing after a hit from below
    // The hut's signboard and pipes, which exist only while the hut is
    // shown: leaving it removes exactly these, whatever was added after.
    uint8_t hutFixture = 0;
    double phase = 0;
};

// How a field enemy's kind goes about the field.
enum FieldEnemyBehaviour : uint8_t {
    CHASER = 0,    // walks, and chases the player it sees
    SHOOTER = 1,   // stops and shoots
    HOPPER = 2,    // hops and shoots
};

struct FieldEnemy {
    double x = 0, y = 0;
    double vx = -1.0, vy = 0;
    double speed = 0;
    double spare1 = 0, spare2 = 0, spare3 = 0;  // kept from the file, never read
    uint8_t ignoresLedges = 0;
    uint8_t noticed = 0;
    int8_t balloonTimer = 0;
    int16_t sightHalfWidth = 0, sightHalfHeight = 0;
    int16_t kind = 0;
    FieldEnemyBehaviour behaviour = CHASER;
    int16_t frameCounter = 0;
    int16_t shotTimer = 10;
    int16_t turnTimer = 0;
    Facing facing = FACING_LEFT;
    double savedVx = -1.0;
    int16_t state = 1;        // 0 inactive (beaten), 1 walking, 3 stopped to attack
    int16_t shotsLeft = 0;
    int16_t shotIndex = 0;
    std::vector<int> shotFrames;
};

// What a lying item is, and so which master list its id is in.
enum LyingItemKind : uint8_t {
    LYING_BAG_ITEM = 0,
    LYING_KEY_ITEM = 1,
    LYING_BADGE = 2,
    LYING_CARD = 3,
    LYING_PEACH_COIN = 4,
};

struct LyingItem {
    double x = 0, y = 0;
    double vx = 0, vy = 0;
    LyingItemKind kind = LYING_BAG_ITEM;
    int16_t id = 0;     // 1-based in the kind's master list
    int picture = 0;
    int flagIndex = 0;  // into itemTakenFlags
};

struct Hazard {
    float x = 0, y = 0;
    float vx = 0, vy = 0;
    float ax = 0, ay = 0;
    int picture = 0;     // its size gives the hit box
    int16_t damage = 1;
};

struct DebrisParticle {
    StageObjectType kind = OBJECT_EMPTY_BLOCK;  // the broken object's type
    double x = 0, y = 0, vx = 0, vy = 0, gravity = 0;
};

struct DebrisGroup {
    DebrisParticle particles[4];
    uint8_t active = 0;
};
