// Statuses on the player and the enemies, the statuses enemy hits inflict,
// and the end of turn that counts them down.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "battle/battle_types.h"

// Looking statuses up.  Use these: they answer the same way for the player
// and an enemy (an index counts from 0; no index when absent, also for a
// slot outside the table).
bool EnemyHasStatus(int slot, StatusId id);
bool PlayerHasStatus(StatusId id);
std::optional<size_t> EnemyStatusIndex(int slot, StatusId id);
std::optional<size_t> PlayerStatusIndex(StatusId id);

// The two older finds, kept for the code written against them; they do NOT
// agree with each other.  FindEnemyStatus: index of the first entry with
// `id` in the slot's list, STATUS_NOT_FOUND when absent.
constexpr uint8_t STATUS_NOT_FOUND = 255;
uint8_t FindEnemyStatus(int slot, StatusId id);
// FindPlayerStatus: 1-based position of the first such entry in the
// player's list; 0 when absent.
int FindPlayerStatus(StatusId id);
// Erases one entry; later entries move up.
void RemoveEnemyStatus(int slot, int index);
// Adds a status with its value changes, or renews one held to the longer
// of the two counts (nothing else changes then).
void ApplyEnemyStatus(int slot, StatusId id, int8_t turns, int8_t amount);
void ApplyPlayerStatus(int slot, StatusId id, int8_t turns, int8_t amount);

// After a landed enemy hit, by the acting enemy's kind; true when a status
// was given or renewed (the caller shows a hit spark).
bool InflictStatusOnHit(int slot);

// After every enemy phase: counts statuses down and undoes the expired
// ones, regains spirit, applies poison, drain and burn, ends the substitute
// and the partner's knock-out, heals from badges, decides who acts next.
void EndTurn();

// Blocking displays with their effects.  `target` is a slot, or any value
// with bit 7 set for every slot in use.
constexpr uint8_t ALL_ENEMIES = 0x80;
void ApplyBurnDamage();
void HealEnemies(int16_t amount, uint8_t target);
void RegenEnemies(int16_t amount);
void DamagePlayer(int16_t amount);
void BuffEnemies(bool isDefence, uint8_t target, int8_t amount, int8_t turns);
void BuffPlayer(bool isDefence, int slot, int8_t amount, int8_t turns);
void FlipEnemyAltitudes();
