// The field enemies' behaviour step and the hazards (their shots and other
// flying dangers).  The field frame calls UpdateFieldEnemies after gravity
// and before the move-and-collide step, and UpdateFieldHazards after the
// stage exits.
#pragma once

// One frame of every active field enemy: the sight test, the notice and
// question balloons, chasing or the attack step (volleys through the kind's
// shot spawner), the random walking steps, turning, and falling.
void UpdateFieldEnemies();

// One frame of the hazards: contact with the player (damage, the hurt
// bubble, the hit sound), removal of hazards that left the stage, and
// their motion.
void UpdateFieldHazards();

// True when the hazard touches the player's point (px, py); the hit box
// comes from the picture's size (exposed for the tests).
bool HazardTouchesPoint(float hx, float hy, int width, int height, double px, double py);
