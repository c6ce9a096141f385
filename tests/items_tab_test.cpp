// The items tab: each item's effect used from the list and the refusals,
// the stronger heals of badge 33, the return item closing the menu, the
// grid cursor's bounds and where the grid draws the icons.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "field/master_lists.h"
#include "harness/harness.h"
#include "harness/pause_menu_fixture.h"
#include "menus/items_tab.h"
#include "menus/menus.h"
#include "menus/pause_menu.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

using namespace pause_menu_test;

// The heal display runs this many frames after the A that used the item.
constexpr int USE_FRAMES = 60;

class ItemsTabTest : public PauseMenuTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PauseMenuTest::SetUp());
        gMenuResources.LoadMenuResources();
    }
    void TearDown() override {
        gMenuResources.FreeMenuResources();
        PauseMenuTest::TearDown();
    }
    static void Bag(const std::vector<int>& ids) {
        gPlayerState.bag.clear();
        for (int id : ids) gPlayerState.bag.push_back(MakeItemRecord(id));
    }
    static std::vector<int> BagIds() {
        std::vector<int> ids;
        for (const ItemRecord& item : gPlayerState.bag) ids.push_back(item.id);
        return ids;
    }
    static void EquipBadge(int id, bool equipped) {
        BadgeRecord badge = MakeBadgeRecordWithoutIcon(id);
        badge.equipped = equipped ? 1 : 0;
        gPlayerState.badges.push_back(badge);
    }
};

TEST_F(ItemsTabTest, EachItemActsFromTheListOrIsRefused) {
    struct Case {
        const char* name;
        std::vector<int> bag;   // the first is under the cursor
        int badge33;            // 0 none, 1 carried but not worn, 2 worn
        int hp;
        double spirit;
        int hpAfter;
        double spiritAfter;
        std::vector<int> bagAfter;
        PauseMenuState stateAfter;
        bool refused;
        std::string message;
    };
    const PauseMenuState LIST = PAUSE_MENU_STATE_PAGE, BAR = PAUSE_MENU_STATE_TAB_BAR;
    const Case cases[] = {
        {"small heal", {1, 2}, 0, 10, 1, 15, 1, {2}, LIST, false, "HPが5回復した！"},
        {"small heal with the badge", {1, 2}, 2, 10, 1, 16, 1, {2}, LIST, false, "HPが6回復した！"},
        {"the badge only carried", {1, 2}, 1, 10, 1, 15, 1, {2}, LIST, false, "HPが5回復した！"},
        {"middle heal with the badge", {2, 1}, 2, 10, 1, 28, 1, {1}, LIST, false, "HPが18回復した！"},
        {"large heal near the top", {3, 3}, 0, 45, 1, 50, 1, {3}, LIST, false, "HPが50回復した！"},
        {"large heal near the top with the badge", {3, 3}, 2, 45, 1, 50, 1, {3}, LIST, false, "HPが60回復した！"},
        {"spirit refill", {5, 1}, 0, 10, 0.75, 10, 3, {1}, LIST, false, "霊力が全回復した！"},
        {"the only item", {1}, 0, 10, 1, 15, 1, {}, BAR, false, "HPが5回復した！"},
        {"battle item 4", {4, 1}, 0, 10, 1, 10, 1, {4, 1}, BAR, true, ""},
        {"battle item 7", {7}, 2, 10, 1, 10, 1, {7}, BAR, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bag(c.bag);
        gPlayerState.badges.clear();
        if (c.badge33) EquipBadge(33, c.badge33 == 2);
        gPlayerState.hp = c.hp;
        gPlayerState.maxHp = 50;
        gPlayerState.spiritPower = c.spirit;
        gPlayerState.maxSpiritPower = 3;
        PauseMenu menu;
        menu.tab = TAB_ITEMS;
        menu.itemsState = PAUSE_MENU_STATE_PAGE;
        Silence();
        // A refused item leaves the list running: the B after it leaves.
        Pads(c.refused ? std::vector<uint32_t>{0, A, 0, B} : std::vector<uint32_t>{0, A});
        const int start = game_.Frame();
        EXPECT_EQ(RunItemsTab(menu), 0);
        EXPECT_EQ(game_.Frame() - start, c.refused ? 3 : 1 + USE_FRAMES);
        EXPECT_EQ(gPlayerState.hp, c.hpAfter);
        EXPECT_DOUBLE_EQ(gPlayerState.spiritPower, c.spiritAfter);
        EXPECT_EQ(BagIds(), c.bagAfter);
        EXPECT_EQ(menu.itemsState, c.stateAfter);
        EXPECT_EQ(menu.leaveRequested, 0);
        EXPECT_TRUE(Heard(gSoundBank.confirmSound));
        EXPECT_EQ(Heard(gSoundBank.refusalSound), c.refused);
        EXPECT_EQ(MenuItemMessage(c.bag[0], c.badge33 == 2), c.message);
    }
}

TEST_F(ItemsTabTest, TheReturnItemClosesTheMenuAndTheMenuReportsTheMove) {
    // Another item before it and one after: the menu closes all the same.
    Bag({1, 6, 2});
    gPlayerState.hp = 10;
    gPlayerState.maxHp = 50;
    // Right to the items tab, A into the list, right to the return item, A.
    PadsAfterSlideIn({0, RIGHT, 0, A, 0, RIGHT, 0, A});
    EXPECT_EQ(RunPauseMenu(), 1);
    EXPECT_EQ(BagIds(), (std::vector<int>{1, 2}));
    EXPECT_EQ(gPauseMenu.itemsState, PAUSE_MENU_STATE_CLOSE);
    EXPECT_EQ(gPauseMenu.leaveRequested, 1);
    EXPECT_EQ(gPlayerState.hp, 10);
    // The menu's pictures are released as at any close.
    EXPECT_EQ(gMenuResources.cursorIcon, 0);
    gMenuResources.LoadMenuResources();
}

TEST_F(ItemsTabTest, TheGridCursorStaysOnTheBag) {
    struct Case {
        int cursor;
        uint32_t pressed;
        int bagSize;
        int after;
    };
    const Case cases[] = {
        // Seven items: four rows, the last with one item on the left.
        {5, DOWN, 7, 6}, {6, RIGHT, 7, 6}, {4, DOWN, 7, 6}, {6, DOWN, 7, 6},
        {1, UP, 7, 0}, {0, UP, 7, 0}, {0, LEFT, 7, 0}, {3, UP, 7, 1}, {2, LEFT, 7, 1},
        // Several arrows in one frame: right, left, up, down in turn.
        {0, RIGHT | DOWN, 7, 3}, {6, UP | LEFT, 7, 3}, {1, RIGHT | LEFT, 7, 1},
        // Six items: down from the left of the last row goes to the last item.
        {4, DOWN, 6, 5}, {3, DOWN, 6, 5},
        {0, RIGHT, 1, 0}, {0, DOWN, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MoveItemCursor(c.cursor, c.pressed, c.bagSize), c.after)
            << "from " << c.cursor << " keys " << c.pressed << " in " << c.bagSize;

    // Walked with the pad: down, down, right, down (to the last item, 6),
    // right (still 6) and A use the spirit item there.
    Bag({1, 1, 1, 1, 1, 1, 5});
    gPlayerState.spiritPower = 0;
    gPlayerState.maxSpiritPower = 4;
    PauseMenu menu;
    menu.itemsState = PAUSE_MENU_STATE_PAGE;
    Pads({0, DOWN, 0, DOWN, 0, RIGHT, 0, DOWN, 0, RIGHT, 0, A});
    EXPECT_EQ(RunItemsTab(menu), 0);
    EXPECT_EQ(BagIds(), (std::vector<int>(6, 1)));
    EXPECT_DOUBLE_EQ(gPlayerState.spiritPower, 4);
    EXPECT_EQ(menu.itemsState, PAUSE_MENU_STATE_PAGE);

    // The cursor sound plays where the cursor cannot move; B leaves.
    Bag({2});
    Silence();
    Pads({0, UP, 0, B});
    EXPECT_EQ(RunItemsTab(menu), 0);
    EXPECT_TRUE(Heard(gSoundBank.cursorSound));
    EXPECT_TRUE(Heard(gSoundBank.cancelSound));
    EXPECT_EQ(menu.itemsState, PAUSE_MENU_STATE_TAB_BAR);
    EXPECT_EQ(BagIds(), (std::vector<int>{2}));
}

TEST_F(ItemsTabTest, TheIconsStandTwoToARow) {
    PlayerState p;
    const uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
    for (uint32_t rgb : colours) {
        ItemRecord item;
        item.id = 1;
        item.icon = FlatPicture(16, 16, rgb);
        p.bag.push_back(item);
    }
    p.bag[3].id = 0;   // an empty entry draws nothing
    ClearDrawTarget();
    gMenuResources.DrawBagIcons(p);
    EXPECT_EQ(Rgb(game_.Pixel(50, 50)), 0xFF0000u);
    EXPECT_EQ(Rgb(game_.Pixel(65, 65)), 0xFF0000u);
    EXPECT_EQ(Rgb(game_.Pixel(350, 50)), 0x00FF00u);
    EXPECT_EQ(Rgb(game_.Pixel(50, 120)), 0x0000FFu);
    EXPECT_EQ(Rgb(game_.Pixel(49, 49)), 0u);
    EXPECT_EQ(Rgb(game_.Pixel(350, 120)), 0u);
    for (const ItemRecord& item : p.bag) ReleaseHandle(item.icon);
}

}  // namespace
