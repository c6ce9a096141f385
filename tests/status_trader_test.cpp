// The doctor's status trade: the rules on the player's figures (with the
// max-HP badge worn, BP that no longer holds the badges, decks longer than
// the new size), and one visit to her laboratory played with the pad.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "events/story_progress.h"
#include "field/game_world.h"
#include "harness/place_fixture.h"
#include "menus/badges_and_deck.h"
#include "menus/menus.h"
#include "menus/status_trader.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// Tests the trade at two levels that share gPlayerState and gWorld. The rule tests set the
// player's figures and call ApplyStatusTrade, TradeStatLine, LowerOptions and StepTraderSparkles
// directly, with no input. The visit tests queue pad frames in script_ with PressFromNow, and Play
// then runs VisitStatusTrader against them, with the window set to close soon after the script
// ends. A visit is judged by the figures it leaves, the live handles and, where it should end by
// itself, the frame it ended on.
constexpr uint32_t A = BUTTON_A, B = BUTTON_B, UP = PAD_UP, DOWN = PAD_DOWN;

// The rules alone: the player's figures, no room around him.
class StatusTradeRules : public FieldTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FieldTest::SetUp());
        PlayerState& p = gPlayerState;
        p.maxHp = p.hp = 10;
        p.bpMax = 6;
        p.deckMax = 6;
        p.hammerPower = 1;
        // Exactly the price, so one trade can be paid for and leaves 0 coins.
        p.coins = STATUS_TRADE_PRICE;
    }

    // A badge of `bp` BP, owned and put on.
    static void WearBadge(int id, int bp) {
        BadgeRecord badge;
        badge.id = id;
        badge.bp = bp;
        gPlayerState.badges.push_back(badge);
        // PutOnBadge applies the badge's effect and counts its BP, which setting a flag would not.
        // A failed ASSERT only leaves this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(PutOnBadge(static_cast<int>(gPlayerState.badges.size()) - 1));
    }

    // Writes the card list, the count per card and the deck size together, because the deck test
    // compares all three. Every card is number 1, so the count at [1] equals the number of cards.
    static void FillDeck(int deck, int cards) {
        PlayerState& p = gPlayerState;
        for (int k = 0; k < cards; ++k) {
            p.decks[deck].push_back(1);
            ++p.deckCardCounts[deck][1];
        }
        p.deckSizes[deck] = static_cast<uint8_t>(cards);
    }
};

// The doctor in her laboratory of the generated game.
class StatusTrader : public PlaceTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PlaceTest::SetUp());
        Load(3, 15);
        ASSERT_FALSE(gWorld.npcs.empty()) << "the doctor stands in her laboratory";
        gWorld.storyProgress = STORY_WENNA_BEATEN;
        // The figures are set after Load, so they hold whatever the loading left in the player's
        // state.
        PlayerState& p = gPlayerState;
        p.maxHp = p.hp = 10;
        p.bpMax = 6;
        p.deckMax = 6;
        p.coins = STATUS_TRADE_PRICE;
    }

    // Each key pressed on a frame of its own, with a frame of nothing
    // before it, so that every page and window sees it once.
    void PressFromNow(const std::vector<uint32_t>& keys, int idleAfter = 0) {
        // Two presses of A become nothing, A, nothing, A. Without the empty frames they would be
        // one long hold and count as a single press.
        for (uint32_t key : keys) {
            script_.push_back(0);
            script_.push_back(key);
        }
        script_.insert(script_.end(), static_cast<size_t>(idleAfter), 0u);
    }
    void Play() {
        ScriptFromNow(script_);
        // A visit still waiting for input 20 frames after the script is cut off by the closed
        // window instead of hanging the test. PressFromNow appends, so a test that plays more than
        // once has to clear script_ between visits.
        game_.CloseAtFrame(game_.Frame() + static_cast<int>(script_.size()) + 20);
        VisitStatusTrader();
    }
    std::vector<uint32_t> script_;
};

TEST_F(StatusTradeRules, TheTradeRaisesOneStatAndLowersAnotherThatStaysAboveZero) {
    struct Case {
        const char* name;
        TradeStat raise, lower;
        int maxHp, hp, bp, deck, coins;
        bool hpBadgeWorn;
        bool made;
        int endMaxHp, endHp, endBp, endDeck, endCoins;
    };
    // One trade moves max HP by 5, BP by 3 or deck size by 2, and the lowered stat must keep at
    // least 1: max HP 6 pays and ends at 1, while 5 would end at 0 and is refused. Raising max HP
    // raises HP as well, 7 to 12; lowering it only cuts HP that stands above the new maximum, 8 to
    // 5.
    const Case cases[] = {
        {"BP for HP: HP cut to the new maximum", TRADE_BP, TRADE_MAX_HP, 10, 8, 6, 6, 29800, false, true, 5, 5, 9, 6,
         0},
        {"HP up by 5 both ways", TRADE_MAX_HP, TRADE_DECK_SIZE, 10, 7, 6, 6, 30000, false, true, 15, 12, 6, 4, 200},
        {"max HP 6 may still pay", TRADE_DECK_SIZE, TRADE_MAX_HP, 6, 3, 6, 6, 29800, false, true, 1, 1, 6, 8, 0},
        {"max HP 5 may not", TRADE_BP, TRADE_MAX_HP, 5, 2, 6, 6, 29800, false, false, 5, 2, 6, 6, 29800},
        {"BP 3 may not", TRADE_MAX_HP, TRADE_BP, 10, 10, 3, 6, 29800, false, false, 10, 10, 3, 6, 29800},
        {"deck size 2 may not", TRADE_MAX_HP, TRADE_DECK_SIZE, 10, 10, 6, 2, 29800, false, false, 10, 10, 6, 2, 29800},
        {"a coin short", TRADE_BP, TRADE_DECK_SIZE, 10, 10, 6, 6, 29799, false, false, 10, 10, 6, 6, 29799},
        {"the same stat both ways", TRADE_BP, TRADE_BP, 10, 10, 6, 6, 29800, false, false, 10, 10, 6, 6, 29800},
        // The badge's +5 is no HP of the player's own: 10 with the badge on
        // is 5 without it.
        {"HP badge on, 5 of his own", TRADE_BP, TRADE_MAX_HP, 5, 5, 6, 6, 29800, true, false, 10, 5, 6, 6, 29800},
        {"HP badge on, 6 of his own", TRADE_BP, TRADE_MAX_HP, 6, 6, 6, 6, 29800, true, true, 6, 6, 9, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerState& p = gPlayerState;
        // The list is emptied without TakeOffBadge, so the used BP has to be reset by hand; the
        // badge's HP goes when maxHp is written below.
        p.badges.clear();
        p.bpUsed = 0;
        p.maxHp = c.maxHp;
        p.hp = c.hp;
        p.bpMax = c.bp;
        p.deckMax = c.deck;
        p.coins = c.coins;
        // Worn only after the figures are set, because putting it on adds 5 to maxHp: the table's
        // 5 becomes 10 while HP stays 5.
        if (c.hpBadgeWorn) {
            ASSERT_NO_FATAL_FAILURE(WearBadge(4, 1));
        }
        // A refused trade must change nothing, so all five figures are compared whether or not it
        // was made.
        EXPECT_EQ(ApplyStatusTrade(c.raise, c.lower), c.made);
        EXPECT_EQ(p.maxHp, c.endMaxHp);
        EXPECT_EQ(p.hp, c.endHp);
        EXPECT_EQ(p.bpMax, c.endBp);
        EXPECT_EQ(p.deckMax, c.endDeck);
        EXPECT_EQ(p.coins, c.endCoins);
        if (c.hpBadgeWorn && c.made) {
            // Taking the badge off afterwards still leaves a player who stands.
            ASSERT_TRUE(TakeOffBadge(0));
            // The trade left 6 = 11 - 5 with the badge on; without its 5 the maximum is 1, and HP
            // is cut from 6 to 1 with it.
            EXPECT_EQ(p.maxHp, 1);
            EXPECT_EQ(p.hp, 1);
        }
    }
}

TEST_F(StatusTradeRules, LowerBpTakesEveryBadgeOffOnlyWhenTheyNoLongerFit) {
    // The total BP worn: the first badge takes 2 and the second the rest. After the trade BP is 6
    // - 3 = 3, so 5 no longer fits and 3 fits exactly.
    for (int worn : {5, 3}) {
        SCOPED_TRACE(worn);
        PlayerState& p = gPlayerState;
        p.badges.clear();
        p.bpUsed = 0;
        p.maxHp = p.hp = 10;
        p.bpMax = 6;
        p.coins = STATUS_TRADE_PRICE;
        ASSERT_NO_FATAL_FAILURE(WearBadge(4, 2));      // max HP 15
        ASSERT_NO_FATAL_FAILURE(WearBadge(10, worn - 2));
        ASSERT_EQ(p.maxHp, 15);
        // Read with both badges on, so the check below sees the second badge's 1 disappear when it
        // comes off.
        const int hammer = p.hammerPower;
        ASSERT_TRUE(ApplyStatusTrade(TRADE_MAX_HP, TRADE_BP));
        EXPECT_EQ(p.bpMax, 3);
        if (worn == 5) {
            EXPECT_EQ(p.bpUsed, 0);
            // The badges come off but stay in the list, still owned.
            EXPECT_FALSE(p.badges[0].equipped);
            EXPECT_FALSE(p.badges[1].equipped);
            EXPECT_EQ(p.maxHp, 15) << "+5 bought, the badge's +5 gone";
            EXPECT_EQ(p.hammerPower, hammer - 1);
        } else {
            EXPECT_EQ(p.bpUsed, 3);
            EXPECT_TRUE(p.badges[0].equipped && p.badges[1].equipped);
            // Nothing came off: 10 of his own, 5 from the badge and 5 bought.
            EXPECT_EQ(p.maxHp, 20);
            EXPECT_EQ(p.hammerPower, hammer);
        }
    }
}

TEST_F(StatusTradeRules, ALowerDeckSizeEmptiesOnlyTheDecksItNoLongerHolds) {
    // The new size is 6 - 2 = 4. Decks of 6 and 5 cards are emptied outright, not trimmed to 4;
    // the deck of exactly 4 stays.
    const int cards[DECK_COUNT] = {6, 5, 4, 0};
    for (int d = 0; d < DECK_COUNT; ++d) FillDeck(d, cards[d]);
    ASSERT_TRUE(ApplyStatusTrade(TRADE_BP, TRADE_DECK_SIZE));
    const PlayerState& p = gPlayerState;
    EXPECT_EQ(p.deckMax, 4);
    const int left[DECK_COUNT] = {0, 0, 4, 0};
    for (int d = 0; d < DECK_COUNT; ++d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(static_cast<int>(p.decks[d].size()), left[d]);
        EXPECT_EQ(p.deckCardCounts[d][1], left[d]);
        EXPECT_EQ(p.deckSizes[d], left[d]);
    }
}

TEST_F(StatusTradeRules, TheWindowShowsEachStatWithItsValueAfterTheTrade) {
    const PlayerState& p = gPlayerState;
    // The last argument picks the direction: true shows the value raised, false lowered. Numbers
    // below 10 are padded to two places.
    EXPECT_EQ(TradeStatLine(p, TRADE_MAX_HP, true), "HP           10 → 15");
    EXPECT_EQ(TradeStatLine(p, TRADE_BP, true), "BP            6 →  9");
    EXPECT_EQ(TradeStatLine(p, TRADE_DECK_SIZE, true), "デッキ枚数  6 →  8");
    // Raising the deck size offers HP and BP, each shown lowered.
    const std::array<TradeStat, 2> options = LowerOptions(TRADE_DECK_SIZE);
    EXPECT_EQ(TradeStatLine(p, options[0], false), "HP           10 →  5");
    EXPECT_EQ(TradeStatLine(p, options[1], false), "BP            6 →  3");
    // The options are the two stats not being raised, in the fixed order max HP, BP, deck size.
    // The scripted visits count their DOWN presses on that order.
    EXPECT_EQ(LowerOptions(TRADE_MAX_HP), (std::array<TradeStat, 2>{TRADE_BP, TRADE_DECK_SIZE}));
    EXPECT_EQ(LowerOptions(TRADE_BP), (std::array<TradeStat, 2>{TRADE_MAX_HP, TRADE_DECK_SIZE}));
}

// Raise the deck size; try to pay with BP 3 (refused, the window stays),
// pay with HP instead; the last question starts on yes for the first
// option.  Exactly the fee leaves no coins.
TEST_F(StatusTrader, AVisitTradesWithThePad) {
    PlayerState& p = gPlayerState;
    // Paying with BP would leave 3 - 3 = 0, which is what makes the first choice in the lower
    // window a refusal.
    p.bpMax = 3;
    p.x += 0.75;
    // Two A's reach the offer, the third accepts it and the fourth passes a page. DOWN twice and A
    // picks the deck size, and another A leads to the lower window. There DOWN and A try BP and
    // are refused, then UP and A take max HP. The 130 empty frames let time pass before the last
    // A.
    PressFromNow({A, A, A, A, DOWN, DOWN, A, A, DOWN, A, UP, A, A, A, A}, 130);
    PressFromNow({A});
    const int handles = CountLiveHandles();
    Play();
    StopSoundFile();   // the treatment's sound stays in the one-shot slot
    EXPECT_EQ(CountLiveHandles(), handles) << "every picture released";
    EXPECT_EQ(p.deckMax, 8);
    EXPECT_EQ(p.maxHp, 5);
    EXPECT_EQ(p.hp, 5);
    // Still 3: the refused choice took nothing.
    EXPECT_EQ(p.bpMax, 3);
    EXPECT_EQ(p.coins, 0);
    EXPECT_EQ(p.vx, 0);
}

TEST_F(StatusTrader, LeavingAtAnyQuestionCostsNothing) {
    struct Case {
        const char* name;
        int16_t story;
        int coins;
        std::vector<uint32_t> keys;
    };
    const Case cases[] = {
        {"before the princess is beaten", STORY_REMEDY_PEACH_RECEIVED, 29800, {}},
        {"no to the offer", STORY_WENNA_BEATEN, 29800, {A, A, DOWN, A}},
        {"B at the offer", STORY_WENNA_BEATEN, 29800, {A, A, B}},
        {"too little money", STORY_WENNA_BEATEN, 29799, {A, A, A, A}},
        {"B at the raise", STORY_WENNA_BEATEN, 29800, {A, A, A, A, B}},
        {"B at the lower", STORY_WENNA_BEATEN, 29800, {A, A, A, A, A, A, B}},
        // The second option taken: the last question starts on no.
        {"the second option, then A", STORY_WENNA_BEATEN, 29800, {A, A, A, A, A, A, DOWN, A, A, A}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerState& p = gPlayerState;
        p.maxHp = p.hp = 10;
        p.bpMax = 6;
        p.deckMax = 6;
        p.coins = c.coins;
        // Set moving on purpose, so that the 0 checked below shows the visit stopped him, even in
        // the case where the talk shows nothing.
        p.vx = 2;
        gWorld.storyProgress = c.story;
        // Otherwise the keys of the case before would be played first.
        script_.clear();
        PressFromNow(c.keys, 2);
        const int start = game_.Frame();
        const int handles = CountLiveHandles();
        Play();
        EXPECT_EQ(CountLiveHandles(), handles) << "the cursor released on the way out";
        EXPECT_EQ(p.vx, 0);
        EXPECT_EQ(p.maxHp, 10);
        EXPECT_EQ(p.bpMax, 6);
        EXPECT_EQ(p.deckMax, 6);
        EXPECT_EQ(p.coins, c.coins);
        if (c.keys.empty()) {
            // Not one frame may pass: too early in the story, the call returns at once.
            EXPECT_EQ(game_.Frame(), start) << "the talk shows nothing";
        } else {
            // Play closes the window on exactly this frame, so an earlier end means the visit
            // returned on its own and was not cut off.
            EXPECT_LT(game_.Frame(), start + static_cast<int>(script_.size()) + 20) << "the visit ended by itself";
        }
    }
}

TEST_F(StatusTradeRules, SparklesFallFromAboveTheHeadAndGoOutBelowTheBody) {
    PlayerState& p = gPlayerState;
    p.x = 300;
    p.y = 200;
    // Sparkles are kept in screen coordinates, the stage position less the camera: x starts within
    // 28 of 300 - 100 = 200.
    gWorld.cameraX = 100;
    gWorld.cameraY = 50;
    std::vector<TraderSparkle> sparkles;
    for (int f = 0; f < TRADER_EFFECT_FRAMES; ++f) {
        StepTraderSparkles(sparkles, f);
        if (f == 0) {
            ASSERT_EQ(sparkles.size(), 1u);
            EXPECT_GE(sparkles[0].x, 300 - 28 - 100);
            EXPECT_LE(sparkles[0].x, 300 + 28 - 100);
            // A new sparkle already moves in the step that creates it, hence the 3 on top of 200 -
            // 55 - 50 = 95.
            EXPECT_EQ(sparkles[0].y, 200 - 55 - 50 + 3);
        }
        // Down 3 px a frame from stage y 145: at 253 after 36 moves, past
        // the player's 255 after 37.
        if (f == 35) {
            EXPECT_GT(sparkles[0].x, 0);
        }
        if (f == 36) {
            // A sparkle that has gone out is parked at x -100 and keeps its place in the list, so
            // index 0 is still the first one.
            EXPECT_EQ(sparkles[0].x, -100);
        }
    }
    EXPECT_EQ(sparkles.size(), 15u);
}

}  // namespace
