// Enemies take no damage yet.
#include "battle/enemy_damage.h"

// Turns every call declared in enemy_damage.h into a no-op; enemy_damage.cpp defines the same
// functions, so link only one.
void DamageEnemy(int, int16_t) {}
void ShowEnemyHit(int, int16_t, uint8_t) {}
void ApplyDamageToEnemiesAnimated(const float*, int, int, int, DamageMode, uint8_t) {}
void ApplyDamageToEnemies(const float*, int, int, int, DamageMode, int, uint8_t) {}
void ApplyDamageToEnemiesQuiet(const float*, int, int, int, DamageMode, int, uint8_t) {}
// Returns at once, leaving the player's position and speed unchanged.
void FinishPlayerAttack() {}
void FinishPartnerAttack() {}
