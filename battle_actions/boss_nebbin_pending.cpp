// Nebbin has no attacks of its own yet: every action declines or
// does nothing, and the phases fall back on the standard ones.
#include "battle_actions/boss_attacks.h"

int NebbinTrainSpell() { return BOSS_ACTION_DECLINED; }
int NebbinSummonSpell() { return BOSS_ACTION_DECLINED; }
int NebbinEyeSpell() { return BOSS_ACTION_DECLINED; }
int NebbinWarpAttack() { return BOSS_ACTION_DECLINED; }
int NebbinGraveAttack() { return BOSS_ACTION_DECLINED; }
int NebbinGrazeBulletAttack() { return BOSS_ACTION_DECLINED; }
