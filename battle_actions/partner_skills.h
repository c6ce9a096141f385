// The partners' own battle actions: one basic attack and three skills each
// (the third is always a spell), called from the partner's command menu
// through the two tables below, and the revival the battle core calls into.
#pragma once

#include <array>
#include <cstdint>

#include "shell/player_state.h"

// A basic attack writes the slot it struck into `struckSlot` (left as it
// is when it struck none) and returns the damage it dealt, or
// PARTNER_ATTACK_CANCELLED when the player backed out of the target choice
// (it has then set BATTLE_PHASE_PARTNER itself, so the menu opens again).
// It leaves the partner where the attack ended, with gPartnerVx/gPartnerVy
// set so that, turned back, they bring it home.
constexpr int16_t PARTNER_ATTACK_CANCELLED = -1;
using PartnerBasicAttack = int16_t (*)(int8_t* struckSlot);
// A skill runs after the menu has tested its costs and rank; it pays, acts
// and hands the phase on by itself (or sets BATTLE_PHASE_PARTNER when the
// player backed out).
using PartnerSkill = void (*)();

// Skills per partner: commands B, C and D.
constexpr int PARTNER_SKILLS_EACH = 3;

// By partner.
extern const std::array<PartnerBasicAttack, PARTNER_COUNT> PARTNER_BASIC_ATTACK_TABLE;
// By partner, then skill 0 (command B) .. 2 (command D, the spell).
extern const std::array<std::array<PartnerSkill, PARTNER_SKILLS_EACH>, PARTNER_COUNT> PARTNER_SKILL_TABLE;

// The checked reads: null for a partner or skill outside the tables.
PartnerBasicAttack PartnerBasicAttackFor(int partner);
PartnerSkill PartnerSkillFor(int partner, int skill);

// ---- partner 0 -------------------------------------------------------------
int16_t OmraDrillAttack(int8_t* struckSlot);
void OmraEncyclopediaSkill();
void OmraSleeveShockSkill();
void OmraDirectionSequenceSpell();
// ---- partner 1 -------------------------------------------------------------
int16_t LorrimKamikazeAttack(int8_t* struckSlot);
void LorrimLaserSkill();
void LorrimSubstituteSkill();
void LorrimExplosionTheatreSpell();
// ---- partner 2 -------------------------------------------------------------
int16_t PilkaBigShotAttack(int8_t* struckSlot);
void PilkaInfraredSkill();
void PilkaUltravioletSkill();
void PilkaPotionSpell();
// ---- partner 3 -------------------------------------------------------------
int16_t GrennKickAttack(int8_t* struckSlot);
void GrennTorchSkill();
void GrennPhoenixFeatherSkill();
void GrennSlotMachineSpell();
// Partner 3's phoenix feather revives the player once (gPhoenixArmed 1).
void RunPhoenixRevival();
// ---- partner 4 -------------------------------------------------------------
int16_t DakkaPunchAttack(int8_t* struckSlot);
void DakkaThrowSkill();
void DakkaSteelFistSkill();
void DakkaOneBlowSpell();
// ---- partner 5 -------------------------------------------------------------
// The lift hands the phase on itself and always returns
// PARTNER_ATTACK_CANCELLED, so that nothing more happens after it.
int16_t SorrelLiftAttack(int8_t* struckSlot);
void SorrelHiddenBladeSkill();
void SorrelTauntSkill();
void SorrelBusterSparkSpell();
