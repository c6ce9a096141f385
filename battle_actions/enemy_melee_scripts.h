// The enemies' melee scripts by kind: the preparation (run once; it walks,
// winds up and sets the approach velocity and the wind-up and follow-through
// lengths), the approach (one call per wind-up frame) and the follow-through
// (one call per frame after the contact).  Approach and follow-through run
// inside the driver's frame and draw only the enemies.
#pragma once

#include <cstdint>

// The standard leap of the small kinds.
void EnemyMeleePrepareKind0(uint8_t slot);
void EnemyMeleeApproachKind0(uint8_t slot);
void EnemyMeleeFollowKind0(uint8_t slot);

// Dashes along the ground, spins, strikes in place and the two
// self-destructing kinds (enemy_melee_dashes.cpp).
void EnemyMeleePrepareKind2(uint8_t slot);
void EnemyMeleeApproachKind2(uint8_t slot);
void EnemyMeleeFollowKind2(uint8_t slot);
void EnemyMeleePrepareKind10(uint8_t slot);
void EnemyMeleeApproachKind10(uint8_t slot);
void EnemyMeleeFollowKind10(uint8_t slot);
void EnemyMeleePrepareKind18(uint8_t slot);
void EnemyMeleeApproachKind18(uint8_t slot);
void EnemyMeleePrepareKind24(uint8_t slot);
void EnemyMeleeApproachKind24(uint8_t slot);
void EnemyMeleeFollowKind24(uint8_t slot);
void EnemyMeleePrepareKind25(uint8_t slot);
void EnemyMeleePrepareKind28(uint8_t slot);
void EnemyMeleeApproachKind28(uint8_t slot);
void EnemyMeleeFollowKind28(uint8_t slot);
void EnemyMeleePrepareKind33(uint8_t slot);
void EnemyMeleeApproachKind33(uint8_t slot);
void EnemyMeleeFollowKind33(uint8_t slot);
void EnemyMeleePrepareKind34(uint8_t slot);
void EnemyMeleeApproachKind34(uint8_t slot);
void EnemyMeleeFollowKind34(uint8_t slot);
void EnemyMeleePrepareKind35(uint8_t slot);
void EnemyMeleeApproachKind35(uint8_t slot);
void EnemyMeleePrepareKind36(uint8_t slot);
void EnemyMeleeApproachKind36(uint8_t slot);
void EnemyMeleePrepareKind38(uint8_t slot);
void EnemyMeleeFollowKind38(uint8_t slot);

// Leaps, dives, fades and throws (enemy_melee_leaps.cpp).
void EnemyMeleePrepareKind4(uint8_t slot);
void EnemyMeleeApproachKind4(uint8_t slot);
void EnemyMeleeFollowKind4(uint8_t slot);
void EnemyMeleePrepareKind8(uint8_t slot);
void EnemyMeleeApproachKind8(uint8_t slot);
void EnemyMeleeFollowKind8(uint8_t slot);
void EnemyMeleePrepareKind9(uint8_t slot);
void EnemyMeleeApproachKind9(uint8_t slot);
void EnemyMeleeFollowKind9(uint8_t slot);
void EnemyMeleePrepareKind16(uint8_t slot);
void EnemyMeleeApproachKind16(uint8_t slot);
void EnemyMeleePrepareKind17(uint8_t slot);
void EnemyMeleeApproachKind17(uint8_t slot);
void EnemyMeleeFollowKind17(uint8_t slot);
void EnemyMeleePrepareKind19(uint8_t slot);
void EnemyMeleePrepareKind40(uint8_t slot);
void EnemyMeleeFollowKind40(uint8_t slot);
void EnemyMeleePrepareKind44(uint8_t slot);
void EnemyMeleeApproachKind44(uint8_t slot);
void EnemyMeleeFollowKind44(uint8_t slot);
void EnemyMeleePrepareKind45(uint8_t slot);
void EnemyMeleeApproachKind45(uint8_t slot);
void EnemyMeleeFollowKind45(uint8_t slot);
void EnemyMeleePrepareKind47(uint8_t slot);
void EnemyMeleeApproachKind47(uint8_t slot);
void EnemyMeleeFollowKind47(uint8_t slot);
void EnemyMeleePrepareKind48(uint8_t slot);
void EnemyMeleeApproachKind48(uint8_t slot);
void EnemyMeleeFollowKind48(uint8_t slot);
