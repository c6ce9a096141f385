// Command D: what each card needs before it is played, the cards its gauge
// cost takes from the hand, the ids that have no effect, and the cards and
// gauge given back when the player backs out inside the effect.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "battle_actions/player_commands.h"
#include "harness/battle_fixture.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

using Hand = std::vector<int>;   // slots 1..5

Hand HandNow() {
    Hand hand;
    for (int slot = 1; slot <= 5; ++slot) hand.push_back(gPlayerState.hand[slot]);
    return hand;
}

void SetHand(const Hand& hand) {
    for (int slot = 1; slot <= 5; ++slot)
        gPlayerState.hand[slot] = static_cast<uint8_t>(slot <= static_cast<int>(hand.size()) ? hand[slot - 1] : 0);
}

std::vector<int> PileNow() { return {gPlayerState.drawPile.begin(), gPlayerState.drawPile.end()}; }

class CardCommand : public BattleTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        PlaceEnemy(0, 0, 400, 330, 20);
        gPartnerActsFirst = 1;
    }

    // The command from the player's menu; the frames it took.
    int Command(const Hand& hand, double gauge, double spirit, const std::vector<int>& pile = {}) {
        PlayerState& p = gPlayerState;
        SetHand(hand);
        p.cardGauge = gauge;
        p.spiritPower = spirit;
        p.drawPile.assign(pile.begin(), pile.end());
        p.counterStance = 0;
        gBattlePhase = BATTLE_PHASE_PLAYER;
        const int start = game_.Frame();
        RunCardCommand();
        return game_.Frame() - start;
    }
};

// The name of a card that shows it slides in for this many frames.
constexpr int NAME_FRAMES = 50;

TEST_F(CardCommand, ACardNeedsItsGaugeCostAndTheSpiritCardsAsMuchSpirit) {
    struct Case {
        const char* what;
        Hand hand;
        double gauge, spirit;
        bool gaugeCardUsed;
        int frames;        // 0: refused before anything is shown
        Hand handAfter;
        double gaugeAfter;
    } cases[] = {
        {"17 costs 2 spirit as well: 1.5 is short", {17, 3, 4}, 2.5, 1.5, false, 0, {17, 3, 4, 0, 0}, 2.5},
        {"18 costs 3 gauge: 2.75 is short", {18, 3}, 2.75, 5, false, 0, {18, 3, 0, 0, 0}, 2.75},
        {"18 costs 3 spirit: 2.75 is short", {18, 3, 4, 5}, 4.5, 2.75, false, 0, {18, 3, 4, 5, 0}, 4.5},
        {"21 costs 5: a gauge of 4.75 is short", {21, 1, 2, 3}, 4.75, 9, false, 0, {21, 1, 2, 3, 0}, 4.75},
        {"an action card needs a point of spirit", {3}, 1, 0.75, false, 0, {3, 0, 0, 0, 0}, 1},
        {"13 a second time in a turn", {13, 3}, 2, 9, true, 0, {13, 3, 0, 0, 0}, 2},
        {"18 takes itself and the two cards after it", {18, 3, 4, 5}, 4.5, 3, false, NAME_FRAMES,
         {5, 0, 0, 0, 0}, 1.5},
        {"18 with exactly three cards and a quarter", {18, 3, 4}, 3.25, 3, false, NAME_FRAMES, {0, 0, 0, 0, 0}, 0.25},
        {"11 needs no spirit and takes one card", {11, 4}, 2.75, 0, false, NAME_FRAMES, {4, 0, 0, 0, 0}, 1.75},
        {"13 once in a turn", {13, 3}, 2, 0, false, NAME_FRAMES, {3, 0, 0, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gGaugeCardUsed = c.gaugeCardUsed;
        EXPECT_EQ(Command(c.hand, c.gauge, c.spirit), c.frames);
        EXPECT_EQ(HandNow(), c.handAfter);
        EXPECT_EQ(gPlayerState.cardGauge, c.gaugeAfter);
        if (c.frames == 0) {
            EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PLAYER);
        }
    }
}

TEST_F(CardCommand, ThePlayedCardIsTheOneInUseAndItsEffectDecidesTheTurn) {
    EXPECT_EQ(Command({18, 3, 4}, 3, 3), NAME_FRAMES);
    EXPECT_EQ(gPlayerState.cardInUse, 18);
    EXPECT_EQ(gPlayerState.counterStance, 4);
    EXPECT_EQ(gPlayerState.spiritPower, 0);
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY);
    // A card that lets the player act again leaves the phase with him.
    Command({11}, 1, 0);
    EXPECT_EQ(gPlayerState.cardInUse, 11);
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PLAYER);
}

TEST_F(CardCommand, TheRedrawIsPlayedWithoutTheCommandTakingACard) {
    // The whole hand, the redraw among it, goes back and two cards of the
    // three come out again: nothing is lost or taken.
    EXPECT_EQ(Command({9, 14}, 2.5, 0, {5}), NAME_FRAMES);
    EXPECT_EQ(gPlayerState.cardGauge, 2.5);
    EXPECT_EQ(HandNow()[2], 0);
    std::vector<int> cards = {HandNow()[0], HandNow()[1], PileNow().at(0)};
    std::sort(cards.begin(), cards.end());
    EXPECT_EQ(cards, (std::vector<int>{5, 9, 14}));
    EXPECT_EQ(PileNow().size(), 1u);
}

// Holds a mended fault: a card id without an effect would call nothing; it
// is refused like a card the player cannot afford.
TEST_F(CardCommand, IdsWithoutAnEffectAreRefusedAndPayNothing) {
    for (int id = 22; id <= 25; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(Command({id, 3, 4, 5, 6}, 5, 9), 0);
        EXPECT_EQ(HandNow(), (Hand{id, 3, 4, 5, 6}));
        EXPECT_EQ(gPlayerState.cardGauge, 5);
        EXPECT_EQ(gPlayerState.spiritPower, 9);
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PLAYER);
    }
}

TEST_F(CardCommand, BackingOutOfTheTargetGivesTheCardsAndTheGaugeBackExactly) {
    // Every card with a target choice backs out on B.
    struct Case {
        const char* what;
        Hand hand;
        double gauge, spirit;
    } cases[] = {
        {"a card of one", {12, 7, 8}, 3.75, 0},
        {"a card of two, the card behind it too", {17, 7, 8}, 3.5, 2},
        {"a card of three", {19, 7, 8, 10}, 4.25, 3},
        {"a card of five: the whole hand", {21, 7, 8, 10, 11}, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint32_t> pad(static_cast<size_t>(game_.Frame() + 400), 0);
        for (size_t f = static_cast<size_t>(game_.Frame()); f < pad.size(); f += 2) pad[f] = BUTTON_B;
        game_.ScriptPad(pad);
        Command(c.hand, c.gauge, c.spirit);
        Hand whole = c.hand;
        whole.resize(5, 0);
        EXPECT_EQ(HandNow(), whole);
        EXPECT_EQ(gPlayerState.cardGauge, c.gauge);
        EXPECT_EQ(gPlayerState.spiritPower, c.spirit);
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PLAYER);
        game_.ScriptPad({});
    }
}

}  // namespace
