// The partners' own actions are not built yet.  Each one sounds the buzzer
// and gives the turn back to the partner's menu, as a refused command does;
// the feather is never armed without them, so the revival cannot be
// reached.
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

int16_t OmraDrillAttack(int8_t*) { return RefuseUnbuiltAttack(); }
void OmraEncyclopediaSkill() { RefuseUnbuiltSkill(); }
void OmraSleeveShockSkill() { RefuseUnbuiltSkill(); }
void OmraDirectionSequenceSpell() { RefuseUnbuiltSkill(); }

int16_t LorrimKamikazeAttack(int8_t*) { return RefuseUnbuiltAttack(); }
void LorrimLaserSkill() { RefuseUnbuiltSkill(); }
void LorrimSubstituteSkill() { RefuseUnbuiltSkill(); }
void LorrimExplosionTheatreSpell() { RefuseUnbuiltSkill(); }

int16_t PilkaBigShotAttack(int8_t*) { return RefuseUnbuiltAttack(); }
void PilkaInfraredSkill() { RefuseUnbuiltSkill(); }
void PilkaUltravioletSkill() { RefuseUnbuiltSkill(); }
void PilkaPotionSpell() { RefuseUnbuiltSkill(); }

int16_t GrennKickAttack(int8_t*) { return RefuseUnbuiltAttack(); }
void GrennTorchSkill() { RefuseUnbuiltSkill(); }
void GrennPhoenixFeatherSkill() { RefuseUnbuiltSkill(); }
void GrennSlotMachineSpell() { RefuseUnbuiltSkill(); }
void RunPhoenixRevival() { gPhoenixArmed = 255; }

int16_t DakkaPunchAttack(int8_t*) { return RefuseUnbuiltAttack(); }
void DakkaThrowSkill() { RefuseUnbuiltSkill(); }
void DakkaSteelFistSkill() { RefuseUnbuiltSkill(); }
void DakkaOneBlowSpell() { RefuseUnbuiltSkill(); }

int16_t SorrelLiftAttack(int8_t*) { return RefuseUnbuiltAttack(); }
void SorrelHiddenBladeSkill() { RefuseUnbuiltSkill(); }
void SorrelTauntSkill() { RefuseUnbuiltSkill(); }
void SorrelBusterSparkSpell() { RefuseUnbuiltSkill(); }
