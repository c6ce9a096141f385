// Wenna has no attacks of its own yet: every action declines or
// does nothing, and the phases fall back on the standard ones.
#include "battle_actions/boss_attacks.h"

int WennaRabbitAttack() { return BOSS_ACTION_DECLINED; }
void WennaCeilingSpell() {}
void WennaDragonBulletSpell() {}
void WennaFireSpell() {}
void WennaBattleIntro() {}
void WennaRematchIntro() {}
