// The enemies' volleys and special actions are not built yet: a B or C
// roll does nothing, and the roll offers only the melee.
#include "battle/enemy_phase.h"

int RunEnemyBShot() { return 0; }
int RunEnemyCShot() { return 0; }
int RunSpecialEnemyAction() { return 1; }
