// The pieces every village service is made of, in the shop: the scrolling
// cursor, the list window's cursor and its two ways out, the yes/no window
// and what B does on it, and the coin checks.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "harness/shop_fixture.h"
#include "menus/list_cursor.h"
#include "menus/service_screen.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// Tests the building blocks of a shop screen from the arithmetic up. Plain tables drive the list
// cursor and the coin functions directly; the fixture tests run the blocking list, choice and page
// calls with scripted pad presses, take each return value through a captured local, and use the
// sounds heard to tell a confirm from a cancel. Silence comes before each sound check, so that an
// earlier case's sound is not counted. The last test sets up its own frames instead, because it
// must read pixels while the window is still open.
constexpr uint32_t A = BUTTON_A, B = BUTTON_B, UP = PAD_UP, DOWN = PAD_DOWN;

// A cursor is the index in the whole list and the first entry shown. The rule kept is top <=
// position < top + SHOP_LIST_ROWS, so twelve entries allow a top of at most 12 - 10 = 2.
TEST(ServiceScrollingList, CursorStepsAsTheListScrolls) {
    struct Step {
        ListCursor from;
        bool down;
        ListCursor to;
    };
    const struct Case {
        const char* name;
        // With a count of 0 both moves must leave 0/0; wrapping up to count - 1 would give -1.
        int count;
        std::vector<Step> steps;
    } cases[] = {
        {"twelve entries",
         12,
         {{{0, 0}, true, {1, 0}},
          {{8, 0}, true, {9, 0}},
          {{9, 0}, true, {10, 1}},    // down from the tenth row scrolls by one
          {{10, 1}, true, {11, 2}},
          {{11, 2}, true, {0, 0}},    // down from the last: the first, the list at the top
          {{0, 0}, false, {11, 2}},   // up from the first: the last, the last ten shown
          {{11, 2}, false, {10, 2}},
          {{2, 2}, false, {1, 1}},    // up past the top row scrolls back by one
          {{1, 1}, false, {0, 0}}}},
        {"five entries never scroll",
         5,
         {{{4, 0}, true, {0, 0}}, {{0, 0}, false, {4, 0}}, {{2, 0}, false, {1, 0}}}},
        {"exactly ten",
         10,
         {{{9, 0}, true, {0, 0}}, {{0, 0}, false, {9, 0}}}},
        {"one entry", 1, {{{0, 0}, true, {0, 0}}, {{0, 0}, false, {0, 0}}}},
        {"no entries", 0, {{{0, 0}, true, {0, 0}}, {{0, 0}, false, {0, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Step& s : c.steps) {
            // Each step starts from its own cursor, not from the last result, so one wrong move
            // cannot fail the steps after it.
            ListCursor at = s.from;
            if (s.down) MoveListCursorDown(at, c.count, SHOP_LIST_ROWS);
            else MoveListCursorUp(at, c.count, SHOP_LIST_ROWS);
            EXPECT_EQ(at, s.to) << "from " << s.from.position << "/" << s.from.top << (s.down ? " down" : " up");
        }
    }
}

// A payment or receipt is done whole or refused with the purse unchanged. At INT_MAX - 249,
// receiving 250 would pass INT_MAX by one, so it is refused; one coin less and it just fits.
TEST(ServiceCoins, NeverBelowZeroNorPastWhatTheSaveHolds) {
    const struct Case {
        int coins;
        bool pay;
        // Negative amounts are refused both ways: paying -10 would otherwise add ten coins.
        int amount;
        bool done;
        int after;
    } cases[] = {
        {1000, true, 1000, true, 0},
        {999, true, 1000, false, 999},
        {50, true, -10, false, 50},
        {0, false, 250, true, 250},
        {INT_MAX - 250, false, 250, true, INT_MAX},
        {INT_MAX - 249, false, 250, false, INT_MAX - 249},
        {10, false, -5, false, 10},
    };
    for (const Case& c : cases) {
        gPlayerState.coins = c.coins;
        EXPECT_EQ(c.pay ? PayCoins(c.amount) : ReceiveCoins(c.amount), c.done) << c.coins << " " << c.amount;
        EXPECT_EQ(gPlayerState.coins, c.after);
    }
    // The INT_MAX rows test the cap only while the two are equal.
    EXPECT_EQ(MAX_COINS, INT32_MAX);
}

class ServiceScreen : public ShopTest {};

TEST_F(ServiceScreen, ListCursorWrapsAndLeavesByAOrB) {
    const ServicePictures pictures(ServicePictures::List::WINDOW);
    ASSERT_GT(pictures.cursor, 0);
    ASSERT_GT(pictures.listWindow, 0);
    const std::vector<ServiceListEntry> entries = {{"a", "￥1", 0}, {"b", "", 0}, {"c", "￥3", 0}};
    std::vector<int> explained;
    // Keeps every cursor the list asks to have explained, so the first and last show where it
    // started and ended.
    const auto explain = [&](int cursor) { explained.push_back(cursor); };
    const struct Case {
        const char* name;
        std::initializer_list<uint32_t> keys;
        int result;
        int lastExplained;
    } cases[] = {
        {"A on the first entry", {A}, 0, 0},
        {"up from the first wraps to the last", {UP, A}, 2, 2},
        {"down from the last wraps to the first", {UP, DOWN, A}, 0, 0},
        {"B leaves", {DOWN, B}, SERVICE_LIST_LEFT, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        explained.clear();
        Silence();
        // Outside the three entries, so a result never written fails the check.
        int result = 99;
        ASSERT_TRUE(Run([&] { result = RunServiceList(entries, pictures, explain); }, c.keys));
        EXPECT_EQ(result, c.result);
        // front() and back() are undefined on an empty vector, so stop here first.
        ASSERT_FALSE(explained.empty());
        EXPECT_EQ(explained.front(), 0) << "the cursor starts on the first entry";
        EXPECT_EQ(explained.back(), c.lastExplained);
        EXPECT_EQ(Heard(gSoundBank.cancelSound), c.result == SERVICE_LIST_LEFT);
        EXPECT_EQ(Heard(gSoundBank.confirmSound), c.result >= 0);
    }
    // The scrolling list shows ten of twelve and hands back entry indices.
    std::vector<ServiceListEntry> twelve(12, ServiceListEntry{"x", "", 0});
    int result = 99;
    ASSERT_TRUE(Run([&] { result = RunScrollingServiceList(twelve, pictures, explain); }, {UP, UP, A}));
    // Two ups go from 0 to 11 to 10. The row on screen would be 10 - 2 = 8.
    EXPECT_EQ(result, 10);
}

TEST_F(ServiceScreen, ChoiceStartsOnYesAndBActsAsTheServiceSays) {
    const ServicePictures pictures;
    const struct Case {
        const char* name;
        // IGNORED keeps the window open on B; the other two both answer LEFT and differ only in
        // the sound.
        ChoiceCancel cancel;
        std::initializer_list<uint32_t> keys;
        ServiceAnswer answer;
        bool cancelSound;
    } cases[] = {
        {"A takes yes", ChoiceCancel::IGNORED, {A}, ServiceAnswer::YES, false},
        {"down moves to no", ChoiceCancel::IGNORED, {DOWN, A}, ServiceAnswer::NO, false},
        {"a second press moves back", ChoiceCancel::IGNORED, {UP, DOWN, A}, ServiceAnswer::YES, false},
        {"B ignored", ChoiceCancel::IGNORED, {B, DOWN, A}, ServiceAnswer::NO, false},
        {"B with the cancel sound", ChoiceCancel::CANCEL_SOUND, {B}, ServiceAnswer::LEFT, true},
        {"B silent", ChoiceCancel::SILENT, {DOWN, B}, ServiceAnswer::LEFT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Silence();
        // No case expects CLOSED, so an answer never written shows up.
        ServiceAnswer answer = ServiceAnswer::CLOSED;
        ASSERT_TRUE(Run([&] { answer = AskServiceChoice({"?"}, c.cancel, pictures.cursor); }, c.keys));
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(Heard(gSoundBank.cancelSound), c.cancelSound);
    }
    // A page ends on A with the confirm sound; a closed window ends it too.
    Silence();
    bool shown = false;
    // B comes first to show that it neither ends the page with a false result nor makes the cancel
    // sound.
    ASSERT_TRUE(Run([&] { shown = ShowServicePage({"!"}, DrawMoneyBox); }, {B, A}));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(Heard(gSoundBank.confirmSound));
    EXPECT_FALSE(Heard(gSoundBank.cancelSound));
}

TEST_F(ServiceScreen, TheMoneyBoxAndTheChoiceWindowLieOverThePage) {
    const ServicePictures pictures;
    gPlayerState.coins = 1234;
    uint32_t box = 0, choice = 0;
    ScriptFromNow({});
    // Hook and close are set before the call, which blocks until the window closes. The pixels are
    // read one frame before that; had the hook not run, both would stay 0 and fail.
    game_.AtFrame(game_.Frame() + 2, [&] {
        box = Rgb(game_.Pixel(605, 376));
        choice = Rgb(game_.Pixel(375, 276));
    });
    game_.CloseAtFrame(game_.Frame() + 3);
    EXPECT_EQ(AskServiceChoice({"?"}, ChoiceCancel::IGNORED, pictures.cursor, DrawMoneyBox), ServiceAnswer::CLOSED);
    EXPECT_EQ(box, 0xFFFFFFu);
    EXPECT_EQ(choice, 0xFFFFFFu);
}

}  // namespace
