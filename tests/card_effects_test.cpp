// The card gauge and the cards that need no action command: the gauge step
// and its draws, each simple card's change to the player, the counts that
// build up over a battle (cards 11 and 16), the redraw with a seeded
// generator and the stone pillar's fall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <list>
#include <utility>
#include <vector>

#include "battle/card_effects.h"
#include "battle/card_gauge.h"
#include "harness/battle_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

using Hand = std::vector<int>;   // slots 1..5
using Statuses = std::vector<std::pair<int, int>>;

// Slot n lands at index n - 1, and an empty slot stays in the list as 0. The result has five
// elements, so an expected hand must be written out with its zeros, as in {4, 0, 0, 0, 0}.
Hand HandNow() {
    Hand hand;
    for (int slot = 1; slot <= 5; ++slot) hand.push_back(gPlayerState.hand[slot]);
    return hand;
}

// Writes all five slots, with 0 where the list is shorter: {10} becomes 10, 0, 0, 0, 0. No card of
// an earlier case can stay behind in a slot the next case leaves out.
void SetHand(const Hand& hand) {
    for (int slot = 1; slot <= 5; ++slot)
        gPlayerState.hand[slot] = static_cast<uint8_t>(slot <= static_cast<int>(hand.size()) ? hand[slot - 1] : 0);
}

// The front of the pile comes first and is the next card drawn: {8, 9} gives up the 8 and leaves
// {9}.
std::vector<int> PileNow() { return {gPlayerState.drawPile.begin(), gPlayerState.drawPile.end()}; }

void SetPile(const std::vector<int>& pile) {
    gPlayerState.drawPile.clear();
    for (int card : pile) gPlayerState.drawPile.push_back(static_cast<uint8_t>(card));
}

// Keeps the order of the player's list, so a comparison also checks that a new status goes behind
// those already held.
Statuses StatusesNow() {
    Statuses list;
    for (const StatusEntry& s : gPlayerState.statuses) list.emplace_back(s.id, s.turns);
    return list;
}

// Changes the status list alone. The defence or graze frames that go with a status are not
// touched, so a case that starts with one sets those values itself where they matter.
void SetStatuses(const Statuses& list) {
    gPlayerState.statuses.clear();
    for (auto [id, turns] : list)
        gPlayerState.statuses.push_back({static_cast<int8_t>(id), static_cast<int8_t>(turns)});
}

// Plays card `id`'s effect as the card command would call it.
int Play(int id) {
    // Has to be set before the call: an effect takes no argument, and cards 2, 4 and 18 share one
    // function that still has to arm different stances at different prices.
    gPlayerState.cardInUse = static_cast<int8_t>(id);
    const CardEffect effect = CardEffectFor(id);
    EXPECT_NE(effect, nullptr) << "card " << id;
    // A missing effect yields -2 instead of a call through a null pointer. The callers expect 0,
    // so they fail as well, and the test runs on to its next case.
    return effect ? effect() : -2;
}

class CardEffects : public BattleTest {
protected:
    void SetUp() override {
        // A fatal failure inside the base SetUp only returns from that function. The macro stops
        // this one too, so the baseline is not written over a half-built battle.
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        Baseline();
    }

    // The player every case starts from; the partner has acted, so a
    // hand-over goes straight to the enemies.
    static void Baseline() {
        // Runs from SetUp and again at the head of each case in the two card tables, so that no
        // case inherits from the one before. PlayerAfter repeats these numbers as its defaults;
        // change the two together. The pillar and substitute flags are not written here.
        PlayerState& p = gPlayerState;
        p.hp = 10;
        p.maxHp = 45;
        p.spiritPower = 4;
        p.maxSpiritPower = 6;
        p.spiritRegen = 1;
        p.defence = p.baseDefence = 2;
        p.defenceBonus = p.attackBonus = 0;
        p.attackBuffCount = 0;
        p.grazeWindow = 30;
        p.counterStance = 0;
        p.cardGauge = 1;
        SetHand({});
        SetPile({});
        p.statuses.clear();
        gPartnerActsFirst = 1;
        gBattlePhase = BATTLE_PHASE_PLAYER;
        // The counts last across plays within a battle. Without this reset a table's later cases
        // would start with cards 11, 13 and 16 partly used up.
        gSpiritCardUses = gIronWallCardUses = gGaugeCardUsed = 0;
        gBadgeFlags[BADGE_FLAG_PLAYER_DISCOUNT] = 0;
    }
};

// ---------------------------------------------------------------------------
// The gauge
// ---------------------------------------------------------------------------
TEST_F(CardEffects, AGaugeStepAddsAQuarterAndDrawsWhenTheWholePartRises) {
    // A step is 0.25, and a card is drawn when the whole part goes up: 1.75 + 0.25 = 2.0 goes from
    // 1 to 2 and draws, 1.25 + 0.25 = 1.5 does not. Quarters are exact in a double, so the results
    // can be compared with plain equality.
    struct Case {
        const char* what;
        double gauge;
        std::vector<int> pile;
        bool pillar, substitute;
        double gaugeAfter;
        // The slot follows from the new whole part, not from the first free place. At 2.0 the 8
        // goes into slot 2 and replaces the 2 there, although slot 5 is empty.
        Hand handAfter;   // from a hand of {1, 2, 3, 4} in slots 1..4
        std::vector<int> pileAfter;
    } cases[] = {
        {"4.75 with one card: 5.0, the card into slot 5", 4.75, {7}, false, false, 5.0, {1, 2, 3, 4, 7}, {}},
        {"at 5 the gauge stays and draws nothing", 5.0, {7}, false, false, 5.0, {1, 2, 3, 4, 0}, {7}},
        {"1.75 to 2.0 draws into slot 2", 1.75, {8, 9}, false, false, 2.0, {1, 8, 3, 4, 0}, {9}},
        {"a quarter that keeps the whole part draws nothing", 1.25, {8}, false, false, 1.5, {1, 2, 3, 4, 0}, {8}},
        {"an empty pile: the gauge does not rise", 2.0, {}, false, false, 2.0, {1, 2, 3, 4, 0}, {}},
        {"nothing while the pillar stands", 1.75, {8}, true, false, 1.75, {1, 2, 3, 4, 0}, {8}},
        {"nothing while the partner substitutes", 1.75, {8}, false, true, 1.75, {1, 2, 3, 4, 0}, {8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gPlayerState.cardGauge = c.gauge;
        SetHand({1, 2, 3, 4});
        SetPile(c.pile);
        // Both flags are written for every case, so the pillar of one row does not block the gauge
        // in the row after it.
        gPillarUp = c.pillar;
        gSubstitute = c.substitute;
        AddCardGauge();
        EXPECT_EQ(gPlayerState.cardGauge, c.gaugeAfter);
        EXPECT_EQ(HandNow(), c.handAfter);
        EXPECT_EQ(PileNow(), c.pileAfter);
    }
}

// ---------------------------------------------------------------------------
// The simple cards, each on the baseline player
// ---------------------------------------------------------------------------
// The player's values a card may change; the defaults are the baseline.
struct PlayerAfter {
    // The table names only what a card changes, by designated initializers, which must follow the
    // order of these members. A new field therefore has to be placed where the existing rows still
    // name their fields in order.
    Statuses statuses = {};
    int defence = 2;
    int defenceBonus = 0;
    int attackBonus = 0;
    int attackBuffCount = 0;
    int grazeWindow = 30;
    double spirit = 4;
    double spiritRegen = 1;
    int stance = 0;
    int hp = 10;
    double gauge = 1;
    Hand hand = {0, 0, 0, 0, 0};
    // The default is a card that leaves the player to act again; rows whose card ends the turn
    // name the enemy phase.
    BattlePhase phase = BATTLE_PHASE_PLAYER;
};

// Compares every listed value, not just those the card is meant to change, so an unwanted side
// effect fails too. The checks are not fatal, and one run shows all the differences of a case.
void ExpectPlayer(const PlayerAfter& want) {
    const PlayerState& p = gPlayerState;
    EXPECT_EQ(StatusesNow(), want.statuses);
    EXPECT_EQ(p.defence, want.defence);
    EXPECT_EQ(p.defenceBonus, want.defenceBonus);
    EXPECT_EQ(p.attackBonus, want.attackBonus);
    EXPECT_EQ(p.attackBuffCount, want.attackBuffCount);
    EXPECT_EQ(p.grazeWindow, want.grazeWindow);
    EXPECT_EQ(p.spiritPower, want.spirit);
    EXPECT_EQ(p.spiritRegen, want.spiritRegen);
    EXPECT_EQ(p.counterStance, want.stance);
    EXPECT_EQ(p.hp, want.hp);
    EXPECT_EQ(p.cardGauge, want.gauge);
    EXPECT_EQ(HandNow(), want.hand);
    EXPECT_EQ(gBattlePhase, want.phase);
}

TEST_F(CardEffects, EachSimpleCardChangesThePlayerAsItSays) {
    constexpr int GUARD = STATUS_GUARD_UP, RECKLESS = STATUS_RECKLESS, WIDE = STATUS_WIDE_GRAZE,
                  BROKEN = STATUS_ARMOUR_BREAK, POISON = STATUS_POISON;
    struct Case {
        const char* what;
        int card;
        Statuses before;
        // Only the current defence differs; the base stays 2. A guard up already held starts at 3
        // because its point is already in, and renewing it must not add another. With an armour
        // break the start is 0, and the end is 3: the base 2 restored plus 1 for guard up.
        int defenceBefore;   // the base is 2
        bool discount;
        // The heal of card 8 is 45 * 0.3 = 13.5, cut to 13, so 10 becomes 23. The discount takes
        // half a point off card 18: 4 - 2.5 leaves 1.5 spirit.
        PlayerAfter after;
    } cases[] = {
        {"2 arms stance 1 for a point", 2, {}, 2, false, {.spirit = 3, .stance = 1, .phase = BATTLE_PHASE_ENEMY}},
        {"4 arms stance 2 for a point", 4, {}, 2, false, {.spirit = 3, .stance = 2, .phase = BATTLE_PHASE_ENEMY}},
        {"18 arms stance 4 for three", 18, {}, 2, false, {.spirit = 1, .stance = 4, .phase = BATTLE_PHASE_ENEMY}},
        {"18 with the discount takes 2.5", 18, {}, 2, true, {.spirit = 1.5, .stance = 4, .phase = BATTLE_PHASE_ENEMY}},
        {"7 fills the spirit", 7, {}, 2, false, {.spirit = 6}},
        {"8 heals 30 % of 45, the fraction dropped", 8, {}, 2, false, {.hp = 23, .phase = BATTLE_PHASE_ENEMY}},
        {"10 adds guard up", 10, {{POISON, 2}}, 2, false,
         {.statuses = {{POISON, 2}, {GUARD, 3}}, .defence = 3, .defenceBonus = 1}},
        {"10 renews a guard up held", 10, {{GUARD, 1}}, 3, false, {.statuses = {{GUARD, 3}}, .defence = 3}},
        {"10 mends an armour break first", 10, {{BROKEN, 2}}, 0, false,
         {.statuses = {{GUARD, 3}}, .defence = 3, .defenceBonus = 1}},
        {"11 adds a quarter of spirit a turn", 11, {}, 2, false, {.spiritRegen = 1.25}},
        {"14 adds wide graze and 30 graze frames", 14, {}, 2, false, {.statuses = {{WIDE, 3}}, .grazeWindow = 60}},
        {"14 renews a wide graze held", 14, {{WIDE, 2}}, 2, false, {.statuses = {{WIDE, 3}}}},
        {"15 trades a point of defence for a point of attack", 15, {}, 2, false,
         {.statuses = {{RECKLESS, 3}}, .defence = 1, .defenceBonus = -1, .attackBonus = 1, .attackBuffCount = 1}},
        {"15 renews a reckless held", 15, {{RECKLESS, 1}}, 2, false, {.statuses = {{RECKLESS, 3}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before the case's own values, since it clears the statuses and puts the
        // defence back to 2.
        Baseline();
        SetStatuses(c.before);
        gPlayerState.defence = static_cast<int16_t>(c.defenceBefore);
        gBadgeFlags[BADGE_FLAG_PLAYER_DISCOUNT] = c.discount;
        // The effect is called directly, without the card command. No gauge is paid and no card
        // leaves the hand, which is why the gauge stays at 1 in the expected values.
        EXPECT_EQ(Play(c.card), 0);
        ExpectPlayer(c.after);
    }
}

TEST_F(CardEffects, TheGaugeCardAddsTwoCardsWorthAndBlocksItselfEvenWithAnEmptyPile) {
    struct Case {
        const char* what;
        std::vector<int> pile;
        // Two whole points are added at most: 1.25 rises to 3.25 and passes 2.0 and 3.0, drawing
        // the 4 and the 5. With a single card in the pile the rise stops at 2.0, where that card
        // was drawn.
        double gauge;
        Hand hand;
        std::vector<int> pileAfter;
    } cases[] = {
        {"two cards drawn into slots 2 and 3", {4, 5, 6}, 3.25, {10, 4, 5, 0, 0}, {6}},
        {"the pile runs out after one", {4}, 2.0, {10, 4, 0, 0, 0}, {}},
        {"an empty pile: nothing", {}, 1.25, {10, 0, 0, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Baseline();
        gPlayerState.cardGauge = 1.25;
        SetHand({10});
        SetPile(c.pile);
        EXPECT_EQ(Play(13), 0);
        EXPECT_EQ(gPlayerState.cardGauge, c.gauge);
        EXPECT_EQ(HandNow(), c.hand);
        EXPECT_EQ(PileNow(), c.pileAfter);
        // Set even when nothing was drawn. The card command refuses card 13 while this flag is
        // set.
        EXPECT_EQ(gGaugeCardUsed, 1);
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PLAYER);
    }
}

// ---------------------------------------------------------------------------
// What builds up over a battle
// ---------------------------------------------------------------------------
TEST_F(CardEffects, IronWallComesOnTheThirdPlayAndIsOnlyRenewedWhileItStands) {
    // With no defence of its own the player shows the wall's 100 exactly, and a second 100 added
    // by mistake would read 200.
    gPlayerState.defence = gPlayerState.baseDefence = 0;
    struct Step {
        int count;          // the count the status line shows afterwards
        int defence;
        int wallTurns;      // 0: no iron wall
    } steps[] = {
        {1, 0, 0}, {2, 0, 0},
        {0, 100, 3},        // the third play: the wall, the count back to 0
        {1, 100, 1}, {2, 100, 1},   // while it stands the count builds again
        {3, 100, 3},        // and at 3 the wall is renewed, no second 100
        {4, 100, 3},
    };
    int play = 0;
    // The steps build on one another, so there is no baseline between them. Once the wall stands,
    // reaching 3 does not reset the count: the next play makes it 4 and renews the wall again,
    // from 1 turn back to 3.
    for (const Step& s : steps) {
        SCOPED_TRACE(++play);
        EXPECT_EQ(Play(16), 0);
        EXPECT_EQ(gIronWallCardUses, s.count);
        EXPECT_EQ(gPlayerState.defence, s.defence);
        const Statuses wall = s.wallTurns ? Statuses{{STATUS_IRON_WALL, s.wallTurns}} : Statuses{};
        EXPECT_EQ(StatusesNow(), wall);
        // A turn passes on the wall.
        if (!gPlayerState.statuses.empty()) gPlayerState.statuses[0].turns = 1;
    }
}

TEST_F(CardEffects, TheSpiritRegenCardWorksFourTimesABattle) {
    // From the baseline of 1, four plays add 4 * 0.25 and reach 2.0. The fifth still returns 0 but
    // changes neither the regeneration nor the count.
    const double regen[] = {1.25, 1.5, 1.75, 2.0, 2.0};
    for (int play = 0; play < 5; ++play) {
        SCOPED_TRACE(play + 1);
        EXPECT_EQ(Play(11), 0);
        EXPECT_EQ(gPlayerState.spiritRegen, regen[play]);
        EXPECT_EQ(gSpiritCardUses, std::min(play + 1, 4));
    }
}

// ---------------------------------------------------------------------------
// The redraw
// ---------------------------------------------------------------------------
TEST_F(CardEffects, TheRedrawShufflesTheHandIntoThePileAndDrawsAsManyAgain) {
    // Gauge 2.5, hand {9, 14}, pile {3, 5, 7}: the pile becomes
    // {3, 5, 7, 9, 14}, five swaps of positions drawn from 0..4.
    constexpr uint32_t SEED = 11;
    SeedRandom(SEED);
    std::vector<int> draws;
    // Five swaps use two positions each, hence ten draws. Checking them first tells a changed
    // generator apart from a changed shuffle.
    for (int k = 0; k < 10; ++k) draws.push_back(RandomUpTo(4));
    const std::vector<int> expectedDraws = {0, 0, 0, 3, 2, 0, 3, 4, 2, 0};
    ASSERT_EQ(draws, expectedDraws) << "the seeded generator changed; work the shuffle out again";
    // Swaps (0,0) (0,3) (2,0) (3,4) (2,0):
    //   {3,5,7,9,14} -> {3,5,7,9,14} -> {9,5,7,3,14} -> {7,5,9,3,14}
    //   -> {7,5,9,14,3} -> {9,5,7,14,3}; the first two are drawn, the
    //   redraw itself among them.
    SeedRandom(SEED);
    // Two whole points match the two cards in hand; the half point left over must survive the
    // redraw.
    gPlayerState.cardGauge = 2.5;
    SetHand({9, 14});
    SetPile({3, 5, 7});
    EXPECT_EQ(Play(9), 0);
    EXPECT_EQ(gPlayerState.cardGauge, 2.5);
    EXPECT_EQ(HandNow(), (Hand{9, 5, 0, 0, 0}));
    EXPECT_EQ(PileNow(), (std::vector<int>{7, 14, 3}));
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PLAYER);
}

// ---------------------------------------------------------------------------
// The stone pillar
// ---------------------------------------------------------------------------
TEST_F(CardEffects, ThePillarFallsOntoThePlayerAndStandsWithTheSkillDurability) {
    // From -300 in steps of 15 it passes 314 - 16 on the 40th step, which
    // is not drawn.
    gPlayerState.y = 314;
    gSkillCardValues[5] = 15;
    const int start = game_.Frame();
    EXPECT_EQ(Play(6), 0);
    // After 39 steps the pillar is at -300 + 585 = 285, still short of 298; the 40th brings it to
    // 300 and ends the fall, so 39 frames pass.
    EXPECT_EQ(game_.Frame() - start, 39);
    EXPECT_EQ(gPillarUp, 1);
    EXPECT_EQ(gPillarDurability, 15);
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY);
    // The gauge no longer rises.
    SetPile({4});
    // The pile needs a card here, because an empty one would hold the gauge at 1 even without the
    // pillar.
    AddCardGauge();
    EXPECT_EQ(gPlayerState.cardGauge, 1);
}

TEST_F(CardEffects, OnlyTheIdsOfTheTableHaveAnEffect) {
    // An empty hand slot holds 0, and 22 to 25 can be owned without having an effect. All of these
    // must give a null pointer, which callers have to check before calling.
    for (int id : {0, 22, 23, 24, 25, 26, -1}) EXPECT_EQ(CardEffectFor(id), nullptr) << id;
    for (int id = 1; id <= 21; ++id) EXPECT_NE(CardEffectFor(id), nullptr) << id;
    // The three stance cards share one effect.
    EXPECT_EQ(CardEffectFor(2), CardEffectFor(18));
    // One function for all three means the stance and its price depend on the card in use, not on
    // which function was looked up.
    EXPECT_EQ(CardEffectFor(4), CardEffectFor(18));
}

}  // namespace
