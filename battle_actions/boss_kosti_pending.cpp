// Kosti has no attacks of its own yet: every action declines or
// does nothing, and the phases fall back on the standard ones.
#include "battle_actions/boss_attacks.h"

int KostiChargeUp() { return BOSS_ACTION_DECLINED; }
int KostiIllusionSpell() { return BOSS_ACTION_DECLINED; }
int KostiBulletSpell() { return BOSS_ACTION_DECLINED; }
