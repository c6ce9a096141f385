// The enemies do not act yet.
#include "battle/enemy_phase.h"

// Gives the enemy phase bodies that change and draw nothing: a melee returns 0, and
// StepEnemyDefeat returns 1 on its first call.
const EnemyActionHandler ENEMY_ACTION_TABLE[4] = {RunEnemyMelee, RunEnemyMelee, RunEnemyBShot, RunEnemyCShot};
void RunEnemyPhase() {}
int RunEnemyMelee() { return 0; }
void PrepareSmokePuffs(float[SMOKE_PUFF_COUNT], float[SMOKE_PUFF_COUNT]) {}
int StepEnemyDefeat(int, int, const float[SMOKE_PUFF_COUNT], const float[SMOKE_PUFF_COUNT]) { return 1; }
void KnockBackCounteredEnemy(int) {}
void DrawExplosionFrame(float, float, int) {}
