// Until the special actions are written: the charge-up only charges, the
// heals and the buff decline, the beam and the hands do nothing.
#include "battle_actions/special_enemy_actions.h"

#include "battle/battle_sprites.h"
#include "shell/globals.h"

void EnemyChargeUp(uint8_t slot) { gEnemies[slot].charged = 1; }
int EnemyThrowHealingApple(uint8_t) { return -1; }
int EnemyHarvestHeal(uint8_t) { return -1; }
int EnemyLeafDefenceBuff(uint8_t) { return -1; }
void EnemyThreeStageVolley(uint8_t) {}
void EnemyMeleeApproachKind27(uint8_t) { DrawEnemies(); }
void EnemyMeleePrepareKind50(uint8_t) {}
void EnemyMeleeApproachKind50(uint8_t) { DrawEnemies(); }
