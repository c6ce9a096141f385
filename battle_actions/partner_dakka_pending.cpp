// Dakka's battle actions are not built yet: each one sounds the buzzer and
// gives the turn back to the partner's menu, as a refused command does.
#include "battle_actions/partner_skills.h"

#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/sound_bank.h"

namespace {

void RefuseUnbuiltSkill() {
    PlaySoundHandle(gSoundBank.refusalSound, PLAY_BACKGROUND, 1);
    gBattlePhase = BATTLE_PHASE_PARTNER;
}

int16_t RefuseUnbuiltAttack() {
    RefuseUnbuiltSkill();
    return PARTNER_ATTACK_CANCELLED;
}

}  // namespace

int16_t DakkaPunchAttack(int8_t*) { return RefuseUnbuiltAttack(); }
void DakkaThrowSkill() { RefuseUnbuiltSkill(); }
void DakkaSteelFistSkill() { RefuseUnbuiltSkill(); }
void DakkaOneBlowSpell() { RefuseUnbuiltSkill(); }
