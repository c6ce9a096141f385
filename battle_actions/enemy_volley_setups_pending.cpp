// Until these set-ups are written, their kinds fire plain aimed volleys.
#include "battle_actions/enemy_volley_setups.h"

#include "battle/enemy_phase.h"
#include "battle_actions/enemy_script_frames.h"
#include "battle_actions/special_enemy_actions.h"
#include "shell/globals.h"

namespace {
// Gives the enemies' shot entries one shared, simple volley. Except for kind 19, the entries below
// hand their slot to this helper. It asks VolleyCount for the number of bullets, sizes
// gEnemyVolley to it, then starts each bullet at the enemy's own position and lets AimedFrom fill
// in its velocity. The allocation has to come before the loop, because the loop writes elements 0
// to n - 1.
void StubVolley(uint8_t slot) {
    const EnemySlot& e = gEnemies[slot];
    const int n = VolleyCount();
    AllocateVolley(n);
    for (int i = 0; i < n; ++i) {
        gEnemyVolley.x[i] = e.x;
        gEnemyVolley.y[i] = e.y;
        AimedFrom(e.x, e.y, 12, gEnemyVolley.vx[i], gEnemyVolley.vy[i]);
    }
}
}  // namespace

void EnemyBShotVolleyKind1(uint8_t slot) { StubVolley(slot); }
void EnemyBShotVolleyKind4(uint8_t slot) { StubVolley(slot); }
void EnemyCShotVolleyKind4(uint8_t slot) { StubVolley(slot); }
void EnemyBShotVolleyKind6(uint8_t slot) { StubVolley(slot); }
void EnemyBShotVolleyKind7(uint8_t slot) { StubVolley(slot); }
void EnemyCShotVolleyKind7(uint8_t slot) { StubVolley(slot); }
void EnemyBShotVolleyKind9(uint8_t slot) { StubVolley(slot); }
void EnemyCShotVolleyKind9(uint8_t slot) { StubVolley(slot); }
void EnemyCShotVolleyKind19(uint8_t slot) { StubVolley(slot); }
void EnemyBShotVolleyKind17(uint8_t slot) { StubVolley(slot); }
void EnemyCShotVolleyKind17(uint8_t slot) { StubVolley(slot); }
void EnemyBShotVolleyKind25(uint8_t slot) { StubVolley(slot); }
void EnemyBShotVolleyKind28(uint8_t slot) { StubVolley(slot); }
void EnemyBShotVolleyKind36(uint8_t slot) { StubVolley(slot); }
void EnemyCShotVolleyKind46(uint8_t slot) { StubVolley(slot); }
// The charged flag picks the branch: a charged enemy goes on to the C shot, an uncharged one
// spends this call on EnemyChargeUp. RunEnemyCShot takes no slot, so the slot passed here steers
// only the test and the charge-up.
void EnemyBShotVolleyKind19(uint8_t slot) {
    if (gEnemies[slot].charged) {
        RunEnemyCShot();
    } else {
        EnemyChargeUp(slot);
    }
}
void EnemyBShotVolleyKind10(uint8_t slot) { StubVolley(slot); }
void EnemyBShotVolleyKind12(uint8_t slot) { StubVolley(slot); }
void EnemyBShotVolleyKind34(uint8_t slot) { StubVolley(slot); }
void EnemyBShotVolleyKind35(uint8_t slot) { StubVolley(slot); }
void EnemyBShotVolleyKind40(uint8_t slot) { StubVolley(slot); }
void EnemyBShotVolleyKind46(uint8_t slot) { StubVolley(slot); }
void EnemyBShotVolleyKind47(uint8_t slot) { StubVolley(slot); }
void EnemyBShotVolleyKind49(uint8_t slot) { StubVolley(slot); }
void EnemyBShotVolleyKind60(uint8_t slot) { StubVolley(slot); }
