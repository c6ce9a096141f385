// The pause menu's frame: the opening on the status tab and its slide-in,
// the tab bar's keys on every tab, the settings file at every close, the
// leave flag, the card explanations, the menu's pictures and the status
// page's figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "field/field_view.h"
#include "field/master_lists.h"
#include "harness/field_fixture.h"
#include "harness/harness.h"
#include "harness/pause_menu_fixture.h"
#include "menus/menus.h"
#include "menus/pause_menu.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "platform/sjis.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t A = BUTTON_A, B = BUTTON_B;
constexpr uint32_t LEFT = PAD_LEFT, RIGHT = PAD_RIGHT;
// The settings file holds three lines: the eight button masks, then the music volume, then the
// sound effect volume. The changed case below shows which number belongs to which field: buttonB
// is the second mask, bgmVolume the second line and seVolume the third.
const char* const DEFAULT_CONFIG_TEXT = "16 32 64 128 1024 2048 4096 8192\n100\n250\n";

// ---------------------------------------------------------------------------
// Opening and closing
// ---------------------------------------------------------------------------
TEST_F(PauseMenuTest, EveryOpeningStartsOnTheStatusTabAndBClosesItThere) {
    // Left last time on the deck tab, in its deck edit.
    gPauseMenu.tab = TAB_DECK;
    // An inner page is left open on purpose: the loop over the states below then shows that an
    // opening puts the deck tab back to its tab bar as well.
    gPauseMenu.deckState = PAUSE_MENU_STATE_SECOND_PAGE;
    gPlayerState.chosenDeck = 2;
    PadsAfterSlideIn({0, 0, B});
    const int start = game_.Frame();
    EXPECT_EQ(RunPauseMenu(), 0);
    // The first pad after the slide-in is read before any further frame passes, so the B in third
    // place is read two frames later. The close itself adds no frame.
    EXPECT_EQ(game_.Frame() - start, SLIDE_IN_FRAMES + 2);
    EXPECT_EQ(gPauseMenu.tab, TAB_STATUS);
    // The status page took the B: no tab's state was set to close.
    for (PauseMenuState s : {gPauseMenu.itemsState, gPauseMenu.partnersState, gPauseMenu.badgesState,
                             gPauseMenu.deckState, gPauseMenu.configState})
        EXPECT_EQ(s, PAUSE_MENU_STATE_TAB_BAR);
    // The opening takes the deck to show from the player's chosenDeck, set to 2 above.
    EXPECT_EQ(gPauseMenu.deckShown, 2);
    EXPECT_TRUE(Heard(gSoundBank.cancelSound));
}

// The red field makes the page's edge measurable: whatever is no longer red on pixel row 10
// belongs to the page sliding in over it.
TEST_F(PauseMenuTest, TheSlideInStopsAtEachOfItsEightPositions) {
    // The field as the caller drew it: all red.
    DrawRectShape(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, MakeColor(255, 0, 0), 1);
    std::vector<int> pageLeftEdges;
    const int start = game_.Frame();
    for (int f = 1; f <= SLIDE_IN_FRAMES + 1; ++f)
        game_.AtFrame(start + f, [&] {
            // The page's top-left corner is left of the first tab: black.
            int x = 0;
            while (x < SCREEN_WIDTH && Rgb(game_.Pixel(x, 10)) == 0xFF0000) ++x;
            // The edge is the length of the red run from the left border. A page not yet on that
            // row would give SCREEN_WIDTH, not a smaller number.
            pageLeftEdges.push_back(x);
        });
    gPauseMenu.OpenPauseMenu();
    EXPECT_EQ(game_.Frame() - start, SLIDE_IN_FRAMES);
    // The steps between the positions are 68, 72, 76, 80, 84, 88 and 92 pixels, each 4 longer than
    // the last, and the page comes to rest at x = 16.
    EXPECT_EQ(pageLeftEdges, (std::vector<int>{576, 508, 436, 360, 280, 196, 108, 16}));
    // This test calls OpenPauseMenu by itself and not through RunPauseMenu, which releases the
    // pictures on its way out, so the release has to be done here.
    gMenuResources.FreeMenuResources();
}

TEST_F(PauseMenuTest, EveryCloseRewritesTheSettingsFile) {
    struct Case {
        const char* name;
        std::vector<uint32_t> pads;   // after the slide-in
        GameConfig config;
        const char* text;
    };
    GameConfig changed = DefaultConfig();
    // 0x30 is written to the file as 48. It still contains the bit 0x20, the raw key that the
    // third case presses to close the menu.
    changed.buttonB = 0x30;
    changed.bgmVolume = 40;
    changed.seVolume = 0;
    // In the second case the first left wraps from the status tab to the config tab and the next
    // one reaches the deck tab. The 0 between them releases the key so that the second left counts
    // as a new press.
    const Case cases[] = {
        {"B on the status tab, nothing changed", {0, B}, DefaultConfig(), DEFAULT_CONFIG_TEXT},
        {"B on the deck tab", {0, LEFT, 0, LEFT, 0, B}, DefaultConfig(), DEFAULT_CONFIG_TEXT},
        {"changed settings", {0, 0x20}, changed, "16 48 64 128 1024 2048 4096 8192\n40\n0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is filled with other numbers before each visit. Without this a case could pass
        // on the text an earlier case wrote, even if its own close wrote nothing.
        std::ofstream(ConfigPath()) << "1 2 3\n";
        gConfig = c.config;
        PadsAfterSlideIn(c.pads);
        EXPECT_EQ(RunPauseMenu(), 0);
        EXPECT_EQ(ReadWholeFile(ConfigPath()), c.text);
    }
}

TEST_F(PauseMenuTest, AWindowClosedInTheMenuStillWritesTheSettingsFile) {
    PadsAfterSlideIn({0, RIGHT, 0});
    // The script holds no B, so the closed window is what ends the visit. Five frames after the
    // slide-in the right has long been taken, which is why the tab below is the items tab.
    game_.CloseAtFrame(game_.Frame() + SLIDE_IN_FRAMES + 5);
    EXPECT_EQ(RunPauseMenu(), 0);
    EXPECT_EQ(gPauseMenu.tab, TAB_ITEMS);
    EXPECT_EQ(ReadWholeFile(ConfigPath()), DEFAULT_CONFIG_TEXT);
    // Released on the way out as at any close.
    EXPECT_EQ(gMenuResources.cursorIcon, 0);
    EXPECT_TRUE(gMenuResources.greyBadgePictures.empty());
}

TEST_F(PauseMenuTest, OnlyAVisitThatMovedThePartyAsksTheFieldToLeave) {
    // A flag left from an earlier visit counts for nothing.
    gPauseMenu.leaveRequested = 1;
    // The opening clears the flag, so the 1 set above must not become the result of a visit that
    // only presses B.
    PadsAfterSlideIn({0, B});
    EXPECT_EQ(RunPauseMenu(), 0);
    EXPECT_EQ(gPauseMenu.leaveRequested, 0);

    // Set during this visit (as the return item does), it is the result.
    PadsAfterSlideIn({0, 0, 0, B});
    // The moment matters: one frame after the slide-in the opening has already cleared the flag,
    // and the B, fourth in the script, is not read until two frames later. Set before
    // RunPauseMenu, the flag would be lost.
    game_.AtFrame(game_.Frame() + SLIDE_IN_FRAMES + 1, [] { gPauseMenu.leaveRequested = 1; });
    EXPECT_EQ(RunPauseMenu(), 1);
}

// ---------------------------------------------------------------------------
// The tab bar
// ---------------------------------------------------------------------------
TEST_F(PauseMenuTest, TheTabBarKeysInTheirOrderOnEveryTab) {
    struct Case {
        const char* name;
        PauseMenuTab tab;
        std::vector<uint32_t> pads;   // the first is read on entry
        uint8_t result;
        PauseMenuTab tabAfter;
        PauseMenuState PauseMenu::*state;   // nullptr for the status tab
        PauseMenuState stateAfter;
        int sound;                    // the one heard; 0 for the cursor
    };
    // These are indices into the array heard below, which must keep the same order: cursor,
    // cancel, confirm.
    const int cursor = 0, cancel = 1, confirm = 2;
    const Case cases[] = {
        {"right on the config tab", TAB_CONFIG, {0, RIGHT}, 0, TAB_STATUS, &PauseMenu::configState,
         PAUSE_MENU_STATE_TAB_BAR, cursor},
        {"left on the status tab", TAB_STATUS, {0, LEFT}, 0, TAB_CONFIG, nullptr, PAUSE_MENU_STATE_TAB_BAR, cursor},
        {"a right held from the page before", TAB_STATUS, {RIGHT, RIGHT, 0, RIGHT}, 0, TAB_ITEMS, nullptr,
         PAUSE_MENU_STATE_TAB_BAR, cursor},
        {"B with right on the status tab", TAB_STATUS, {0, B | RIGHT}, 1, TAB_STATUS, nullptr,
         PAUSE_MENU_STATE_TAB_BAR, cancel},
        {"left on the items tab", TAB_ITEMS, {0, LEFT}, 0, TAB_STATUS, &PauseMenu::itemsState,
         PAUSE_MENU_STATE_TAB_BAR, cursor},
        {"B with left on the deck tab", TAB_DECK, {0, B | LEFT}, 1, TAB_DECK, &PauseMenu::deckState,
         PAUSE_MENU_STATE_CLOSE, cancel},
        {"right before A on the partners tab", TAB_PARTNERS, {0, A | RIGHT}, 0, TAB_BADGES,
         &PauseMenu::partnersState, PAUSE_MENU_STATE_TAB_BAR, cursor},
        {"A before right on the config tab", TAB_CONFIG, {0, A | RIGHT}, 0, TAB_CONFIG, &PauseMenu::configState,
         PAUSE_MENU_STATE_PAGE, confirm},
        {"B before A on the config tab", TAB_CONFIG, {0, A | B}, 1, TAB_CONFIG, &PauseMenu::configState,
         PAUSE_MENU_STATE_CLOSE, cancel},
    };
    // The cases call the tabs' functions directly and skip the opening that otherwise loads the
    // pictures, so they are loaded once here and released after the last case.
    gMenuResources.LoadMenuResources();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PauseMenu menu;
        menu.tab = c.tab;
        // Heard must answer for this case alone, so the sounds of the case before are wiped first.
        Silence();
        Pads(c.pads);
        // A result of 1 means that the whole menu closes. A result of 0 means that the caller goes
        // on with whatever menu.tab and the tab's state now say, be it another tab or a page of
        // this one.
        EXPECT_EQ(PAUSE_MENU_TABS[c.tab](menu), c.result);
        EXPECT_EQ(menu.tab, c.tabAfter);
        if (c.state) {
            EXPECT_EQ(menu.*c.state, c.stateAfter);
        }
        const int heard[] = {gSoundBank.cursorSound, gSoundBank.cancelSound, gSoundBank.confirmSound};
        // All three sounds are checked, not just the expected one: a key that loses to another in
        // the same frame must not be heard either. B with right, for example, gives cancel and no
        // cursor sound.
        for (int s = 0; s < 3; ++s) EXPECT_EQ(Heard(heard[s]), s == c.sound) << "sound " << s;
    }
    gMenuResources.FreeMenuResources();
}

TEST_F(PauseMenuTest, TheTabBarGreysEveryTabButTheCurrentOne) {
    gMenuResources.LoadMenuResources();
    gMenuResources.DrawTabBar(TAB_BADGES);
    for (int tab = 0; tab < PAUSE_MENU_TAB_COUNT; ++tab) {
        // The brightest pixel of the tab's label strip.
        uint32_t brightest = 0;
        // The labels stand 106 pixels apart, so tab 1 is searched from x = 108 to 211. The shift
        // by 16 keeps the red part of the colour, which is enough to tell white from grey.
        for (int y = 0; y < 30; ++y)
            for (int x = 2 + 106 * tab; x < 106 + 106 * tab; ++x)
                brightest = std::max(brightest, Rgb(game_.Pixel(x, y)) >> 16);
        if (tab == TAB_BADGES) {
            // White as the 16-bit screen and the smoothing leave it.
            EXPECT_GT(brightest, 200u) << "the current tab's label is white";
        } else {
            // The lower bound shows that a label was drawn at all; an empty black strip would
            // satisfy the upper bound alone.
            EXPECT_GT(brightest, 0u) << tab;
            EXPECT_LE(brightest, 136u) << tab;
        }
    }
    gMenuResources.FreeMenuResources();
}

TEST_F(PauseMenuTest, AEntersATabOnlyWhenItHasSomethingToShow) {
    struct Case {
        const char* name;
        PauseMenuTab tab;
        int bagItems, badges;
        PauseMenuState PauseMenu::*state;
        bool enters;
    };
    // In the two refused cases the other list is filled, three badges beside an empty bag and
    // three items beside no badges. A tab that counted the wrong list would let the A in and fail.
    const Case cases[] = {
        {"items, empty bag", TAB_ITEMS, 0, 3, &PauseMenu::itemsState, false},
        {"items, one item", TAB_ITEMS, 1, 0, &PauseMenu::itemsState, true},
        {"badges, none owned", TAB_BADGES, 3, 0, &PauseMenu::badgesState, false},
        {"badges, one owned", TAB_BADGES, 0, 1, &PauseMenu::badgesState, true},
        {"partners", TAB_PARTNERS, 0, 0, &PauseMenu::partnersState, true},
        {"deck", TAB_DECK, 0, 0, &PauseMenu::deckState, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning replaces the whole list, so records from the case before do not add to this
        // one's count.
        gPlayerState.bag.assign(static_cast<size_t>(c.bagItems), MakeItemRecord(1));
        gPlayerState.badges.assign(static_cast<size_t>(c.badges), MakeBadgeRecordWithoutIcon(1));
        PauseMenu menu;
        menu.tab = c.tab;
        Silence();
        // A refused A leaves the page running: the B after it closes.
        Pads({0, A, 0, B});
        const uint8_t result = PAUSE_MENU_TABS[c.tab](menu);
        EXPECT_EQ(Heard(gSoundBank.confirmSound), c.enters);
        // An accepted A ends the call at once with 0 and the state on the page, and the B behind
        // it is never read. After a refused A the same call reads on to the B and returns 1.
        EXPECT_EQ(result, c.enters ? 0 : 1);
        EXPECT_EQ(menu.*c.state, c.enters ? PAUSE_MENU_STATE_PAGE : PAUSE_MENU_STATE_CLOSE);
        EXPECT_EQ(menu.tab, c.tab);
    }
}

// ---------------------------------------------------------------------------
// The card explanations
// ---------------------------------------------------------------------------
TEST_F(PauseMenuTest, CardExplanationsComeInPairsCutOnACharacterBoundary) {
    const std::string folder = HeadlessGame::TempFolder("card-lines");
    fs::create_directories(fs::path(folder) / "Data");
    std::string a39;
    // Each of these characters is two bytes in Shift-JIS, so the string is 78 bytes long. One more
    // gives the 80 bytes of the first case, which is cut back to 78 because half a character may
    // not stay.
    for (int i = 0; i < 39; ++i) a39 += "あ";
    struct Case {
        const char* name;
        std::vector<std::string> tokens;
        int slots;
        std::vector<std::string> firstSlots;   // line 1 and 2 of slot 0, then of slot 1
        std::string lastSlotLine2;             // of slot 24
    };
    std::vector<std::string> many = {"x", "y"};
    // Sixty tokens make thirty cards, five more than there are slots. Slot 24 takes tokens 48 and
    // 49, so its second line is t49 and everything from t50 on is dropped.
    for (int t = 2; t < 60; ++t) many.push_back("t" + std::to_string(t));
    const Case cases[] = {
        // 80 bytes: a whole character would end past byte 79.
        // 81 bytes: one ASCII byte, then 39 characters fill 79 exactly.
        {"over-long lines", {a39 + "い", "a" + a39 + "う", "ok", "二行目"}, 2, {a39, "a" + a39, "ok", "二行目"}, ""},
        {"a card with one line", {"一", "二", "三"}, 2, {"一", "二", "三", ""}, ""},
        {"more than 25 cards", many, 25, {"x", "y", "t2", "t3"}, "t49"},
    };
    const std::string oldFolder = GetGameFolder();
    // The reader looks for its file under the game folder, a setting shared by the whole program.
    // It is put back at the end so that later tests find their own data.
    SetGameFolder(folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        for (const std::string& t : c.tokens) text += Utf8ToSjis(t) + "\r\n";
        // Binary mode keeps the \r\n of the tokens as written; text mode on Windows would add a
        // second \r. The unnamed stream closes at the end of this statement, so the file is
        // complete before it is read.
        std::ofstream(fs::path(folder) / "Data" / "CardExplainList.txt", std::ios::binary) << text;
        std::string lines[CARD_LINE_SLOTS][2];
        // A read must also empty the slots it does not fill. The two short cases use slots 0 and 1
        // only, so this text has to be gone from slot 3 afterwards.
        lines[3][0] = "left from before";
        // The result counts slots, not lines: three tokens give 2, the second slot having an empty
        // second line.
        EXPECT_EQ(ReadCardExplanations(CARD_EXPLAIN_FILE, lines), c.slots);
        EXPECT_EQ((std::vector<std::string>{lines[0][0], lines[0][1], lines[1][0], lines[1][1]}), c.firstSlots);
        EXPECT_EQ(lines[24][1], c.lastSlotLine2);
        for (const auto& slot : lines) EXPECT_LE(SjisLength(slot[0]), CARD_LINE_MAX_BYTES);
        if (c.slots < 4) {
            EXPECT_EQ(lines[3][0], "");
        }
    }
    fs::remove(fs::path(folder) / "Data" / "CardExplainList.txt");
    std::string lines[CARD_LINE_SLOTS][2];
    EXPECT_EQ(ReadCardExplanations(CARD_EXPLAIN_FILE, lines), 0) << "a missing file";
    SetGameFolder(oldFolder);
}

// ---------------------------------------------------------------------------
// The menu's pictures
// ---------------------------------------------------------------------------
TEST_F(PauseMenuTest, GreyBadgePicturesStayAlignedWithTheBadges) {
    // Badge 35 has no picture.
    for (int id : {1, 35, 2}) gPlayerState.badges.push_back(MakeBadgeRecordWithoutIcon(id));
    // Counted before the load, so that the same number after the release proves that no picture is
    // left over.
    const int before = CountLiveHandles();
    MenuResources& r = gMenuResources;
    r.LoadMenuResources();
    // The checks below index the list up to 2, so the test has to stop here if it is shorter.
    ASSERT_EQ(r.greyBadgePictures.size(), 3u);
    EXPECT_GT(r.greyBadgePictures[0], 0);
    // A badge without a picture keeps its place with a 0. If it were skipped, the grey picture of
    // badge 2 would move to index 1 and be shown for badge 35.
    EXPECT_EQ(r.greyBadgePictures[1], 0);
    EXPECT_GT(r.greyBadgePictures[2], 0);
    EXPECT_GT(gPlayerState.badges[0].icon, 0);
    EXPECT_EQ(gPlayerState.badges[1].icon, 0);
    // The handle is copied now because the release empties the list. The copy is used afterwards
    // to ask whether the picture itself is gone.
    const int grey = r.greyBadgePictures[2];
    r.FreeMenuResources();
    EXPECT_EQ(CountLiveHandles(), before) << "every picture of the menu released";
    int w = 0, h = 0;
    EXPECT_EQ(GetImageSize(grey, &w, &h), -1);
    // The records outlive the menu, so their icon goes back to 0 and no released handle stays in
    // the player's badges.
    EXPECT_EQ(gPlayerState.badges[0].icon, 0);
}

TEST_F(PauseMenuTest, AfterAGlobalReleaseTheMenuLeavesTheNewPicturesAlone) {
    gPlayerState.badges.push_back(MakeBadgeRecordWithoutIcon(1));
    MenuResources& r = gMenuResources;
    r.LoadMenuResources();
    // A load from the config page: every picture goes, the new game's
    // badges get their icons again.
    ReleaseAllImages();
    // The pictures are already gone, so the menu has to drop its handles without releasing them.
    // This comes before the new icon is loaded, so that the release further down finds nothing of
    // its own to free.
    r.ForgetHandles();
    SetBadgeRecordIcon(gPlayerState.badges[0]);
    const int icon = gPlayerState.badges[0].icon;
    // With no real picture here, the check that it survives would prove nothing.
    ASSERT_GT(icon, 0);
    r.FreeMenuResources();
    int w = 0, h = 0;
    // A result of 0 means that the handle is still valid; a released one gives -1, as in the test
    // before.
    EXPECT_EQ(GetImageSize(icon, &w, &h), 0);
    EXPECT_EQ(gPlayerState.badges[0].icon, icon);
}

// ---------------------------------------------------------------------------
// The status page
// ---------------------------------------------------------------------------
TEST_F(PauseMenuTest, TheStatusPageShowsTheFiguresAsWritten) {
    PlayerState p;
    p.level = 3;
    // The fraction is cut off, not rounded: 41.9 is shown as 41.
    p.nextExp = 41.9;
    p.hp = 12;
    p.maxHp = 20;
    p.bpMax = 5;
    // The page shows bpMax, the 5, and not the 3 points left after the 2 in use.
    p.bpUsed = 2;
    p.hammerPower = 2;
    p.bShotPower = 1.5;
    // Both shot powers are written with one decimal, so 1 becomes 1.0, while the hammer's 2 stays
    // a whole number.
    p.cShotPower = 1;
    p.skillLevel = 2;
    p.coins = 120;
    p.peachCoins = 7;
    p.defence = 1;
    const std::vector<MenuText> shared = {
        {340, 60, "レベル　3"},
        {480, 60, "NEXT　41"},
        {340, 110, "HP　　　 12/20"},
        {340, 140, "霊力　"},
        {340, 170, "BP　　　 　5"},
        {340, 210, "攻撃力　"},
        {370, 240, "ハンマー　　2 × 1 HIT"},
        {370, 264, "B射撃　　 　1.5 × 6 HIT"},
        {370, 288, "C射撃　　 　1.0 × 10 HIT"},
        {370, 312, "スキル強化　2"},
    };
    // Both layouts begin with the same ten texts, and the comparison depends on order, so the
    // differing ones are appended at the end. The defence appears only in the slide-in layout, the
    // peach coins only on the tab, and the money stands 20 pixels lower in the slide-in.
    std::vector<MenuText> tab = shared, still = shared;
    tab.push_back({340, 360, "所持金　　　120 円"});
    tab.push_back({470, 415, " × 7"});
    still.push_back({340, 350, "防御力　1"});
    still.push_back({340, 380, "所持金　　　120 円"});
    EXPECT_EQ(StatusTexts(p, StatusLayout::TAB), tab);
    EXPECT_EQ(StatusTexts(p, StatusLayout::SLIDE_IN), still);
}

TEST_F(PauseMenuTest, SpiritHexagonsFillByQuarters) {
    struct Case {
        double spirit;
        int maxSpirit;
        std::vector<int> quarters;
    };
    const Case cases[] = {
        {7.25, 9, {4, 4, 4, 4, 4, 4, 4, 1, 0}},
        {0.5, 2, {2, 0}},
        {3, 3, {4, 4, 4}},
        {2.75, 4, {4, 4, 3, 0}},
        {0, 2, {0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<int> got;
        // Hexagon i, counted from 0, shows the spirit above i in quarters, held between 0 and 4.
        // For 7.25 the first seven are full, hexagon 7 has 0.25, which is 1 quarter, and hexagon 8
        // has nothing.
        for (int i = 0; i < c.maxSpirit; ++i) got.push_back(SpiritHexagonQuarters(c.spirit, i));
        EXPECT_EQ(got, c.quarters) << c.spirit;
    }
}

}  // namespace
