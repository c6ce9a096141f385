// Damage to enemies: the hit displays and the HP they take, and the walk
// home after an attack while the beaten enemies play their defeats.
#pragma once

#include <cstdint>

// How ApplyDamageToEnemies* read their values.
enum DamageMode : uint8_t {
    DAMAGE_ONE_SLOT = 0,   // values[0] on `slot`
    DAMAGE_PER_SLOT = 1,   // values[i] on every slot in use
    DAMAGE_SCENE_ONLY = 2,
};

// Takes `amount` HP from the slot (nothing while gAttackEvaded, nothing for
// an amount of 0 or less) and counts it beaten once at 0 or below.
void DamageEnemy(int slot, int16_t amount);
// For the current frame: the rating picture and the damage number.
void ShowEnemyHit(int slot, int16_t damage, uint8_t rating);
// A 45-frame blocking display of hits.
void ApplyDamageToEnemiesAnimated(const float* values, int slot, int poseRow, int poseFrame, DamageMode mode,
                                  uint8_t rating);
// One frame of the same display, drawn but not presented.
void ApplyDamageToEnemies(const float* values, int slot, int poseRow, int poseFrame, DamageMode mode, int hits,
                          uint8_t rating);
// The same without the scene, for callers that draw it themselves.
void ApplyDamageToEnemiesQuiet(const float* values, int slot, int poseRow, int poseFrame, DamageMode mode, int hits,
                               uint8_t rating);
// Blocking: the attacker walks home and every beaten enemy's defeat plays.
void FinishPlayerAttack();
void FinishPartnerAttack();
