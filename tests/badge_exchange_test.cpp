// The badge exchange and the repair of the broken badge: the slots still
// offered, trading for peach coins, the exchange once every slot is
// traded, the repair happening once, the traded slots kept by a save, and
// the mended badge worn through a save and a load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "field/field_view.h"
#include "field/game_world.h"
#include "field/player_control.h"
#include "harness/counter_fixture.h"
#include "menus/badge_exchange.h"
#include "menus/badges_and_deck.h"
#include "menus/menus.h"
#include "menus/pause_menu.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/save_file.h"

namespace {

// The exchange's slots in order: badge id, peach coins, BP shown.
struct Slot {
    int badge, coins, bp;
    const char* name;
};
// Array position is the slot number, so later tests lean on this order: slot 0 is badge 7 for 1
// coin, slot 12 is badge 10 for 8 coins and slot 14 is badge 44 for 1 coin. Moving a row changes
// what their key scripts buy.
const Slot SLOTS[] = {
    {7, 1, 3, "タマーニゼッペキ"},  {8, 2, 2, "HPミエール"},       {17, 2, 2, "ニンギョウドロー"},
    {18, 2, 1, "グリモワドロー"},   {19, 2, 1, "ウチワドロー"},     {20, 2, 3, "ヒョウタンドロー"},
    {21, 2, 2, "セイギョボウドロー"}, {22, 2, 1, "ズイテキドロー"},   {15, 3, 3, "イツーモケンコー"},
    {16, 4, 3, "ショウリノブレンノー"}, {25, 5, 4, "レイリョクセツヤク"}, {26, 5, 4, "レイリョクセツヤクP"},
    {10, 8, 9, "パワープラス"},     {14, 8, 6, "パワープラスP"},    {44, 1, 1, "デッキミエール"},
};

TEST(BadgeExchangeStock, FifteenSlotsEachTradedOnce) {
    for (int slot = 0; slot < 15; ++slot) {
        const BadgeExchangeOffer* offer = BadgeExchangeSlot(slot);
        ASSERT_NE(offer, nullptr) << slot;
        EXPECT_EQ(offer->badgeId, SLOTS[slot].badge) << slot;
        EXPECT_EQ(offer->peachCoins, SLOTS[slot].coins) << slot;
        EXPECT_EQ(offer->bp, SLOTS[slot].bp) << slot;
        EXPECT_STREQ(offer->name, SLOTS[slot].name) << slot;
    }
    // One step past either end has to give a null pointer, so a caller can probe a slot number
    // without checking its range first.
    EXPECT_EQ(BadgeExchangeSlot(-1), nullptr);
    EXPECT_EQ(BadgeExchangeSlot(15), nullptr);

    GameWorld w;
    std::vector<int> all;
    for (int slot = 0; slot < 15; ++slot) all.push_back(slot);
    EXPECT_EQ(OfferedExchangeSlots(w), all);
    w.badgeTradeSold[2] = 1;
    w.badgeTradeSold[15] = 1;   // the save's sixteenth flag is no slot
    std::vector<int> without2 = all;
    // Here a slot number equals its position in the vector, so erasing position 2 removes slot 2.
    // The rest must stay in ascending order with no gap filled.
    without2.erase(without2.begin() + 2);
    EXPECT_EQ(OfferedExchangeSlots(w), without2);
    std::memset(w.badgeTradeSold, 1, sizeof w.badgeTradeSold);
    EXPECT_TRUE(OfferedExchangeSlots(w).empty());
}

// Slot 12 costs 8, so 8 coins leave 0 and 7 coins buy nothing. Slot 0 costs 1, so 70000 becomes
// 69999, a purse too large for 16 bits. The refusals tell a lack of coins apart from a slot that
// is sold or does not exist.
TEST(BadgeExchangeTrade, TakesThePeachCoinsOnlyWhenThereAreEnough) {
    const struct Case {
        const char* name;
        int slot, coins;
        bool traded;
        BadgeTrade result;
        int coinsAfter;
    } cases[] = {
        {"exactly the price", 12, 8, false, BadgeTrade::TRADED, 0},
        {"more than the price", 0, 70000, false, BadgeTrade::TRADED, 69999},
        {"one short", 12, 7, false, BadgeTrade::TOO_FEW_COINS, 7},
        {"none at all", 14, 0, false, BadgeTrade::TOO_FEW_COINS, 0},
        {"already traded", 3, 100, true, BadgeTrade::NOT_OFFERED, 100},
        {"no such slot", 15, 100, false, BadgeTrade::NOT_OFFERED, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerState p;
        GameWorld w;
        p.peachCoins = c.coins;
        if (c.traded) w.badgeTradeSold[c.slot] = 1;
        BadgeRecord badge;
        // Id 99 belongs to no slot. Finding it in the player's badges afterwards proves that the
        // trade hands over the record passed in, not one looked up from the slot number.
        badge.id = 99;
        // Set on purpose, so that the check for 0 below shows the trade clearing the mark instead
        // of merely leaving it alone.
        badge.equipped = 1;
        EXPECT_EQ(TradeForBadge(p, w, c.slot, badge), c.result);
        EXPECT_EQ(p.peachCoins, c.coinsAfter);
        const bool done = c.result == BadgeTrade::TRADED;
        // This stops the case on a wrong count, because the next checks index the first badge.
        ASSERT_EQ(p.badges.size(), done ? 1u : 0u);
        if (done) {
            EXPECT_EQ(p.badges[0].id, 99);
            EXPECT_EQ(p.badges[0].equipped, 0) << "handed over not equipped";
        }
        // Every flag is compared, not just the traded one: a flag is 1 only if it was set
        // beforehand or this trade succeeded. For the slot 15 row neither holds, so no flag may
        // change.
        for (int slot = 0; slot < BADGE_TRADE_SLOTS; ++slot)
            EXPECT_EQ(w.badgeTradeSold[slot], slot == c.slot && (done || c.traded)) << slot;
    }
}

// Flags 34, 35 and 40 stand for the three fragments and 52 for the finished repair. Each pair is
// tried, so no single fragment can be left out of the test, and 52 turns the answer to false even
// with all three present.
TEST(BadgeRepair, IsDueWithAllThreeFragmentsUntilItIsDone) {
    const struct Case {
        std::vector<int> flags;
        bool due;
    } cases[] = {
        {{}, false},
        {{34, 35}, false},
        {{34, 40}, false},
        {{35, 40}, false},
        {{34, 35, 40}, true},
        {{34, 35, 40, 52}, false},
        {{52}, false},
    };
    for (const Case& c : cases) {
        GameWorld w;
        for (int flag : c.flags) w.itemTakenFlags[flag] = 1;
        EXPECT_EQ(BadgeRepairIsDue(w), c.due) << ::testing::PrintToString(c.flags);
    }
}

// ---------------------------------------------------------------------------
// The pages
// ---------------------------------------------------------------------------
class BadgeExchange : public CounterTest {
protected:
    void SetUp() override {
        // A fatal failure in the base set-up only returns from that function. The macro makes this
        // one return as well, so the lines after it don't run on a half-built fixture.
        ASSERT_NO_FATAL_FAILURE(CounterTest::SetUp());
        EmptyPlayerCollections(gPlayerState);
    }
    // Ids come in the order the player holds them, so comparisons with this list also check that a
    // new badge goes to the end.
    static std::vector<int> BadgeIds() {
        std::vector<int> ids;
        for (const BadgeRecord& b : gPlayerState.badges) ids.push_back(b.id);
        return ids;
    }
    static std::vector<int> SoldSlots() {
        std::vector<int> slots;
        for (int slot = 0; slot < BADGE_TRADE_SLOTS; ++slot)
            if (gWorld.badgeTradeSold[slot]) slots.push_back(slot);
        return slots;
    }
};

// The shortest purchase takes five A presses, one for each step named below. Twelve DOWN presses
// move from slot 0 to slot 12. With slot 2 sold the list runs 0, 1, 3, so two DOWN presses reach
// slot 3, which is badge 18 for 2 coins.
TEST_F(BadgeExchange, TradesTheBadgeUnderTheCursor) {
    // Opening page, the list, the price page, the choice, the last page.
    const struct Case {
        const char* name;
        std::vector<int> sold;
        int coins;
        std::vector<uint32_t> keys;
        int coinsAfter;
        std::vector<int> badges;
        std::vector<int> soldAfter;
    } cases[] = {
        {"the first badge", {}, 1, {A, A, A, A, A}, 0, {7}, {0}},
        {"power plus for exactly its 8 coins", {}, 8, Keys({{A}, Times(DOWN, 12), {A, A, A, A}}), 0, {10}, {12}},
        {"up from the first is the last", {}, 3, {A, UP, A, A, A, A}, 2, {44}, {14}},
        {"a traded slot is not listed", {2}, 2, {A, DOWN, DOWN, A, A, A, A}, 0, {18}, {2, 3}},
        {"one coin short", {}, 7, Keys({{A}, Times(DOWN, 12), {A, A, A, A}}), 7, {}, {}},
        {"no", {}, 8, {A, A, A, DOWN, A}, 8, {}, {}},
        {"B on the choice does nothing", {}, 1, {A, A, A, B, A, A}, 0, {7}, {0}},
        {"B on the list leaves", {}, 8, {A, B}, 8, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The player and the world are globals that outlive a row of the table, so badges, flags
        // and coins are all set afresh before each run.
        EmptyPlayerCollections(gPlayerState);
        std::memset(gWorld.badgeTradeSold, 0, sizeof gWorld.badgeTradeSold);
        for (int slot : c.sold) gWorld.badgeTradeSold[slot] = 1;
        gPlayerState.peachCoins = c.coins;
        // Counted after the reset, so the difference at the end covers only what this run made and
        // did not release.
        const int handles = CountLiveHandles();
        Run(ExchangeBadgesForCoins, Presses(c.keys));
        EXPECT_EQ(gPlayerState.peachCoins, c.coinsAfter);
        EXPECT_EQ(BadgeIds(), c.badges);
        for (const BadgeRecord& b : gPlayerState.badges) EXPECT_EQ(b.equipped, 0);
        EXPECT_EQ(SoldSlots(), c.soldAfter);
        EXPECT_EQ(CountLiveHandles(), handles + static_cast<int>(c.badges.size()))
            << "only the badge handed over keeps a picture";
    }
}

// Holds a mended fault: with every slot traded the list would be empty and
// still hand over the badge under the cursor; she says so instead.
TEST_F(BadgeExchange, OnceEverythingIsTradedSheSaysSoAndTheServiceEnds) {
    gView.CreateBankFonts();
    // The bubble's lines as they stand once the page is wholly revealed.
    constexpr int SHOWN_AT = 80;
    // Runs the service with no key for 81 frames, samples the bubble at frame 80 of that wait,
    // then presses A and the given keys. It returns the number of frames run together with every
    // second pixel of the bubble area, 42 rows of 257.
    auto firstPage = [&](std::vector<uint32_t> then) {
        std::vector<uint32_t> bubble;
        game_.AtFrame(game_.Frame() + SHOWN_AT, [&] {
            for (int y = 26; y < 110; y += 2)
                for (int x = 70; x < 584; x += 2) bubble.push_back(game_.Pixel(x, y));
        });
        ClearDrawTarget();   // the room draws nothing here: no list left over from before
        std::vector<uint32_t> pads(SHOWN_AT + 1, 0);
        pads.push_back(A);
        // An idle frame goes before each key, so that it arrives as a new press and not as a
        // button still held from the one before.
        for (uint32_t key : then) pads.insert(pads.end(), {0, key});
        // The pair takes the vector by reference and copies it only once both arguments are
        // evaluated. The copy therefore holds the pixels gathered during the run, whichever
        // argument is evaluated first.
        return std::make_pair(Run(ExchangeBadgesForCoins, pads), bubble);
    };
    const auto opening = firstPage({B});   // the list follows; B leaves it

    std::memset(gWorld.badgeTradeSold, 1, BADGE_EXCHANGE_SLOTS);
    // The dearest slot costs 8, so 50 coins rule out a lack of money as the reason nothing is
    // sold.
    gPlayerState.peachCoins = 50;
    const int handles = CountLiveHandles();
    const auto [frames, bubble] = firstPage({});
    EXPECT_EQ(frames, SHOWN_AT + 1) << "one page, and the service ends on its A";
    // A run that ended before the sampling frame would leave an empty vector, which differs from
    // the opening page without showing anything. Equal sizes make the next check a comparison of
    // colours.
    ASSERT_EQ(bubble.size(), opening.second.size());
    EXPECT_TRUE(bubble != opening.second) << "a page of its own, not the opening one";
    EXPECT_TRUE(gPlayerState.badges.empty());
    EXPECT_EQ(gPlayerState.peachCoins, 50);
    EXPECT_EQ(CountLiveHandles(), handles);
}

// The list's coin box shows the peach coin, small as it is there: its
// peach (pink, with a green leaf) and not the gold of the yen coin.
TEST_F(BadgeExchange, TheCoinBoxShowsThePeachCoin) {
    gView.CreateBankFonts();
    gPlayerState.peachCoins = 3;
    // The coin is drawn at an eighth of its size, centred at (535, 365).
    constexpr int LEFT = 505, TOP = 340, RIGHT = 535 + 12, BOTTOM = 390;
    std::vector<uint32_t> box;
    // The A at index 1 opens the list and the B comes at index 20, so frame 12 falls in the idle
    // stretch while the list is up. The mask drops the top byte, leaving plain RGB to compare.
    game_.AtFrame(game_.Frame() + 12, [&] {
        for (int y = TOP; y < BOTTOM; ++y)
            for (int x = LEFT; x < RIGHT; ++x) box.push_back(game_.Pixel(x, y) & 0xFFFFFF);
    });
    std::vector<uint32_t> pads = {0, A};
    pads.resize(20, 0);
    pads.push_back(B);
    Run(ExchangeBadgesForCoins, pads);
    // Without pixels the check that the yen colour is absent would pass on nothing.
    ASSERT_FALSE(box.empty());
    const auto holds = [&](uint32_t rgb) { return std::count(box.begin(), box.end(), rgb) > 0; };
    constexpr uint32_t PEACH_PINK = 0xF696AA, LEAF_GREEN = 0x3C963C, YEN_GOLD = 0xE6BE3C;
    EXPECT_TRUE(holds(PEACH_PINK)) << "the peach";
    EXPECT_TRUE(holds(LEAF_GREEN)) << "its leaf";
    EXPECT_FALSE(holds(YEN_GOLD)) << "not the yen coin";
}

TEST_F(BadgeExchange, TradedSlotsAreKeptByASaveAndALoad) {
    gPlayerState.peachCoins = 20;
    gWorld.badgeTradeSold[14] = 1;
    // Buys slot 12 for 8 of the 20 coins, leaving 12. Together with slot 14, marked beforehand,
    // this gives two separate flags to carry through the save.
    Run(ExchangeBadgesForCoins, Presses(Keys({{A}, Times(DOWN, 12), {A, A, A, A}})));
    ASSERT_EQ(SoldSlots(), (std::vector<int>{12, 14}));

    SaveRecord saved = CaptureSaveRecord();
    // Flags, badges and coins are wiped after the capture, so the values checked below can only
    // come from the saved text.
    std::memset(gWorld.badgeTradeSold, 0, sizeof gWorld.badgeTradeSold);
    EmptyPlayerCollections(gPlayerState);
    gPlayerState.peachCoins = 0;
    SaveRecord loaded;
    ASSERT_EQ(ParseSaveText(FormatSaveText(saved), loaded), SaveParse::Complete);
    ValidateSaveRecord(loaded);
    ApplySaveRecord(loaded);
    EXPECT_EQ(SoldSlots(), (std::vector<int>{12, 14}));
    EXPECT_EQ(gPlayerState.peachCoins, 12);
    EXPECT_EQ(BadgeIds(), (std::vector<int>{10}));
    std::vector<int> offered;
    for (int slot = 0; slot < 15; ++slot)
        if (slot != 12 && slot != 14) offered.push_back(slot);
    EXPECT_EQ(OfferedExchangeSlots(gWorld), offered);
}

TEST_F(BadgeExchange, TheFragmentsAreMendedOnceAndThenTheExchangeIsBack) {
    GameWorld& w = gWorld;
    for (int flag : {34, 35, 40}) w.itemTakenFlags[flag] = 1;
    gPlayerState.peachCoins = 1;
    // A next to the second villager; every page then takes A as it comes.
    std::vector<uint32_t> pads{A};
    for (int i = 0; i < 300; ++i) pads.insert(pads.end(), {0, A});
    // Clearing the previous pad makes the first A count as a new press, and clearing the airborne
    // state puts the player on the ground. Both are needed again before the second talk, since the
    // first run leaves its own values behind.
    auto talk = [&] {
        w.prevPad = 0;
        w.airborne = 0;
        UpdatePlayerControl();
    };

    const int frames = Run(talk, pads);
    EXPECT_GE(frames, 120) << "the shop goes dark and light again";
    EXPECT_EQ(BadgeIds(), (std::vector<int>{23}));
    // This reference points into the badge vector. The second talk adds a badge and may move the
    // storage, so it is read only before then.
    const BadgeRecord& mended = gPlayerState.badges[0];
    EXPECT_EQ(mended.name, "スバヤクカワール");
    EXPECT_EQ(mended.bp, 5);
    EXPECT_EQ(mended.lines[0], "戦闘中なかまチェンジをしても");
    EXPECT_EQ(mended.lines[1], "ターンを消費しなくなる");
    EXPECT_EQ(mended.equipped, 0);
    EXPECT_NE(mended.icon, 0);
    EXPECT_EQ(w.itemTakenFlags[52], 1);
    // The single coin is untouched because the repair costs nothing, which leaves exactly the
    // price of slot 0 for the second talk.
    EXPECT_EQ(gPlayerState.peachCoins, 1);

    // The second talk opens the exchange and trades its first badge.
    Run(talk, pads);
    // Flag 52 now makes the repair no longer due, so the same key script reaches the exchange and
    // the new badge lands behind the mended one.
    EXPECT_EQ(BadgeIds(), (std::vector<int>{23, 7}));
    EXPECT_EQ(gPlayerState.peachCoins, 0);
}

TEST_F(BadgeExchange, TheMendedBadgeWornKeepsItsNameAndCostThroughASaveAndALoad) {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    for (int flag : {34, 35, 40}) w.itemTakenFlags[flag] = 1;
    // Two BP level-ups' worth, so that the five-point badge fits.
    p.bpMax = 9;
    std::vector<uint32_t> pads{A};
    for (int i = 0; i < 300; ++i) pads.insert(pads.end(), {0, A});
    Run([&] {
        w.prevPad = 0;
        w.airborne = 0;
        UpdatePlayerControl();
    }, pads);
    ASSERT_EQ(BadgeIds(), (std::vector<int>{23}));

    // Worn from the badges tab's list of all badges, then the tab left.
    gView.CreateBankFonts();
    gMenuResources.ForgetHandles();
    gMenuResources.LoadMenuResources();
    gPauseMenu = PauseMenu();
    gPauseMenu.tab = TAB_BADGES;
    // Puts the tab straight into its second-page state with the chosen view, so the keys act on
    // the badge list at once. The close 60 frames later bounds the run, which matters for the last
    // call, whose keys hold no B.
    auto runTab = [&](uint8_t view, const std::vector<uint32_t>& keys) {
        gPauseMenu.badgesState = PAUSE_MENU_STATE_SECOND_PAGE;
        gPauseMenu.badgeView = view;
        ScriptFromNow(keys);
        game_.CloseAtFrame(game_.Frame() + 60);
        RunBadgesTab(gPauseMenu);
    };
    runTab(BADGE_VIEW_ALL, {0, A, 0, B});
    ASSERT_EQ(p.badges[0].equipped, 1);
    // The mended badge costs 5 of the 9 points, so 4 stay free.
    EXPECT_EQ(p.bpMax - p.bpUsed, 4);

    const SaveRecord saved = CaptureSaveRecord();
    gMenuResources.FreeMenuResources();
    // Statistics and collections are both reset before loading, so the maximum of 9, the points
    // used and the worn mark must all be restored from the record.
    ApplyNewGameStatistics(p);
    EmptyPlayerCollections(p);
    SaveRecord loaded;
    ASSERT_EQ(ParseSaveText(FormatSaveText(saved), loaded), SaveParse::Complete);
    ValidateSaveRecord(loaded);
    ApplySaveRecord(loaded);
    ASSERT_EQ(BadgeIds(), (std::vector<int>{23}));
    const BadgeRecord& loadedBadge = p.badges[0];
    EXPECT_EQ(loadedBadge.name, "スバヤクカワール");
    EXPECT_EQ(loadedBadge.bp, 5);
    EXPECT_EQ(loadedBadge.lines[0], "戦闘中なかまチェンジをしても");
    EXPECT_EQ(loadedBadge.lines[1], "ターンを消費しなくなる");
    EXPECT_EQ(loadedBadge.equipped, 1);
    EXPECT_EQ(p.bpMax, 9);
    EXPECT_EQ(p.bpMax - p.bpUsed, 4);

    // Taken off from the equipped view: every point is free again.
    gMenuResources.ForgetHandles();
    gMenuResources.LoadMenuResources();
    runTab(BADGE_VIEW_EQUIPPED, {0, A, 0});
    EXPECT_EQ(p.badges[0].equipped, 0);
    // The points used must drop by the badge's full 5, back to 0, which also shows that the load
    // restored the same cost that wearing it had charged.
    EXPECT_EQ(p.bpUsed, 0);
    EXPECT_EQ(p.bpMax - p.bpUsed, 9);
    gMenuResources.FreeMenuResources();
    gMenuResources.ForgetHandles();
}

}  // namespace
