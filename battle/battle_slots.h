// Small shared pieces of the battle's arithmetic.
#pragma once

#include <algorithm>

#include "battle/battle_types.h"
#include "shell/globals.h"

// The slots in use, as a loop bound: gEnemyCount kept within the table.
inline int EnemySlotsInUse() { return std::clamp(static_cast<int>(gEnemyCount), 0, ENEMY_SLOT_COUNT); }

// A defeat enters gDefeatedCount, and the slot remembers that it did.
inline void CountEnemyDefeat(EnemySlot& e) {
    ++gDefeatedCount;
    e.countedDefeated = 1;
}

// A summoned enemy takes part in `slot`.  A slot whose last enemy was
// counted as beaten takes that defeat back out, and a slot past the enemies
// in use brings the count up to it, so that the battle is won only when the
// newcomer is beaten too.
inline void JoinSummonedEnemy(int slot) {
    EnemySlot& e = gEnemies[slot];
    e.alive = 1;
    if (e.countedDefeated) {
        e.countedDefeated = 0;
        gDefeatedCount = static_cast<int8_t>(std::max(0, gDefeatedCount - 1));
    }
    if (slot >= gEnemyCount) gEnemyCount = slot + 1;
}

// Battle screen coordinates computed from reals are truncated toward zero.
inline int Trunc(double v) { return static_cast<int>(v); }
