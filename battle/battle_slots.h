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

// Battle screen coordinates computed from reals are truncated toward zero.
inline int Trunc(double v) { return static_cast<int>(v); }
