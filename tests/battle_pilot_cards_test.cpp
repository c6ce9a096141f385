// The battle pilot's cards: with the gauge full and a hand dealt, it turns
// the hand to the card the battle calls for, plays it through its own
// action command, and the card does what its text says; a card the hammer
// does as well is left in the hand, and one that walks up is not spent on
// an enemy a boss called in, nor on a boss's last HP short of ending her,
// and one that ends a boss battle comes before a heal.  With them, the
// pilot's other boss rules: Lupine's buff waited out, and a heal taken
// while a boss's raised defence blunts the hammer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "battle/battle_entry.h"
#include "battle/battle_types.h"
#include "battle/statuses.h"
#include "battle/summons.h"
#include "field/master_lists.h"
#include "harness/event_battle_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

// The counter stance the pilot leaves in the hand: the filler.
constexpr uint8_t FILLER = 2;
constexpr int MAX_HP = 40;
constexpr int DOLL_KIND = 10;

struct CardCase {
    const char* what;
    const char* battle;
    bool boss;
    uint8_t hand[5];   // slots 1..5, the gauge full
    int hp;
    double spirit;
    uint8_t played;    // the card the pilot plays; 0 when it plays none
    // At the next menu (or the battle's end): the player's HP and spirit
    // (-1 unchecked), the HP each enemy lost, whether the enemies had their
    // phase (the card passed the turn) and the status the player holds.
    int hpAfter;
    double spiritAfter;
    std::vector<int> enemyLoss;
    bool turnPassed;
    StatusId status;
    bool loneDoll = false;   // one doll standing at 1 HP shown, the others beaten
};

void PrintTo(const CardCase& c, std::ostream* os) { *os << c.what; }

// The dolls: 10 HP and no defence each.  Fribb: a boss of 40 HP here
// (the rig raises it) and a defence of 1, standing on the ground.
const CardCase CASES[] = {
    // 30 % of 40 HP, the turn passed on.
    {"HealWhenHpRunsLowAndNoItemHeals", "DarkDolls", false, {FILLER, FILLER, 8, FILLER, FILLER}, 5, 10, 8, 5 + 12, -1,
     {0, 0, 0}, true, STATUS_NONE},
    {"SpiritRefilledTheTurnKept", "DarkDolls", false, {FILLER, 7, FILLER, FILLER, FILLER}, MAX_HP, 1, 7, MAX_HP, 10,
     {0, 0, 0}, false, STATUS_NONE},
    // A full column under each doll: 8 of their 10 HP.
    {"ColumnsUnderEveryDoll", "DarkDolls", false, {FILLER, FILLER, FILLER, 17, FILLER}, MAX_HP, 10, 17, MAX_HP, -1,
     {8, 8, 8}, true, STATUS_NONE},
    // Its meter stopped in the middle: the nice quake's 5, less 1.
    {"NiceQuakeOnTheBoss", "Fribb", true, {5, FILLER, FILLER, FILLER, FILLER}, MAX_HP, 10, 5, MAX_HP, -1, {4}, true,
     STATUS_NONE},
    // All three stages passed: 8 x 4, less 1.
    {"GreatHammerThroughItsThreeStages", "Fribb", true, {21, FILLER, FILLER, FILLER, FILLER}, MAX_HP, 10, 21, MAX_HP,
     -1, {31}, true, STATUS_NONE},
    {"GuardUpInABossBattle", "Fribb", true, {FILLER, FILLER, FILLER, FILLER, 10}, MAX_HP, 10, 10, MAX_HP, -1, {0},
     false, STATUS_GUARD_UP},
    // The mash spell would do 60; the hammer's 2 end the doll's 1 HP.
    {"ALastDollTheHammerEndsIsLeftToIt", "DarkDolls", false, {19, FILLER, FILLER, FILLER, FILLER}, MAX_HP, 10, 0,
     MAX_HP, -1, {1, 0, 0}, false, STATUS_NONE, true},
};

class BattlePilotCards : public EventBattleTest, public ::testing::WithParamInterface<CardCase> {
protected:
    BattlePilotCards() { closeOnVictoryScreen = true; }
};

int Copies(uint8_t card) { return static_cast<int>(std::count(std::begin(gPlayerState.hand) + 1, std::end(gPlayerState.hand), card)); }

TEST_P(BattlePilotCards, PlaysTheCardTheBattleCallsForAndItsEffectHappens) {
    const CardCase& c = GetParam();
    std::vector<int> hpBefore;
    const uint8_t wanted = c.played ? c.played : c.hand[0];
    int copiesBefore = 0;
    AfterSetUp([&] {
        PlayerState& p = gPlayerState;
        p.bag.clear();
        p.drawPile.clear();   // nothing to draw: the gauge stays where the cards leave it
        p.cardGauge = CARD_GAUGE_MAX;
        std::copy(std::begin(c.hand), std::end(c.hand), std::begin(p.hand) + 1);
        p.hp = c.hp;
        p.spiritPower = c.spirit;
        // Enemies that outlast the card, whatever the generated list gives them.
        if (std::string(c.battle) == "Fribb") gEnemies[0].hp = gEnemies[0].maxHp = 40;
        if (std::string(c.battle) == "DarkDolls" && !c.loneDoll)
            for (int i = 0; i < gEnemyCount; ++i) gEnemies[i].hp = gEnemies[i].maxHp = 10;
        if (c.loneDoll) {
            for (int i = 1; i < gEnemyCount; ++i) {
                gEnemies[i].alive = 0;
                gEnemies[i].defeatShown = 1;
            }
            gDefeatedCount = static_cast<int8_t>(gEnemyCount - 1);
            gEnemies[0].hp = 1;
            gKnownEnemyKinds[DOLL_KIND] = 1;
        }
        for (int i = 0; i < gEnemyCount; ++i) hpBefore.push_back(gEnemies[i].hp);
        copiesBefore = Copies(wanted);
    });
    int enemyPhases = 0;
    SetEventEnemyPhaseStandIn([&] {
        ++enemyPhases;
        gBattlePhase = BATTLE_PHASE_PLAYER;
    });
    BattlePilot pilot(Tactic::FIGHT);
    pilot.SetBossFight(c.boss);
    // What the first command did, as the next menu comes (a battle won
    // at once has none: then as it ends).
    int hpAfter = -1, copiesAfter = -1;
    double spiritAfter = -1;
    std::vector<int> loss;
    bool statusHeld = false;
    const auto look = [&] {
        hpAfter = gPlayerState.hp;
        spiritAfter = gPlayerState.spiritPower;
        copiesAfter = Copies(wanted);
        loss.clear();
        for (size_t i = 0; i < hpBefore.size(); ++i) loss.push_back(hpBefore[i] - std::max<int>(gEnemies[i].hp, 0));
        statusHeld = c.status != STATUS_NONE && PlayerHasStatus(c.status);
    };
    pilot.onPlayerMenu = [&] {
        if (pilot.playerTurns < 2) return;
        look();
        RequestWindowClose();
    };
    Play(c.battle, pilot);
    if (hpAfter < 0) look();

    EXPECT_EQ(copiesAfter, c.played ? copiesBefore - 1 : copiesBefore) << "the card played";
    if (c.hpAfter >= 0) {
        EXPECT_EQ(hpAfter, c.hpAfter);
    }
    if (c.spiritAfter >= 0) {
        EXPECT_DOUBLE_EQ(spiritAfter, c.spiritAfter);
    }
    EXPECT_EQ(loss, c.enemyLoss);
    EXPECT_EQ(enemyPhases > 0, c.turnPassed);
    EXPECT_EQ(statusHeld, c.status != STATUS_NONE);
}

INSTANTIATE_TEST_SUITE_P(All, BattlePilotCards, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.what); });

// Lupine's dolls come and go as she is struck and as she calls them: the
// mash, which walks up to the first enemy in reach, is kept while a doll
// called in stands in front of her, and while her HP shown is more than it
// takes, unless her armour is broken; it ends her when it can, before a
// heal where HP runs low.  While
// her defence is raised every blow feeds her the doll it calls back more
// than it takes from her: she is not struck until the buff runs out, and
// the heal waits for HP to run low as in any turn.
struct LupineCase {
    const char* what;
    bool dollCalledIn;   // at the first menu, as a blow on her calls one
    int lupineHp;        // shown, as after Omra's look-up
    bool buffed;         // her defence raised over its own
    int hp;              // of 40, a peach in the bag
    bool mashPlayed;
    int struck;          // she lost HP by the next menu (1), or not (0); -1 unchecked
    int peachEaten = -1; // by the next menu (1), or not (0); -1 unchecked
    bool armourBroken = false;  // the break on her, her defence down for three turns
};

class BattlePilotLupine : public EventBattleTest, public ::testing::WithParamInterface<LupineCase> {
protected:
    BattlePilotLupine() { closeOnVictoryScreen = true; }
};

void PrintTo(const LupineCase& c, std::ostream* os) { *os << c.what; }

constexpr int LUPINE_SLOT = 3, LUPINE_KIND = 47;
constexpr uint8_t MASH = 3, PEACH = 1;
constexpr int16_t LUPINE_BUFF = 1;   // a raise the hammer still gets through

TEST_P(BattlePilotLupine, TheMashIsKeptForHerEndAndHerBuffIsWaitedOut) {
    const LupineCase& c = GetParam();
    AfterSetUp([&c] {
        PlayerState& p = gPlayerState;
        p.bag = {MakeItemRecord(PEACH)};
        p.hp = c.hp;
        p.drawPile.clear();
        p.cardGauge = CARD_GAUGE_MAX;
        const uint8_t hand[] = {MASH, FILLER, FILLER, FILLER, FILLER};
        std::copy(std::begin(hand), std::end(hand), std::begin(p.hand) + 1);
        EnemySlot& lupine = gEnemies[LUPINE_SLOT];
        lupine.hp = static_cast<int16_t>(c.lupineHp);
        lupine.maxHp = std::max(lupine.maxHp, lupine.hp);
        if (c.buffed) lupine.defence = static_cast<int16_t>(lupine.baseDefence + LUPINE_BUFF);
        if (c.armourBroken) ApplyEnemyStatus(LUPINE_SLOT, STATUS_ARMOUR_BREAK, 3, 0);
        gKnownEnemyKinds[LUPINE_KIND] = 1;
    });
    SetEventEnemyPhaseStandIn([] { gBattlePhase = BATTLE_PHASE_PLAYER; });
    BattlePilot pilot(Tactic::FIGHT);
    pilot.SetBossFight(true);
    int mashesAtSecondMenu = -1, hpAtSecondMenu = -1, bagAtSecondMenu = -1;
    bool dollInFront = false;
    pilot.onPlayerMenu = [&] {
        if (pilot.playerTurns == 1 && c.dollCalledIn) {
            // A fresh call: the flight's calls come together, as a blow's do.
            gBossState.summonClock = GetMillisecondClock() - 1000;
            for (int call = 0; call < 12; ++call) SummonEnemy(LUPINE_SLOT);
            dollInFront = gEnemies[0].alive > 0;
        }
        if (pilot.playerTurns < 2) return;
        mashesAtSecondMenu = Copies(MASH);
        hpAtSecondMenu = gEnemies[LUPINE_SLOT].hp;
        bagAtSecondMenu = static_cast<int>(gPlayerState.bag.size());
        RequestWindowClose();
    };
    Play("Lupine", pilot);
    if (c.dollCalledIn) {
        EXPECT_TRUE(dollInFront) << "the rig called no doll in";
    }
    const int mashesLeft = mashesAtSecondMenu >= 0 ? mashesAtSecondMenu : Copies(MASH);
    EXPECT_EQ(mashesLeft, c.mashPlayed ? 0 : 1);
    if (!c.armourBroken) {
        EXPECT_EQ(gEnemies[LUPINE_SLOT].alive > 0, !c.mashPlayed) << "her HP against the mash's 30";
    }
    if (c.mashPlayed) {
        EXPECT_EQ(gPlayerState.bag.size(), 1u) << "the peach kept";
    }
    if (!c.mashPlayed && c.struck >= 0) {
        EXPECT_EQ(hpAtSecondMenu < c.lupineHp, c.struck == 1) << "her HP at the next menu: " << hpAtSecondMenu;
    }
    if (c.peachEaten >= 0) {
        EXPECT_EQ(bagAtSecondMenu, c.peachEaten == 1 ? 0 : 1) << "the bag at the next menu";
    }
}

const LupineCase LUPINE_CASES[] = {
    {"NoDollOut", false, 24, false, MAX_HP, true, -1},
    {"ADollCalledInStandsBeforeHer", true, 24, false, MAX_HP, false, -1},
    {"HpLowAndTheMashEndsHer", false, 24, false, 5, true, -1},
    {"HerHpShownIsMoreThanTheMashTakes", false, 40, false, MAX_HP, false, 1},
    {"HerDefenceBuffIsWaitedOut", false, 24, true, MAX_HP, false, 0},
    // Her buff lasts five turns and comes back at once: no pause to heal in.
    {"AThirdDownWaitsWithTheHealKept", false, 40, true, MAX_HP / 2, false, 0, 0},
    // The break lasts three turns: a strike in them takes all it can.
    {"HerArmourBrokenTheMashStrikesAtOnce", false, 40, false, MAX_HP, true, -1, -1, true},
};

INSTANTIATE_TEST_SUITE_P(All, BattlePilotLupine, ::testing::ValuesIn(LUPINE_CASES),
                         [](const auto& info) { return std::string(info.param.what); });

// The partner is chosen for the enemy as it is: Lupine's buff raises her
// defence for five turns, and a partner changed for it is the wrong one
// when it ends, the changes being few.  Against a kind whose own defence
// stops Omra's drill the blow that gets through is brought out.
struct PartnerCase {
    const char* what;
    int16_t ownDefence;   // as a hammer blow has shown it
    int16_t raise;        // over her own, for now
    bool omraKept;
};

class BattlePilotPartner : public EventBattleTest, public ::testing::WithParamInterface<PartnerCase> {};

void PrintTo(const PartnerCase& c, std::ostream* os) { *os << c.what; }

TEST_P(BattlePilotPartner, ThePartnerIsChosenForTheEnemyAsItIs) {
    const PartnerCase& c = GetParam();
    AfterSetUp([&c] {
        PlayerState& p = gPlayerState;
        p.partnerCount = PARTNER_COUNT;
        p.currentPartner = PARTNER_OMRA;
        p.cardGauge = 0;
        EnemySlot& lupine = gEnemies[LUPINE_SLOT];
        lupine.baseDefence = c.ownDefence;
        lupine.defence = static_cast<int16_t>(c.ownDefence + c.raise);
        gKnownEnemyKinds[LUPINE_KIND] = 1;
    });
    SetEventEnemyPhaseStandIn([] { gBattlePhase = BATTLE_PHASE_PLAYER; });
    EnemyNotes notes;
    const int strength = 2 * (gPlayerState.attackBonus + gPlayerState.hammerPower);
    notes.HammerShown(LUPINE_KIND, strength, strength - c.ownDefence);
    BattlePilot pilot(Tactic::FIGHT);
    pilot.SetNotes(&notes);
    pilot.SetBossFight(true);
    int partnerAtSecondMenu = -1;
    pilot.onPlayerMenu = [&] {
        if (pilot.playerTurns < 2) return;
        partnerAtSecondMenu = gPlayerState.currentPartner;
        RequestWindowClose();
    };
    Play("Lupine", pilot);
    ASSERT_GE(partnerAtSecondMenu, 0) << "no second menu";
    EXPECT_EQ(partnerAtSecondMenu == PARTNER_OMRA, c.omraKept) << "partner " << partnerAtSecondMenu;
}

const PartnerCase PARTNER_CASES[] = {
    {"HerBuffKeepsOmra", 0, 3, true},
    {"HerOwnDefenceBringsOutABlowThatGetsThrough", 3, 0, false},
};

INSTANTIATE_TEST_SUITE_P(All, BattlePilotPartner, ::testing::ValuesIn(PARTNER_CASES),
                         [](const auto& info) { return std::string(info.param.what); });

// Wenna's fire raises her defence for a turn, and the hammer does little
// through it: a player a third down heals then, and keeps the hammer for
// the turn it strikes in full; one less hurt, or facing her open, strikes.
struct PauseCase {
    const char* what;
    int16_t raise;   // her defence over its own
    int hp;          // of 40, a small heal and a middle one in the bag
    bool healed;     // an item gone by the next menu
};

class BattlePilotPause : public EventBattleTest, public ::testing::WithParamInterface<PauseCase> {
protected:
    BattlePilotPause() { closeOnVictoryScreen = true; }
};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.what; }

constexpr int WENNA_SLOT = 0;
constexpr uint8_t MIDDLE_HEAL = 2;

TEST_P(BattlePilotPause, AHurtPlayerHealsWhileTheBossDefenceIsRaised) {
    const PauseCase& c = GetParam();
    AfterSetUp([&c] {
        PlayerState& p = gPlayerState;
        p.bag = {MakeItemRecord(PEACH), MakeItemRecord(MIDDLE_HEAL)};
        p.hp = c.hp;
        EnemySlot& wenna = gEnemies[WENNA_SLOT];
        wenna.defence = static_cast<int16_t>(wenna.baseDefence + c.raise);
    });
    SetEventEnemyPhaseStandIn([] { gBattlePhase = BATTLE_PHASE_PLAYER; });
    BattlePilot pilot(Tactic::FIGHT);
    pilot.SetBossFight(true);
    int bagAtSecondMenu = -1;
    pilot.onPlayerMenu = [&] {
        if (pilot.playerTurns < 2) return;
        bagAtSecondMenu = static_cast<int>(gPlayerState.bag.size());
        RequestWindowClose();
    };
    Play("WennaRematch", pilot);
    EXPECT_EQ(bagAtSecondMenu, c.healed ? 1 : 2);
}

const PauseCase PAUSE_CASES[] = {
    {"AThirdDownHealsThroughHerFire", 2, MAX_HP / 2, true},
    {"AQuarterDownStrikes", 2, MAX_HP - 10, false},
    {"HerDefenceAtItsOwnIsStruck", 0, MAX_HP / 2, false},
};

INSTANTIATE_TEST_SUITE_P(All, BattlePilotPause, ::testing::ValuesIn(PAUSE_CASES),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
