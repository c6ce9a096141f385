// The enemies' special actions are not built yet: every kind goes on with
// its C shot.
#include "battle/enemy_phase.h"

int RunSpecialEnemyAction() { return 1; }
