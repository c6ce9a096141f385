// The enemies' actions beyond the standard scripts: the charge-up of the
// charging kinds, the healing apple, the harvest heal, the leaf defence, the
// three-stage beam and the clapping hands.  RunSpecialEnemyAction (the C
// shot's first step) dispatches them by kind.
#pragma once

#include <cstdint>

// The enemy gathers power; its next C volley is the charged one.
void EnemyChargeUp(uint8_t slot);
// -1 when nobody needs it (the enemy rolls again or shoots instead), 0 done.
int EnemyThrowHealingApple(uint8_t slot);
int EnemyHarvestHeal(uint8_t slot);
int EnemyLeafDefenceBuff(uint8_t slot);
// The whole C shot of the beam kind.
void EnemyThreeStageVolley(uint8_t slot);
// The beam kind's approach and countered motion: it does not move.
void EnemyMeleeApproachKind27(uint8_t slot);
// The clapping hands: the whole melee of their kinds.
void EnemyMeleePrepareKind50(uint8_t slot);
void EnemyMeleeApproachKind50(uint8_t slot);
