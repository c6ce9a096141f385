// Until these melee scripts are written, the kinds that use them strike
// at once from where they stand.
#include "battle_actions/enemy_melee_scripts.h"

#include "battle/battle_sprites.h"
#include "shell/globals.h"

namespace {
// Gives the slot a still attack: no velocity, one wind-up frame and one follow-through frame. The
// slot indexes gEnemies unchecked, so it must be a valid one. Position, afterHit values and
// gEnemyMotion.frame stay as they were.
void StubPrepare(uint8_t slot) {
    EnemySlot& e = gEnemies[slot];
    // Clears any velocity an earlier action left in the slot.
    e.vx = 0;
    e.vy = 0;
    e.windupFrames = 1;
    e.followFrames = 1;
}
}  // namespace

void EnemyMeleePrepareKind2(uint8_t slot) { StubPrepare(slot); }
// The slot is ignored because drawing is all that happens: nothing moves and no counter advances,
// so repeated calls leave the enemy where it stood.
void EnemyMeleeApproachKind2(uint8_t) { DrawEnemies(); }
void EnemyMeleeFollowKind2(uint8_t) { DrawEnemies(); }
void EnemyMeleePrepareKind10(uint8_t slot) { StubPrepare(slot); }
void EnemyMeleeApproachKind10(uint8_t) { DrawEnemies(); }
void EnemyMeleeFollowKind10(uint8_t) { DrawEnemies(); }
void EnemyMeleePrepareKind18(uint8_t slot) { StubPrepare(slot); }
void EnemyMeleeApproachKind18(uint8_t) { DrawEnemies(); }
void EnemyMeleePrepareKind24(uint8_t slot) { StubPrepare(slot); }
void EnemyMeleeApproachKind24(uint8_t) { DrawEnemies(); }
void EnemyMeleeFollowKind24(uint8_t) { DrawEnemies(); }
// Kind 25 defines only its preparation here, with no approach or follow-through of its own.
void EnemyMeleePrepareKind25(uint8_t slot) { StubPrepare(slot); }
void EnemyMeleePrepareKind28(uint8_t slot) { StubPrepare(slot); }
void EnemyMeleeApproachKind28(uint8_t) { DrawEnemies(); }
void EnemyMeleeFollowKind28(uint8_t) { DrawEnemies(); }
void EnemyMeleePrepareKind33(uint8_t slot) { StubPrepare(slot); }
void EnemyMeleeApproachKind33(uint8_t) { DrawEnemies(); }
void EnemyMeleeFollowKind33(uint8_t) { DrawEnemies(); }
void EnemyMeleePrepareKind34(uint8_t slot) { StubPrepare(slot); }
void EnemyMeleeApproachKind34(uint8_t) { DrawEnemies(); }
void EnemyMeleeFollowKind34(uint8_t) { DrawEnemies(); }
void EnemyMeleePrepareKind35(uint8_t slot) { StubPrepare(slot); }
void EnemyMeleeApproachKind35(uint8_t) { DrawEnemies(); }
void EnemyMeleePrepareKind36(uint8_t slot) { StubPrepare(slot); }
void EnemyMeleeApproachKind36(uint8_t) { DrawEnemies(); }
// Kind 38 pairs this with a follow-through but defines no approach here.
void EnemyMeleePrepareKind38(uint8_t slot) { StubPrepare(slot); }
void EnemyMeleeFollowKind38(uint8_t) { DrawEnemies(); }
