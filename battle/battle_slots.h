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

// An enemy still being summoned into its slot: not taking part yet, and
// no defeat to show (a hidden slot is marked as shown, and so is a beaten
// enemy once its defeat has played).
inline bool SummonUnderWay(const EnemySlot& e) { return e.alive == 0 && e.defeatShown == 0; }

// The battle is won: every enemy counted as beaten.  A slot hidden for a
// summon counts among the enemies but is beaten only once something was
// called into it; when nobody stands any more and no summon is under way,
// nobody is left to call anyone in, and the battle is won with those slots
// still hidden (not counted as beaten) rather than going on for ever.
inline bool NoEnemiesLeft() {
    if (gDefeatedCount >= gEnemyCount) return true;
    for (int slot = 0; slot < EnemySlotsInUse(); ++slot) {
        const EnemySlot& e = gEnemies[slot];
        if (e.alive != 0 || SummonUnderWay(e)) return false;
    }
    return true;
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
