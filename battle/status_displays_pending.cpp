// The burn, the enemies' healing, direct damage, the buffs and the flip of
// the hanging enemies are not shown yet: each does nothing.
#include "battle/statuses.h"

void ApplyBurnDamage() {}
void HealEnemies(int16_t, uint8_t) {}
void RegenEnemies(int16_t) {}
void DamagePlayer(int16_t) {}
void BuffEnemies(bool, uint8_t, int8_t, int8_t) {}
void BuffPlayer(bool, int, int8_t, int8_t) {}
void FlipEnemyAltitudes() {}
