/*
 * Sets the player, partners and skill-card values to their starting state. ResetForDungeon builds
 * on the new-game functions, then sets its own unlocks, position and partner ranks.
 */
#include "shell/player_state.h"
#include "shell/globals.h"

void ApplyNewGameStatistics(PlayerState& p) {
    p.level = 1;
    p.hp = p.maxHp = 10;
    p.spiritPower = 5;
    p.maxSpiritPower = 5;
    p.nextExp = 20;
    p.bpMax = 3;
    p.bpUsed = 0;
    p.deckMax = 2;
    p.grazeWindow = 30;
    p.baseDefence = 0;
    p.battlePose = 1;
    p.hammerPower = 1;
    p.bShotPower = p.cShotPower = 0.5;
    p.skillLevel = 0;
    p.coins = 100;
    p.peachCoins = 0;
    p.chosenDeck = 0;
    // Has to follow the skillLevel reset. It reads gPlayerState, not p, so the values match p only
    // when p is that object.
    UpdateSkillCardValues();
}

void EmptyPlayerCollections(PlayerState& p) {
    for (int& n : p.ownedCards) n = 0;
    for (auto& deck : p.deckCardCounts)
        for (int& n : deck) n = 0;
    for (auto& deck : p.decks) deck.clear();
    for (uint8_t& size : p.deckSizes) size = 0;
    p.badges.clear();
    p.bag.clear();
    p.storage.clear();
    // Room for a full bag up front, so filling it to BAG_CAPACITY does not reallocate.
    p.bag.reserve(BAG_CAPACITY);
}

void ApplyNewGamePartners() {
    static constexpr int kAttack[PARTNER_COUNT] = {1, 3, 1, 1, 4, 0};
    for (int i = 0; i < PARTNER_COUNT; ++i) {
        gPartners[i].rank = 0;
        gPartners[i].attack = kAttack[i];
    }
    gPartners[PARTNER_OMRA].skillCount = 1.0;
    gPartners[PARTNER_LORRIM].skillFactor = 1.0;
}

// Linear in the skill level: level 0 gives 0.8, 5, 4, 0.4, 4, 10 and level 1 gives 1.2, 7, 6, 0.6,
// 6, 15.
void UpdateSkillCardValues() {
    const double w = gPlayerState.skillLevel;
    gSkillCardValues[0] = 0.8 + 0.4 * w;
    gSkillCardValues[1] = 5 + 2 * w;
    gSkillCardValues[2] = 4 + 2 * w;
    gSkillCardValues[3] = 0.4 + 0.2 * w;
    gSkillCardValues[4] = 4 + 2 * w;
    gSkillCardValues[5] = 10 + 5 * w;
}

void ResetForDungeon() {
    PlayerState& p = gPlayerState;
    ApplyNewGameStatistics(p);
    p.comboUnlocked = 1;
    p.hammerLevel = 0;
    EmptyPlayerCollections(p);
    p.x = 200;
    p.y = -100;
    p.vx = 0;
    for (PartnerRecord& partner : gPartners) partner.rank = 0;
}
