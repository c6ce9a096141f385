// Solidity in the field comes from one per-pixel grid (GameWorld.grid).
// IsSolidAt answers a point query; MoveActorWithCollision is the one
// move-and-collide step for everything that moves on the field: the
// player, field enemies, lying items, falling and pushed blocks, the
// thrown doll and the thrown hammer.
#pragma once

#include <cstdint>

#include "field/collision_grid.h"

// How the actor's box is taken from its reference picture.
enum CollisionMode : int8_t {
    COLLIDE_ITEM = 0,
    COLLIDE_NORMAL = 1,
    COLLIDE_FLAT_PLAYER = 2,    // width / 32
    COLLIDE_FALLING_BLOCK = 3,  // height / 2
    COLLIDE_PUSHED_BLOCK = 4,   // width + 160, height / 2
};

// What the actor does at walls and with stage objects.
enum ObjectHandling : int8_t {
    HANDLE_ITEM = -1,    // items and falling blocks: bounce off walls, stop on landing
    HANDLE_ENEMY = 0,    // field enemies: bounce and turn, turn at ledges
    HANDLE_PLAYER = 1,   // the player (and a pushed block): stop at walls, strike blocks
    HANDLE_THROWN = 2,   // the thrown doll and hammer: hit switches, report walls
};

// MoveActorWithCollision's result when an actor with HANDLE_THROWN met a wall.
constexpr int COLLIDE_HIT_WALL = 99;

// The receiver of the two operations; it keeps no state of its own.
class Collider {
public:
    // The point, truncated toward zero to a column and a row: a column
    // outside the stage is solid, a row above or below it is free, and
    // anything else is the grid cell (1 solid, 0 free).
    uint8_t IsSolidAt(float x, float y) const;

    // One frame's move of an actor whose centre is (x, y), with its box
    // taken from `picture` and `mode`.  Writes `airborne` (1 when nothing
    // is under the box).  Returns 0 normally; n + 1 when the player struck
    // stage object n from below or a thrown thing hit switch n (the actor
    // is then not moved); COLLIDE_HIT_WALL when a thrown thing met a wall
    // (not moved either).  `actorIndex` names the field enemy (handling 0)
    // or the block in GameWorld.stageObjects (modes 3 and 4); an index
    // outside its vector is simply not used.
    int MoveActorWithCollision(double& x, double& y, double& vx, double& vy, int actorIndex,
                               int picture, uint8_t& airborne, CollisionMode mode,
                               ObjectHandling objectHandling) const;
};

// Moves a block's solid footprint (half sizes hw x hh, centred on the given
// whole-pixel centres) from its old place to its new one: only the cells
// the block left are cleared and only those it entered are set.  Cells
// outside the grid are skipped.
void MoveBlockFootprint(CollisionGrid& grid, int halfWidth, int halfHeight, int oldX, int oldY,
                        int newX, int newY);
