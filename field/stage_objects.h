// The stage objects' behaviour: lifts, timer switches and the bounce of
// struck blocks each frame, blocks struck from below, and blocks and rocks
// broken into flying debris.  Object indices shift when a block breaks, so
// callers look objects up again after a break.
#pragma once

#include <cstdint>

// One frame of lifts, timer switches and bounces (push blocks are skipped).
void UpdateObjectTimers();

// Blocking: the object bounces while the player falls back until he stands
// (or falls below the stage); the object ends at its old height.
void BumpObject(int object);

// Blocking: the heal block bounces, then the player's spirit and HP are
// made full, HP rising one point a frame, for at least 61 frames.
void UseHealBlock(int object);

// The block's content pops out as a lying item and the block becomes an
// empty block.  An empty block does nothing.
void HitItemBlock(int8_t object);

// start: breaks the object into the four particles of GameWorld.sparkles
// (the caller sets GameWorld.blockFragmentsFlying).  update: moves those
// particles; clears blockFragmentsFlying once one is below the stage.
void BreakBigBlock(uint8_t object, uint8_t update, uint8_t start);

// start: breaks the object into a new debris group of GameWorld.effects.
// update (without start): moves every group; a group is removed once one
// of its particles is below the stage.
void BreakPoundBlock(uint8_t object, uint8_t update, uint8_t start);
