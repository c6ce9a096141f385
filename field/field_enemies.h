// The field enemies' behaviour step and the hazards (their shots and other
// flying dangers).  The field frame calls UpdateFieldEnemies after gravity
// and before the move-and-collide step, and UpdateFieldHazards after the
// stage exits.
#pragma once

#include <cstddef>

#include "field/stage_records.h"

// One frame of every active field enemy among the first
// GameWorld.fieldEnemyCount (read as a signed byte): the sight test, the
// notice and question balloons, chasing or the attack step (volleys through
// the kind's shot spawner, when the kind has one), the random walking
// steps, turning, and falling.
void UpdateFieldEnemies();

// One frame of the hazards: contact with the player (damage, the hurt
// bubble, the hit sound; every touching hazard counts), removal of hazards
// that left the stage, and their motion.
void UpdateFieldHazards();

// True when a hazard centred at (hx, hy) whose picture is width x height
// touches the player's point (px, py).
bool HazardTouchesPoint(float hx, float hy, int width, int height, double px, double py);

// How many field enemies the field's loops visit: the first
// GameWorld.fieldEnemyCount, read as a signed byte (128 and more mean none,
// as for a stage without its enemy file), and never past the vector.  The
// loops ask again on every pass, since a battle or a scene may rebuild the
// vector in between.
size_t ActiveFieldEnemyCount();

// The first moving picture of the enemy's kind, which gives its size; 0
// (size 0 x 0) for a kind without pictures in this world.
int FieldEnemyPicture(const FieldEnemy& e);
