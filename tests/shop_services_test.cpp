// The shop's item services on the generated game, in the shop: prices that
// rise with the buy counts and survive a save, buying into a full bag,
// selling and depositing out of a full bag, and the storage's scrolling
// list.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "field/game_world.h"
#include "field/master_lists.h"
#include "harness/shop_fixture.h"
#include "menus/menus.h"
#include "menus/service_screen.h"
#include "menus/shop_services.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/save_file.h"
#include "shell/sound_bank.h"

namespace {

constexpr uint32_t A = BUTTON_A, B = BUTTON_B, UP = PAD_UP, DOWN = PAD_DOWN;

TEST(ShopPrices, RiseWithEveryPurchaseUpToTheLastCount) {
    const int counts[] = {0, 1, 127, 128, 255};
    const struct Row {
        int id;
        int prices[5];
    } rows[] = {
        {1, {500, 600, 13200, 13300, 26000}},
        {2, {2000, 2500, 65500, 66000, 129500}},
        {5, {500, 600, 13200, 13300, 26000}},
        {6, {2500, 3500, 129500, 130500, 257500}},
        {7, {500, 600, 13200, 13300, 26000}},
    };
    for (const Row& row : rows)
        for (int k = 0; k < 5; ++k) {
            gWorld = GameWorld();
            gWorld.itemBuyCount[row.id] = static_cast<uint8_t>(counts[k]);
            gWorld.itemBuyCount[row.id == 1 ? 2 : 1] = 200;   // another item's count does not count
            EXPECT_EQ(ShopItemPrice(row.id), row.prices[k]) << "item " << row.id << " bought " << counts[k];
        }
    for (int id : {0, 3, 4, 8, 10, -1}) EXPECT_EQ(ShopItemPrice(id), 0) << "item " << id << " is not sold";
    EXPECT_EQ(std::vector<int>(ShopItemStock().begin(), ShopItemStock().end()), (std::vector<int>{1, 2, 5, 6, 7}));

    const struct {
        int id, pays;
        const char* label;
    } sales[] = {{1, 250, "￥250"},   {2, 1000, "￥1000"}, {3, 7500, "￥7500"}, {4, 800, "￥800"},
                 {5, 250, "￥250"},   {6, 1250, "￥1250"}, {7, 250, "￥250"},   {8, 0, ""}};
    for (const auto& s : sales) {
        EXPECT_EQ(SellPriceOf(s.id).pays, s.pays) << "item " << s.id;
        EXPECT_STREQ(SellPriceOf(s.id).label, s.label) << "item " << s.id;
    }
    gWorld = GameWorld();
}

class ShopServices : public ShopTest {
protected:
    static std::vector<int> Ids(const std::vector<ItemRecord>& items) {
        std::vector<int> ids;
        for (const ItemRecord& i : items) ids.push_back(i.id);
        return ids;
    }
    static std::vector<ItemRecord> Records(const std::vector<int>& ids) {
        std::vector<ItemRecord> items;
        for (int id : ids) items.push_back(MakeItemRecord(id));
        return items;
    }
};

TEST_F(ShopServices, BuyingPaysTheRisingPriceAndCountsThePurchase) {
    PlayerState& p = gPlayerState;
    GameWorld& w = gWorld;
    // The opening page, item 6 (fourth), its question, yes, the thanks.
    p.coins = 3500;
    w.itemBuyCount[6] = 1;
    ASSERT_TRUE(Run(BuyItems, {A, DOWN, DOWN, DOWN, A, A, A, A}));
    EXPECT_EQ(Ids(p.bag), (std::vector<int>{6}));
    EXPECT_GT(p.bag[0].icon, 0) << "the bag's record keeps its icon";
    EXPECT_EQ(p.coins, 0) << "exactly the price is enough";
    EXPECT_EQ(w.itemBuyCount[6], 2);
    EXPECT_EQ(ShopItemPrice(6), 4500);

    // Too little money: the refusal page after yes; nothing changes.
    p.coins = 499;
    ASSERT_TRUE(Run(BuyItems, {A, A, A, A, A}));
    EXPECT_EQ(p.bag.size(), 1u);
    EXPECT_EQ(p.coins, 499);
    EXPECT_EQ(w.itemBuyCount[1], 0);
    // No ends the service at once, without a page, with or without money;
    // B on the choice does nothing.
    for (int coins : {499, 5000}) {
        p.coins = coins;
        ASSERT_TRUE(Run(BuyItems, {A, A, A, B, DOWN, A}));
        EXPECT_EQ(p.bag.size(), 1u);
        EXPECT_EQ(p.coins, coins);
    }
    // The last count stays at 255 and the price with it.
    w.itemBuyCount[1] = 255;
    p.coins = 26000;
    ASSERT_TRUE(Run(BuyItems, {A, A, A, A, A}));
    EXPECT_EQ(p.coins, 0);
    EXPECT_EQ(w.itemBuyCount[1], 255);
    EXPECT_EQ(ShopItemPrice(1), 26000);

    // Nine items and one more makes ten; the next visit shows only the
    // bag-full page.
    p.bag = Records({1, 1, 1, 1, 1, 1, 1, 1, 2});
    p.coins = 600;
    w.itemBuyCount[7] = 1;
    ASSERT_TRUE(Run(BuyItems, {A, UP, A, A, A, A}));
    EXPECT_EQ(Ids(p.bag).back(), 7);
    EXPECT_EQ(p.bag.size(), 10u);
    EXPECT_EQ(p.coins, 0);
    p.coins = 100000;
    ASSERT_TRUE(Run(BuyItems, {A}));
    EXPECT_EQ(p.bag.size(), 10u);
    EXPECT_EQ(p.coins, 100000);
}

TEST_F(ShopServices, BuyCountsAndPricesSurviveASaveAndALoad) {
    GameWorld& w = gWorld;
    const uint8_t counts[] = {0, 3, 255, 0, 0, 128, 127, 1};
    for (int id = 0; id < 8; ++id) w.itemBuyCount[id] = counts[id];
    gPlayerState.coins = 4000;
    ASSERT_TRUE(Run(BuyItems, {A, DOWN, DOWN, DOWN, DOWN, A, A, A, A}));   // item 7 once more
    ASSERT_EQ(w.itemBuyCount[7], 2);
    int before[8] = {};
    for (int id : ShopItemStock()) before[id] = ShopItemPrice(id);

    const std::string text = FormatSaveText(CaptureSaveRecord());
    SaveRecord record;
    ASSERT_EQ(ParseSaveText(text, record), SaveParse::Complete);
    ValidateSaveRecord(record);
    for (uint8_t& n : w.itemBuyCount) n = 0;
    ApplySaveRecord(record);
    const uint8_t expected[] = {0, 3, 255, 0, 0, 128, 127, 2};
    for (int id : ShopItemStock()) {
        EXPECT_EQ(w.itemBuyCount[id], expected[id]) << "item " << id;
        EXPECT_EQ(ShopItemPrice(id), before[id]) << "item " << id;
    }
    EXPECT_EQ(ShopItemPrice(7), 700);
}

TEST_F(ShopServices, SellingTakesTheItemUnderTheCursorFromAFullBag) {
    PlayerState& p = gPlayerState;
    p.bag = Records({1, 2, 3, 4, 5, 6, 7, 1, 2, 3});
    p.coins = 10;
    // The third item: the page, down twice, the question, yes, the thanks.
    ASSERT_TRUE(Run(SellItems, {A, DOWN, DOWN, A, A, A, A}));
    EXPECT_EQ(Ids(p.bag), (std::vector<int>{1, 2, 4, 5, 6, 7, 1, 2, 3}));
    EXPECT_EQ(p.coins, 7510);
    // The twinkle item sells like the small heal.
    ASSERT_TRUE(Run(SellItems, {A, DOWN, DOWN, DOWN, DOWN, DOWN, A, A, A, A}));
    EXPECT_EQ(Ids(p.bag), (std::vector<int>{1, 2, 4, 5, 6, 1, 2, 3}));
    EXPECT_EQ(p.coins, 7760);
    // B on the choice leaves with the cancel sound and nothing changed.
    Silence();
    ASSERT_TRUE(Run(SellItems, {A, A, A, B}));
    EXPECT_TRUE(Heard(gSoundBank.cancelSound));
    EXPECT_EQ(p.bag.size(), 8u);
    EXPECT_EQ(p.coins, 7760);
    // Coins that a save could not hold: the sale is refused.
    p.coins = INT_MAX - 100;
    ASSERT_TRUE(Run(SellItems, {A, A, A, A}));
    EXPECT_EQ(p.bag.size(), 8u);
    EXPECT_EQ(p.coins, INT_MAX - 100);
    // The last item sold leaves an empty bag; then only the nothing-to-sell page.
    p.coins = 0;
    p.bag = Records({2});
    ASSERT_TRUE(Run(SellItems, {A, A, A, A, A}));
    EXPECT_TRUE(p.bag.empty());
    EXPECT_EQ(p.coins, 1000);
    ASSERT_TRUE(Run(SellItems, {A}));
    EXPECT_EQ(p.coins, 1000);
}

TEST_F(ShopServices, StorageTakesAnyNumberAndScrollsBack) {
    PlayerState& p = gPlayerState;
    p.bag = Records({1, 2, 3, 4, 5, 6, 7, 1, 2, 5});
    p.storage = Records({1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5});
    // Depositing from a full bag into a storage of twelve: the last item.
    ASSERT_TRUE(Run(DepositItems, {A, UP, A, A, A, A}));
    EXPECT_EQ(Ids(p.bag), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 1, 2}));
    ASSERT_EQ(p.storage.size(), 13u);
    EXPECT_EQ(p.storage.back().id, 5);
    // B on the choice leaves it as it is.
    Silence();
    ASSERT_TRUE(Run(DepositItems, {A, A, A, B}));
    EXPECT_TRUE(Heard(gSoundBank.cancelSound));
    EXPECT_EQ(p.bag.size(), 9u);
    EXPECT_EQ(p.storage.size(), 13u);

    // Withdrawing (B does nothing on its choice).
    const struct Case {
        const char* name;
        std::initializer_list<uint32_t> keys;
        size_t taken;
    } cases[] = {
        {"down past the tenth row", {A, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, DOWN, A, A, B, A, A}, 10},
        {"up from the first to the last", {A, UP, A, A, A, A}, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.bag = Records({1, 2, 3});
        p.storage = Records({1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5});
        std::vector<int> expected = Ids(p.storage);
        const int id = expected[c.taken];
        expected.erase(expected.begin() + static_cast<long>(c.taken));
        ASSERT_TRUE(Run(WithdrawItems, c.keys));
        EXPECT_EQ(Ids(p.storage), expected);
        EXPECT_EQ(Ids(p.bag), (std::vector<int>{1, 2, 3, id}));
    }
    // A full bag takes nothing out; an empty storage has nothing to give.
    p.bag = Records({1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    ASSERT_TRUE(Run(WithdrawItems, {A}));
    EXPECT_EQ(p.storage.size(), 11u);
    p.bag.clear();
    p.storage.clear();
    ASSERT_TRUE(Run(WithdrawItems, {A}));
    EXPECT_TRUE(p.bag.empty());
    ASSERT_TRUE(Run(DepositItems, {A}));
}

}  // namespace
