// Hulden and Brisa have no attacks of their own yet: every action declines or
// does nothing, and the phases fall back on the standard ones.
#include "battle_actions/boss_attacks.h"

void HuldenSlashAttack() {}
void BrisaDollSpell() {}
void BrisaSummonDoll() {}
void BrisaEntrance() {}
int BrisaBigDollAttack() { return BOSS_ACTION_DECLINED; }
