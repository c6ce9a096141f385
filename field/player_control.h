// Player control: one field frame's input turned into the player's
// intentions (walking, running, jumping, the hammer, the ground pound, the
// partner's ability, pushing blocks, pipes, doors, signs, chests,
// villagers, the menus and paper mode).  It changes speeds and flags only;
// gravity, the move and contacts are the field frame's.
#pragma once

#include <cstdint>

// Movement numbers, per frame.
constexpr double WALK_ACCELERATION = 0.4;
constexpr double RUN_EXTRA_ACCELERATION = 0.2;
constexpr double AIR_EXTRA_ACCELERATION = 0.6;   // while airborne and falling faster than 4
constexpr double FRICTION = 0.2;
constexpr double STOP_SPEED = 0.1;               // slower than this is standing still
constexpr double WALK_TOP_SPEED = 4;
constexpr double RUN_TOP_SPEED = 6;
constexpr double FLAT_TOP_SPEED = 2;
constexpr double JUMP_SPEED = -12;
constexpr int DASH_DOUBLE_TAP_MS = 300;
constexpr int PUSH_LEAN_FRAMES = 31;             // frames leaning on a block before it moves
constexpr double PUSH_SPEED = 2;

enum DashDirection { DASH_RIGHT = 0, DASH_LEFT = 1 };

// One frame of control on gWorld and gPlayerState.  Returns 1 when the
// pause menu reported that the party moved (the caller skips its own move
// that frame), else 0.
int UpdatePlayerControl();

// The paper transformation: the player spins for up to 25 frames while R
// stays held, then is flat.  Releasing R earlier cancels it.  Blocking.
void PlayPaperTransform();
