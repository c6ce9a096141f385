// The lever, the defeated-enemy hook, the water falls and the burnable
// obstacles do nothing until they are written.
#include "exploration/exploration.h"

void PullLever(int) {}
void OnFieldEnemyDefeated(int) {}
void BurnObstacle(int) {}
void CheckWaterFall() {}
