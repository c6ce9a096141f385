// Numbers more than one part of the field must agree on: the player's field
// actions, the facing of everything that turns, the fall-out line below the
// stage and the length of a turn.
#pragma once

#include <cstdint>

// What PlayerState.fieldAction says the action timer is running.
enum FieldAction : uint8_t {
    ACTION_NONE = 0,
    ACTION_HAMMER_SWING = 1,
    ACTION_HAMMER_THROW = 2,
    ACTION_GROUND_POUND = 3,
};

// The way the player, the partner, the thrown hammer, a field enemy or a
// villager faces.  The pictures of the player, the partner and the villagers
// face right and are mirrored facing left; the field enemies' pictures face
// left and are mirrored facing right.
enum Facing : uint8_t {
    FACING_RIGHT = 0,
    FACING_LEFT = 1,
};

constexpr Facing Opposite(Facing facing) { return facing == FACING_LEFT ? FACING_RIGHT : FACING_LEFT; }

// The player has fallen out of the stage this far below its bottom.
constexpr int FALL_OUT_DEPTH = 300;

// A walker's turn-around runs its turn timer from 1 up to this many frames
// (the player's and the field enemies' alike).
constexpr int TURN_FRAMES = 10;
