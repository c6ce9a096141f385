// The bosses' own phases are not built yet: each runs the standard enemy
// phase, so a scripted battle can be fought to its end with plain attacks.
#include "battle_actions/boss_phases.h"

#include "battle/enemy_phase.h"

void RunBlackBoxEnemyPhase() { RunEnemyPhase(); }
void RunHuldenEnemyPhase() { RunEnemyPhase(); }
void RunBrisaEnemyPhase() { RunEnemyPhase(); }
void RunGhostEnemyPhase() { RunEnemyPhase(); }
void RunSecondGhostEnemyPhase() { RunEnemyPhase(); }
void RunOlmoEnemyPhase() { RunEnemyPhase(); }
void RunWennaEnemyPhase() { RunEnemyPhase(); }
void RunKostiEnemyPhase() { RunEnemyPhase(); }
void RunNebbinEnemyPhase() { RunEnemyPhase(); }
void RunLupineEnemyPhase() { RunEnemyPhase(); }
void RunOrrunSistersEnemyPhase() { RunEnemyPhase(); }
