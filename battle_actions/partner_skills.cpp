// Which action each partner's command runs: one row per partner.
#include "battle_actions/partner_skills.h"

// The position in the row is the partner number, so index 2 must stay PilkaBigShotAttack; all
// entries share one type, so a swapped pair would still compile.
const std::array<PartnerBasicAttack, PARTNER_COUNT> PARTNER_BASIC_ATTACK_TABLE = {
    OmraDrillAttack, LorrimKamikazeAttack, PilkaBigShotAttack, GrennKickAttack, DakkaPunchAttack, SorrelLiftAttack,
};

// The second opening brace belongs to the array inside std::array. Partner 3 with skill 1 picks
// GrennPhoenixFeatherSkill.
const std::array<std::array<PartnerSkill, PARTNER_SKILLS_EACH>, PARTNER_COUNT> PARTNER_SKILL_TABLE = {{
    //  command B                 command C                  command D (the spell)
    {OmraEncyclopediaSkill, OmraSleeveShockSkill, OmraDirectionSequenceSpell},
    {LorrimLaserSkill, LorrimSubstituteSkill, LorrimExplosionTheatreSpell},
    {PilkaInfraredSkill, PilkaUltravioletSkill, PilkaPotionSpell},
    {GrennTorchSkill, GrennPhoenixFeatherSkill, GrennSlotMachineSpell},
    {DakkaThrowSkill, DakkaSteelFistSkill, DakkaOneBlowSpell},
    {SorrelHiddenBladeSkill, SorrelTauntSkill, SorrelBusterSparkSpell},
}};

PartnerBasicAttack PartnerBasicAttackFor(int partner) {
    // Tested while still signed: cast to size_t, -1 would become a huge index, which operator[]
    // need not check.
    if (partner < 0 || partner >= PARTNER_COUNT) return nullptr;
    return PARTNER_BASIC_ATTACK_TABLE[static_cast<size_t>(partner)];
}

PartnerSkill PartnerSkillFor(int partner, int skill) {
    // Either index out of range gives null, so a caller must test the result before calling
    // through it.
    if (partner < 0 || partner >= PARTNER_COUNT || skill < 0 || skill >= PARTNER_SKILLS_EACH) return nullptr;
    return PARTNER_SKILL_TABLE[static_cast<size_t>(partner)][static_cast<size_t>(skill)];
}
