// Until these melee scripts are written, the kinds that use them strike
// at once from where they stand.
#include "battle_actions/enemy_melee_scripts.h"

#include "battle/battle_sprites.h"
#include "shell/globals.h"

namespace {
// Sets up a strike without movement: zero velocity, then one wind-up frame and one follow-through
// frame, so the approach and follow-through scripts each get a single call. It indexes gEnemies
// unchecked, so slot must be valid.
void StubPrepare(uint8_t slot) {
    EnemySlot& e = gEnemies[slot];
    e.vx = 0;
    e.vy = 0;
    e.windupFrames = 1;
    e.followFrames = 1;
}
}  // namespace

void EnemyMeleePrepareKind4(uint8_t slot) { StubPrepare(slot); }
// Still has to draw, because the driver's frame leaves the enemies to this script; an empty body
// would drop them from that frame.
void EnemyMeleeApproachKind4(uint8_t) { DrawEnemies(); }
void EnemyMeleeFollowKind4(uint8_t) { DrawEnemies(); }
void EnemyMeleePrepareKind8(uint8_t slot) { StubPrepare(slot); }
void EnemyMeleeApproachKind8(uint8_t) { DrawEnemies(); }
void EnemyMeleeFollowKind8(uint8_t) { DrawEnemies(); }
void EnemyMeleePrepareKind9(uint8_t slot) { StubPrepare(slot); }
void EnemyMeleeApproachKind9(uint8_t) { DrawEnemies(); }
void EnemyMeleeFollowKind9(uint8_t) { DrawEnemies(); }
void EnemyMeleePrepareKind16(uint8_t slot) { StubPrepare(slot); }
// Kind 16 has no follow-through here; its table row borrows the one of kind 9.
void EnemyMeleeApproachKind16(uint8_t) { DrawEnemies(); }
void EnemyMeleePrepareKind17(uint8_t slot) { StubPrepare(slot); }
void EnemyMeleeApproachKind17(uint8_t) { DrawEnemies(); }
void EnemyMeleeFollowKind17(uint8_t) { DrawEnemies(); }
// Only the preparation is kind 19's own; its row takes approach and follow-through from kind 0.
void EnemyMeleePrepareKind19(uint8_t slot) { StubPrepare(slot); }
void EnemyMeleePrepareKind40(uint8_t slot) { StubPrepare(slot); }
void EnemyMeleeFollowKind40(uint8_t) { DrawEnemies(); }
void EnemyMeleePrepareKind44(uint8_t slot) { StubPrepare(slot); }
void EnemyMeleeApproachKind44(uint8_t) { DrawEnemies(); }
void EnemyMeleeFollowKind44(uint8_t) { DrawEnemies(); }
void EnemyMeleePrepareKind45(uint8_t slot) { StubPrepare(slot); }
void EnemyMeleeApproachKind45(uint8_t) { DrawEnemies(); }
void EnemyMeleeFollowKind45(uint8_t) { DrawEnemies(); }
void EnemyMeleePrepareKind47(uint8_t slot) { StubPrepare(slot); }
void EnemyMeleeApproachKind47(uint8_t) { DrawEnemies(); }
void EnemyMeleeFollowKind47(uint8_t) { DrawEnemies(); }
// The script table also gives this preparation to kinds 49, 53, 54, 58, 64, 68 and 69, so a change
// here reaches them too.
void EnemyMeleePrepareKind48(uint8_t slot) { StubPrepare(slot); }
void EnemyMeleeApproachKind48(uint8_t) { DrawEnemies(); }
void EnemyMeleeFollowKind48(uint8_t) { DrawEnemies(); }
