// The stage objects' behaviour: lifts, timer switches and the bounce of
// struck blocks each frame, blocks struck from below, and blocks and rocks
// broken into flying debris.
//
// Breaking a block removes it from GameWorld.stageObjects, so every later
// object moves down one index: a caller scanning the objects looks at the
// same index again after a break instead of stepping on.  An index outside
// the vector does nothing.
#pragma once

#include <cstdint>

// One frame of lifts, timer switches and bounces (push blocks are skipped).
void UpdateObjectTimers();

// Blocking: a struck block bounces (4 px up a frame for five frames, then
// down) while the player falls back, until he stands again; a player who
// falls 300 px below the stage is put back where he last stood safely.  The
// block ends at the height it had before (a save block and a super block
// at whole pixels).
// The bump of an ordinary block, the heal block, the save block and the
// super block differ only in what the frame shows.  False when the window
// was closed.
enum class BlockBounce : uint8_t { BUMP, HEAL_BLOCK, SAVE_BLOCK, SUPER_BLOCK };
bool RunBlockBounce(int object, BlockBounce kind);

// Blocking: the object bounces (RunBlockBounce).
void BumpObject(int object);

// Blocking: the heal block bounces as in BumpObject, then spirit is full
// and HP rises one point a frame to full, for at least 61 frames.
void UseHealBlock(int object);

// The block's content pops out as a lying item and the block becomes an
// empty block.  An empty block does nothing; a hidden block holding
// anything but a key item 1 to 4 only bounces.
void HitItemBlock(int object);

// start: breaks the object into the four particles of GameWorld.sparkles
// (replacing the last big block's debris); the caller sets
// GameWorld.blockFragmentsFlying.  update: moves those particles and
// clears blockFragmentsFlying once one is 200 px below the stage.
void BreakBigBlock(int object, uint8_t update, uint8_t start);

// start: breaks the object into a new debris group of GameWorld.effects.
// update (without start): moves every group once; a group is removed once
// one of its particles is 200 px below the stage.  One call moves them
// all, so a caller that calls once per group re-reads the group count on
// each call.
void BreakPoundBlock(int object, uint8_t update, uint8_t start);
