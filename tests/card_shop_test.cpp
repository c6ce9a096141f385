// The card shop: its stock for the story so far and the cards owned, its
// prices, and buying through its pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "exploration/exploration.h"
#include "harness/counter_fixture.h"
#include "harness/road_pilot.h"
#include "menus/card_shop.h"
#include "menus/menus.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

TEST(CardShopStock, GrowsWithTheStoryAndTheCardsFound) {
    const struct Case {
        const char* name;
        // Rows stand on both sides of a step in the story: 7 and 8, 15 and 16, 21 and 22. A limit
        // moved by one fails at least one of them.
        int story;
        std::vector<int> owned;
        // The order counts, because it decides the rows the cursor moves over. The story's cards
        // keep the order they were added in, not that of their ids; found cards 1 to 6 go before
        // them and 17 to 21 after.
        std::vector<int> stock;
    } cases[] = {
        {"a new game", 0, {}, {}},
        {"the first partner", 1, {}, {7, 8}},
        {"the village", 3, {}, {7, 8}},
        {"just before Brisa", 7, {}, {7, 8}},
        {"Brisa beaten", 8, {}, {7, 8, 10, 11, 14}},
        {"just before Wenna", 15, {}, {7, 8, 10, 11, 14}},
        {"Wenna beaten", 16, {}, {7, 8, 10, 11, 14, 12}},
        {"just before Olmo", 21, {}, {7, 8, 10, 11, 14, 12}},
        {"Olmo beaten", 22, {}, {7, 8, 10, 11, 14, 12, 13, 9}},
        {"the end of the story", 28, {}, {7, 8, 10, 11, 14, 12, 13, 9}},
        {"found cards go first and last", 8, {3, 18}, {3, 7, 8, 10, 11, 14, 18}},
        {"found cards alone before the story", 0, {6, 1, 21, 17}, {1, 6, 17, 21}},
        {"owning a story card lists it once", 3, {7, 8}, {7, 8}},
        {"cards never sold stay off the list", 3, {15, 16}, {7, 8}},
        {"cards without a price are not restocked", 3, {22, 23, 24, 25}, {7, 8}},
        {"everything", 28, {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                            14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25},
         {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 14, 12, 13, 9, 17, 18, 19, 20, 21}},
    };
    for (const Case& c : cases) {
        PlayerState p;
        // Card ids start at 1 and the array at 0, so card 7 is at index 6. Two copies of each also
        // show that a card is listed once, however many are owned.
        for (int card : c.owned) p.ownedCards[card - 1] = 2;
        EXPECT_EQ(CardShopStock(p, c.story), c.stock) << c.name;
    }
}

TEST(CardShopPrices, EveryCardOnSaleHasItsPriceAndLabel) {
    // Cards 15 and 16 have a price here although the stock never lists them, so having a price
    // does not put a card on sale.
    const struct Price {
        int card, price;
        const char* label;
    } prices[] = {
        {1, 4000, "￥4000"},   {2, 4000, "￥4000"},   {3, 4000, "￥4000"},   {4, 4000, "￥4000"},
        {5, 4000, "￥4000"},   {6, 4000, "￥4000"},   {7, 2000, "￥2000"},   {8, 4000, "￥4000"},
        {9, 3000, "￥3000"},   {10, 5000, "￥5000"},  {11, 3000, "￥3000"},  {12, 6000, "￥6000"},
        {13, 12000, "￥12000"}, {14, 4000, "￥4000"},  {15, 10000, "￥10000"}, {16, 3000, "￥3000"},
        {17, 16000, "￥16000"}, {18, 25000, "￥25000"}, {19, 25000, "￥25000"}, {20, 36000, "￥36000"},
        {21, 50000, "￥50000"},
    };
    for (const Price& p : prices) {
        EXPECT_EQ(CardPrice(p.card), p.price) << p.card;
        EXPECT_EQ(CardPriceLabel(p.card), p.label) << p.card;
        // Card 20 is the one label in the table that starts further right, at 405.
        EXPECT_EQ(CardPriceLabelX(p.card), p.card == 20 ? 405 : 390) << p.card;
    }
    // A price of 0 marks a card that cannot be bought. Ids outside the table must give this answer
    // as well, not read past its ends.
    for (int card : {0, 22, 23, 24, 25, 26, -1}) {
        EXPECT_EQ(CardPrice(card), 0) << card;
        EXPECT_EQ(CardPriceLabel(card), "") << card;
    }
}

TEST(CardShopPurchase, PaysOnlyWhatThePlayerHas) {
    const struct Case {
        const char* name;
        int card, coins, owned;
        CardPurchase result;
        // At INT_MAX the price is still taken, 2000 coins down to 0, but the count stays put,
        // since one more would overflow an int. A refused purchase changes neither number.
        int coinsAfter, ownedAfter;
    } cases[] = {
        {"exactly the price", 13, 12000, 0, CardPurchase::BOUGHT, 0, 1},
        {"more than the price", 7, 2500, 3, CardPurchase::BOUGHT, 500, 4},
        {"one coin short", 13, 11999, 0, CardPurchase::TOO_LITTLE_MONEY, 11999, 0},
        {"in debt", 7, -5, 0, CardPurchase::TOO_LITTLE_MONEY, -5, 0},
        {"a card without a price", 22, 100000, 1, CardPurchase::NOT_SOLD, 100000, 1},
        {"the owned count stops at its limit", 7, 2000, INT_MAX, CardPurchase::BOUGHT, 0, INT_MAX},
    };
    // A reference to the global player, which is the one BuyCard works on: it is given only a card
    // id. Assigning to p therefore resets the state under test.
    PlayerState& p = gPlayerState;
    for (const Case& c : cases) {
        p = PlayerState();
        p.coins = c.coins;
        p.ownedCards[c.card - 1] = c.owned;
        EXPECT_EQ(BuyCard(c.card), c.result) << c.name;
        EXPECT_EQ(p.coins, c.coinsAfter) << c.name;
        EXPECT_EQ(p.ownedCards[c.card - 1], c.ownedAfter) << c.name;
    }
    // These are plain tests with no fixture to tidy up, so the global player is put back to its
    // default for whatever runs next.
    p = PlayerState();
}

// ---------------------------------------------------------------------------
// The pages
// ---------------------------------------------------------------------------
class CardShop : public CounterTest {};

TEST_F(CardShop, BuysTheCardUnderTheCursorWhenTheMoneyIsThere) {
    // At story 22 with cards 1, 2, 17 and 18 found the list holds twelve
    // cards: 1, 2, 7, 8, 10, 11, 14, 12, 13, 9, 17, 18.
    const struct Case {
        const char* name;
        int coins;
        // The first A leaves the opening page for the list, where DOWN and UP move. Two more lead
        // from the card to the yes or no choice, which starts on yes; the fourth A answers it. Ten
        // DOWN presses from the first row reach the eleventh, card 17, and twelve wrap round the
        // twelve rows to the first.
        std::vector<uint32_t> keys;   // from the opening page on
        int card;                     // the card whose count changes, or the one looked at
        int coinsAfter, ownedAfter;
    } cases[] = {
        {"the first card", 4000, {A, A, A, A, A}, 1, 0, 2},
        {"down once", 5000, {A, DOWN, A, A, A, A}, 2, 1000, 2},
        {"the eleventh card scrolls into view", 16000, Keys({{A}, Times(DOWN, 10), {A, A, A, A}}), 17, 0, 2},
        {"up from the first is the last", 25000, {A, UP, A, A, A, A}, 18, 0, 2},
        {"down from the last is the first again", 4000, Keys({{A}, Times(DOWN, 12), {A, A, A, A}}), 1, 0, 2},
        {"B on the choice does nothing", 4000, {A, A, A, B, A, A}, 1, 0, 2},
        {"no", 100000, {A, A, A, DOWN, A}, 1, 100000, 1},
        {"too little money", 3999, {A, A, A, A, A}, 1, 3999, 1},
        {"B on the list leaves", 100000, {A, B}, 1, 100000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerState& p = gPlayerState;
        gWorld.storyProgress = 22;
        // Comes before the four cards are given, so that these are the only ones owned and the
        // list has the twelve rows the keys count on.
        EmptyPlayerCollections(p);
        for (int card : {1, 2, 17, 18}) p.ownedCards[card - 1] = 1;
        p.coins = c.coins;
        const int handles = CountLiveHandles();
        Run(BuyCards, Presses(c.keys));
        EXPECT_EQ(p.coins, c.coinsAfter);
        // Goes through every id, so a purchase that credits the wrong card is caught even when the
        // coins come out right.
        for (int card = 1; card <= CARD_ID_COUNT; ++card) {
            const int before = card == 1 || card == 2 || card == 17 || card == 18 ? 1 : 0;
            EXPECT_EQ(p.ownedCards[card - 1], card == c.card ? c.ownedAfter : before) << "card " << card;
        }
        EXPECT_EQ(CountLiveHandles(), handles) << "every picture is released";
    }
}

// The road's card purchase: the keys the road pilot works out from the
// list as it stands buy the one card at the keeper's and leave the
// counter, wherever the list shows it.
TEST_F(CardShop, TheRoadsKeysBuyTheCardOnTheRowTheListShowsAndLeave) {
    const struct Case {
        const char* name;
        // Card 12 sits on a different row in each of its cases: sixth at story 16, ninth with
        // three found cards before it, and seventh at story 22 with one, where 13 and 9 follow it.
        int story;
        std::vector<int> owned;
        int card;
    } cases[] = {
        {"the armour break once Wenna is beaten", 16, {}, 12},
        {"found cards before it push it down the list", 16, {1, 3, 5}, 12},
        {"a later story's cards after it leave its row", 22, {3}, 12},
        {"the first row", 16, {3}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerState& p = gPlayerState;
        gWorld.storyProgress = static_cast<int16_t>(c.story);
        EmptyPlayerCollections(p);
        for (int card : c.owned) p.ownedCards[card - 1] = 1;
        // Enough for either card bought here, 6000 for card 12 and 4000 for card 3, so no case
        // ends in a refusal for lack of money.
        p.coins = 10000;
        const int price = CardPrice(c.card);
        // The keys are worked out from the list as it stands, so the story and the owned cards
        // must be set by now. They go through the whole visit to the shop, not just the buying
        // pages.
        Run(VisitShop, Presses(RoadPilot::CardCounterKeys(c.card)));
        EXPECT_EQ(p.coins, 10000 - price);
        for (int card = 1; card <= CARD_ID_COUNT; ++card) {
            const int before = std::count(c.owned.begin(), c.owned.end(), card) > 0 ? 1 : 0;
            // A card already found goes from 1 to 2, as card 3 does in the last case; the one
            // bought for the first time goes from 0 to 1.
            EXPECT_EQ(p.ownedCards[card - 1], before + (card == c.card ? 1 : 0)) << "card " << card;
        }
    }
}

}  // namespace
