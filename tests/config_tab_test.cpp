// The config tab: the volumes, the key configuration and its refusal of an
// A that B would cover, loading a saved game from the menu, the battle
// practice, and the enemy encyclopedia with its list, panel and comments.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "battle/battle_types.h"
#include "battle/enemy_list.h"
#include "events/story_progress.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/master_lists.h"
#include "field/places.h"
#include "harness/event_battle_fixture.h"
#include "harness/harness.h"
#include "harness/pause_menu_fixture.h"
#include "menus/config_tab.h"
#include "menus/encyclopedia.h"
#include "menus/menus.h"
#include "menus/pause_menu.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "platform/sjis.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/save_file.h"
#include "shell/sound_bank.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t A = BUTTON_A, B = BUTTON_B;
constexpr uint32_t UP = PAD_UP, DOWN = PAD_DOWN, LEFT = PAD_LEFT, RIGHT = PAD_RIGHT;
// Pad buttons no row holds with the default settings.
constexpr uint32_t FREE_5 = PadButtonBit(5), FREE_6 = PadButtonBit(6), FREE_11 = PadButtonBit(11);

// Presses of `key`, each followed by a frame with nothing held.
std::vector<uint32_t> Taps(uint32_t key, int count) {
    std::vector<uint32_t> pads;
    for (int i = 0; i < count; ++i) pads.insert(pads.end(), {key, 0});
    return pads;
}

std::vector<uint32_t> Join(std::initializer_list<std::vector<uint32_t>> parts) {
    std::vector<uint32_t> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

void ForgetKnownKinds() { std::memset(gKnownEnemyKinds, 0, sizeof gKnownEnemyKinds); }

class ConfigTabTest : public PauseMenuTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PauseMenuTest::SetUp());
        ForgetKnownKinds();
    }
    void TearDown() override {
        ForgetKnownKinds();
        for (int slot = 1; slot <= 2; ++slot) fs::remove(fs::path(pause_menu_test::LinkedGame()) / SaveFileName(slot));
        PauseMenuTest::TearDown();
    }
    // The config tab run once in `state` with the menu's pictures loaded;
    // the handler's result.
    uint8_t RunTab(PauseMenu& menu, PauseMenuState state) {
        menu.tab = TAB_CONFIG;
        menu.configState = state;
        gMenuResources.LoadMenuResources();
        const uint8_t result = RunConfigTab(menu);
        gMenuResources.FreeMenuResources();
        return result;
    }
};

// ---------------------------------------------------------------------------
// Volumes
// ---------------------------------------------------------------------------
TEST_F(ConfigTabTest, VolumesStepByTenAndStayWithinTheirRange) {
    struct Case {
        const char* name;
        int row;                      // 1 music, 2 effects
        int start;
        uint32_t key;
        int presses;
        int expected;
    };
    const Case cases[] = {
        {"music up to the top", 1, 100, RIGHT, 15, 250},
        {"music past the top", 1, 100, RIGHT, 16, 250},
        {"music down to nothing", 1, 30, LEFT, 4, 0},
        {"effects down from the top", 2, 250, LEFT, 2, 230},
        {"effects up from just under the top", 2, 245, RIGHT, 1, 250},
        {"effects down from just over nothing", 2, 5, LEFT, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gConfig = DefaultConfig();
        int& volume = c.row == 1 ? gConfig.bgmVolume : gConfig.seVolume;
        const int& other = c.row == 1 ? gConfig.seVolume : gConfig.bgmVolume;
        const int otherBefore = other;
        volume = c.start;
        const std::vector<uint32_t> pads = Join({{0}, Taps(DOWN, c.row), Taps(c.key, c.presses), {B}});
        // The last press sounds the cursor even when the volume stays put.
        const int lastPress = static_cast<int>(pads.size()) - 3;
        bool lastPressHeard = false;
        const int start = game_.Frame();
        game_.AtFrame(start + lastPress, [] { Silence(); });
        game_.AtFrame(start + lastPress + 1, [&] { lastPressHeard = Heard(gSoundBank.cursorSound); });
        Pads(pads);
        PauseMenu menu;
        EXPECT_EQ(RunTab(menu, PAUSE_MENU_STATE_PAGE), 0);
        EXPECT_EQ(menu.configState, PAUSE_MENU_STATE_TAB_BAR) << "B went back to the tab bar";
        EXPECT_EQ(volume, c.expected);
        EXPECT_EQ(other, otherBefore);
        EXPECT_TRUE(lastPressHeard);
    }
}

// ---------------------------------------------------------------------------
// Key configuration
// ---------------------------------------------------------------------------
TEST_F(ConfigTabTest, ButtonNumbersNameSingleButtonsOnly) {
    const struct {
        int mask, number;
    } cases[] = {{0x10, 1}, {0x20, 2}, {0x400, 7}, {0x8000, 12}, {0x30, 0}, {0, 0}, {0x1, 0}, {0x10000, 0}};
    for (const auto& c : cases) EXPECT_EQ(ButtonNumberOfMask(c.mask), c.number) << std::hex << c.mask;
}

TEST_F(ConfigTabTest, KeyConfigLetsRowsShareButtonsAndRefusesOnlyAnAThatBCovers) {
    struct Case {
        const char* name;
        std::vector<uint32_t> pads;   // from the entry read; the page must have left by their end
        size_t actionPad;             // the pad whose sound is checked
        int refusedOrConfirmed;       // 1 confirm, -1 refusal
        GameConfig after;
    };
    const GameConfig d = DefaultConfig();
    GameConfig freshC = d, pairC = d, sharedC = d, freeAndD = d, newA = d, aOverB = d, startOnA = d;
    freshC.buttonC = static_cast<int>(FREE_5);
    pairC.buttonC = static_cast<int>(FREE_5 | FREE_6);
    sharedC.buttonC = 0x30;   // the first and second pad buttons, A's and B's
    freeAndD.buttonC = static_cast<int>(FREE_5 | PadButtonBit(4));
    newA.buttonA = static_cast<int>(FREE_11);
    aOverB.buttonA = static_cast<int>(B | FREE_5);
    startOnA.buttonStart = static_cast<int>(A);
    // Row r to the last row takes r + 1 presses of up; the old A does
    // nothing there once A has a new button.
    const Case cases[] = {
        {"C on a free button", Join({{0}, Taps(DOWN, 2), {FREE_5, 0}, Taps(UP, 3), {A}}), 5, 1, freshC},
        {"C on two free buttons at once", Join({{0}, Taps(DOWN, 2), {FREE_5 | FREE_6, 0}, Taps(UP, 3), {A}}), 5, 1,
         pairC},
        {"C on A's and B's buttons at once", Join({{0}, Taps(DOWN, 2), {A | B, 0}, Taps(UP, 3), {A}}), 5, 1,
         sharedC},
        {"C on one free button and D's", Join({{0}, Taps(DOWN, 2), {FREE_5 | PadButtonBit(4), 0}, Taps(UP, 3), {A}}),
         5, 1, freeAndD},
        {"START on A's button", Join({{0}, Taps(DOWN, 6), {A, 0}, Taps(DOWN, 2), {A}}), 13, 1, startOnA},
        {"A on its own button again", Join({{0}, {A, 0}, Taps(UP, 1), {A}}), 1, 1, d},
        {"A on a free button, then left with it", Join({{0}, {FREE_11, 0}, Taps(UP, 1), {A, 0, FREE_11}}), 1, 1,
         newA},
        // A keeps a button of its own beside B's: that one still enters
        // the pages, and it leaves here.
        {"A on B's button and a free one", Join({{0}, {B | FREE_5, 0}, Taps(UP, 1), {FREE_5}}), 1, 1, aOverB},
        // Every button of A also B's: B, tested first on the tab bars,
        // would take every press of A, and no page could be entered again.
        {"B on A's button", Join({{0}, Taps(DOWN, 1), {A, 0}, Taps(UP, 2), {A}}), 3, -1, d},
        {"B on A's button and a free one", Join({{0}, Taps(DOWN, 1), {A | FREE_5, 0}, Taps(UP, 2), {A}}), 3, -1, d},
        {"A on B's button", Join({{0}, {B, 0}, Taps(UP, 1), {A}}), 1, -1, d},
        // Held sideways the page stands still: the down and the button
        // pressed meanwhile do nothing.
        {"right held", Join({{0, RIGHT, RIGHT | DOWN, RIGHT | FREE_5, 0}, Taps(UP, 1), {A}}), 3, 0, d},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gConfig = DefaultConfig();
        const int start = game_.Frame();
        int confirm = 0, refusal = 0;
        game_.AtFrame(start + static_cast<int>(c.actionPad), [] { Silence(); });
        game_.AtFrame(start + static_cast<int>(c.actionPad) + 1, [&] {
            confirm = Heard(gSoundBank.confirmSound);
            refusal = Heard(gSoundBank.refusalSound);
        });
        Pads(c.pads);
        gMenuResources.LoadMenuResources();
        RunKeyConfig();
        gMenuResources.FreeMenuResources();
        EXPECT_EQ(game_.Frame() - start, static_cast<int>(c.pads.size()) - 1) << "left at the last pad";
        EXPECT_EQ(confirm, c.refusedOrConfirmed == 1);
        EXPECT_EQ(refusal, c.refusedOrConfirmed == -1);
        EXPECT_EQ(FormatConfigText(gConfig), FormatConfigText(c.after));
    }
}

// What the key configuration sets, the menu writes and the title reads back
// as it is, without a warning: buttons pressed together, a row on a button
// no row had.
TEST_F(ConfigTabTest, WhatTheKeyConfigSetsTheTitleReadsBackWithoutAWarning) {
    gConfig = DefaultConfig();
    // C on two free buttons at once; START on a free one; back and leave.
    Pads(Join({{0}, Taps(DOWN, 2), {FREE_5 | FREE_6, 0}, Taps(DOWN, 4), {FREE_11, 0}, Taps(DOWN, 2), {A}}));
    gMenuResources.LoadMenuResources();
    RunKeyConfig();
    gMenuResources.FreeMenuResources();
    ASSERT_EQ(gConfig.buttonC, static_cast<int>(FREE_5 | FREE_6));
    ASSERT_EQ(gConfig.buttonStart, static_cast<int>(FREE_11));
    ASSERT_TRUE(WriteConfigFile(gConfig));
    testing::internal::CaptureStderr();
    const GameConfig read = ReadConfigFile();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(FormatConfigText(read), FormatConfigText(gConfig));
    fs::remove(ConfigPath());
}

// ---------------------------------------------------------------------------
// Loading a saved game
// ---------------------------------------------------------------------------
// From the status page: left to the config tab, A into the page, down to
// the load row and A; the file select's panels slide in for 36 frames.
std::vector<uint32_t> ToTheFileSelect() { return Join({{0, LEFT, 0, A, 0}, Taps(DOWN, 3), {A}}); }
constexpr int FILE_SELECT_SLIDE_IN = 36;

TEST_F(ConfigTabTest, LoadingASaveReplacesTheGameAndTheMenuLeavesItsPicturesAlone) {
    // Slot 1 holds a game at the story step that shows the doctor scene,
    // with a badge; the game in progress has a badge of its own.
    gWorld.StartGame();
    gWorld.storyProgress = STORY_BRISA_BEATEN;
    gPlayerState.badges.push_back(MakeBadgeRecordWithoutIcon(2));
    ASSERT_TRUE(WriteSaveFile(1));
    gWorld.StartGame();
    gPlayerState.badges.push_back(MakeBadgeRecordWithoutIcon(1));

    std::vector<uint32_t> pads = ToTheFileSelect();
    pads.resize(pads.size() + FILE_SELECT_SLIDE_IN, 0);
    pads.push_back(A);   // slot 1, where the cursor starts
    // Then A on every other frame turns the doctor scene's pages.
    for (int i = 0; i < 60; ++i) pads.insert(pads.end(), {0, A});
    PadsAfterSlideIn(pads);
    EXPECT_EQ(RunPauseMenu(), 0);
    EXPECT_EQ(PumpWindowMessages(), 0) << "closed by the load, not by the frame cap";
    EXPECT_EQ(gPauseMenu.configState, PAUSE_MENU_STATE_CLOSE);
    EXPECT_EQ(gWorld.continueFromSave, 1);
    EXPECT_EQ(gWorld.storyProgress, STORY_DOCTOR_VISIT_DECIDED) << "the loaded story 8 plays the doctor scene";
    EXPECT_EQ(gWorld.world, WORLD_VILLAGE);
    EXPECT_EQ(gWorld.area, AREA_VILLAGE_SQUARE);
    // The close released nothing: the loaded game's badge kept its icon
    // (a close that thought the menu's pictures still loaded would have
    // released it), and its pictures and fonts are live.
    ASSERT_EQ(gPlayerState.badges.size(), 1u);
    EXPECT_EQ(gPlayerState.badges[0].id, 2);
    EXPECT_NE(gPlayerState.badges[0].icon, 0);
    int w = 0, h = 0;
    EXPECT_EQ(GetImageSize(gView.stagePicture, &w, &h), 0) << "the new stage picture is live";
    EXPECT_GT(MeasureTextWithFont("あ", gView.listFont), 0) << "the new fonts are live";
    EXPECT_EQ(gMenuResources.cursorIcon, 0);
    EXPECT_TRUE(gMenuResources.greyBadgePictures.empty());
    // And nothing of the menu's is left over: a later opening and close
    // releases just what it loaded.
    const int live = CountLiveHandles();
    PadsAfterSlideIn({0, B});
    EXPECT_EQ(RunPauseMenu(), 0);
    EXPECT_EQ(CountLiveHandles(), live);
}

TEST_F(ConfigTabTest, LoadingAnEmptySlotStartsANewGameAndBackingOutChangesNothing) {
    gWorld.StartGame();
    gWorld.storyProgress = STORY_PILKA_JOINED;
    // Backed out of with B: the page is still there, and two B close the menu.
    std::vector<uint32_t> pads = ToTheFileSelect();
    pads.resize(pads.size() + FILE_SELECT_SLIDE_IN, 0);
    pads.insert(pads.end(), {B, 0, B, 0, B});
    PadsAfterSlideIn(pads);
    EXPECT_EQ(RunPauseMenu(), 0);
    EXPECT_EQ(PumpWindowMessages(), 0);
    EXPECT_EQ(gWorld.storyProgress, STORY_PILKA_JOINED);
    EXPECT_EQ(gPauseMenu.configState, PAUSE_MENU_STATE_CLOSE);

    // Slot 2 is empty: a new game with the prologue and the first partner,
    // every page of theirs turned and the practice declined (down and A).
    pads = ToTheFileSelect();
    pads.resize(pads.size() + FILE_SELECT_SLIDE_IN, 0);
    pads.insert(pads.end(), {RIGHT, 0, A});
    for (int i = 0; i < 1200; ++i) pads.push_back(i % 2 ? A | DOWN : 0);
    PadsAfterSlideIn(pads);
    game_.CloseAtFrame(game_.Frame() + 1600);
    EXPECT_EQ(RunPauseMenu(), 0);
    EXPECT_EQ(PumpWindowMessages(), 0);
    EXPECT_EQ(gWorld.saveSlot, 2);
    EXPECT_EQ(gWorld.continueFromSave, 0);
    EXPECT_EQ(gWorld.storyProgress, STORY_OMRA_JOINED);
    EXPECT_EQ(gWorld.world, WORLD_VILLAGE);
    EXPECT_EQ(gWorld.area, 1);
}

// ---------------------------------------------------------------------------
// The battle practice
// ---------------------------------------------------------------------------
class ConfigPracticeTest : public EventBattleTest {
protected:
    void TearDown() override {
        gMenuResources.ForgetHandles();
        EventBattleTest::TearDown();
    }
};

TEST_F(ConfigPracticeTest, ThePracticeBattlePutsThePlayerBackAndClosesTheMenu) {
    gConfig = DefaultConfig();
    PlayerState& p = gPlayerState;
    GameWorld& w = gWorld;
    p.x = 321;
    p.y = 222;
    p.vx = 3;
    p.vy = -2;
    p.currentPartner = 1;
    w.partnerVX = 5;
    w.partnerVY = -1;
    w.partnerBobSpeed = 0.2;
    w.partnerAbilityState = 1;
    w.musicFadeIn = 0;
    gMenuResources.LoadMenuResources();

    // Down to the practice row and A; the pilot plays the battle and flees.
    const std::vector<uint32_t> pads = Join({{0}, Taps(DOWN, 4), {A}});
    BattlePilot pilot(Tactic::FLEE);
    const int start = game_.Frame();
    game_.CloseAtFrame(start + pause_menu_test::FRAME_CAP);
    SetScriptedPad([&] {
        const size_t i = static_cast<size_t>(GetFlipCount() - start);
        return i < pads.size() ? pads[i] : pilot.Read();
    });
    PauseMenu menu;
    menu.tab = TAB_CONFIG;
    menu.configState = PAUSE_MENU_STATE_PAGE;
    EXPECT_EQ(RunConfigTab(menu), 1);
    EXPECT_EQ(PumpWindowMessages(), 0) << "the battle ended before the frame cap";
    EXPECT_EQ(menu.configState, PAUSE_MENU_STATE_CLOSE);
    ASSERT_FALSE(pilot.modesAtMenus.empty());
    EXPECT_EQ(pilot.modesAtMenus.front(), BATTLE_MODE_PRACTICE);
    EXPECT_EQ(gBattleFled, 1);
    EXPECT_EQ(p.x, 321);
    EXPECT_EQ(p.y, 222);
    EXPECT_EQ(p.vx, 3);
    EXPECT_EQ(p.vy, -2);
    EXPECT_EQ(w.partnerAbilityState, 0);
    EXPECT_EQ(w.partnerVX, 0);
    EXPECT_EQ(w.partnerVY, 0);
    EXPECT_EQ(w.partnerBobSpeed, 0.05);
    EXPECT_EQ(w.musicFadeIn, 1);
    EXPECT_NE(IsSoundPlaying(gSoundBank.areaMusic), 0);
    gMenuResources.FreeMenuResources();
}

// ---------------------------------------------------------------------------
// The enemy encyclopedia
// ---------------------------------------------------------------------------
const char* const LIST_HEADER = "名前 レベル 最大HP 打撃 B弾威力 B弾数 C弾威力 C弾数 防御 高度";

// An enemy list of the given rows (each "name level hp ..." in UTF-8), on
// lines 2 and on, in a folder of its own; returns the folder.
std::string WriteEnemyList(const std::string& name, const std::vector<std::string>& rows) {
    const std::string folder = HeadlessGame::TempFolder(name);
    fs::create_directories(fs::path(folder) / "Data");
    std::string text = Utf8ToSjis(LIST_HEADER) + "\r\n";
    for (const std::string& row : rows) text += Utf8ToSjis(row) + "\r\n";
    std::ofstream(fs::path(folder) / "Data" / "EnemyList.txt", std::ios::binary) << text;
    return folder;
}

std::string Row(const std::string& name) { return name + " 3 12 2 1.5 2 2.9 3 1 0"; }

class EncyclopediaTest : public ConfigTabTest {
protected:
    void TearDown() override {
        SetGameFolder(pause_menu_test::LinkedGame());
        ConfigTabTest::TearDown();
    }
};

TEST_F(EncyclopediaTest, TheListRunsToTheHighestKnownKindAndReadsNoFurther) {
    std::vector<std::string> rows;
    for (int k = 0; k <= 20; ++k) rows.push_back(Row("kind" + std::to_string(k)));
    rows.push_back("broken 1");   // kind 21's row is cut short: it must not be read
    SetGameFolder(WriteEnemyList("encyclopedia-list", rows));

    Encyclopedia none;
    none.Open(ENEMY_LIST_PATH);
    EXPECT_EQ(none.RowTexts(), (std::vector<MenuText>{{40, 80, "No.1"}, {100, 80, "？？？？"}}));
    EXPECT_EQ(none.Shown(), nullptr);
    none.Close();

    gKnownEnemyKinds[3] = gKnownEnemyKinds[20] = 1;
    Encyclopedia list;
    testing::internal::CaptureStderr();
    list.Open(ENEMY_LIST_PATH);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(list.entries.size(), 21u);
    std::vector<MenuText> firstRows = list.RowTexts();
    ASSERT_EQ(firstRows.size(), 24u) << "twelve rows of number and name";
    EXPECT_EQ(firstRows[6], (MenuText{40, 155, "No.4"}));
    EXPECT_EQ(firstRows[7], (MenuText{100, 155, "kind3"}));
    for (size_t i = 1; i < firstRows.size(); i += 2) {
        if (i != 7) {
            EXPECT_EQ(firstRows[i].text, "？？？？") << i;
        }
    }

    // Up from the first row: the 21st row, with rows 10 to 21 shown.
    list.CursorUp();
    EXPECT_EQ(list.cursor, 20);
    const std::vector<MenuText> lastRows = list.RowTexts();
    ASSERT_EQ(lastRows.size(), 24u);
    EXPECT_EQ(lastRows.front(), (MenuText{40, 80, "No.10"}));
    EXPECT_EQ(lastRows[22], (MenuText{40, 355, "No.21"}));
    EXPECT_EQ(lastRows[23], (MenuText{100, 355, "kind20"}));
    ASSERT_NE(list.Shown(), nullptr);
    EXPECT_EQ(list.Shown()->record.kind, 20);
    // Down from the last row: back to the top.
    list.CursorDown();
    EXPECT_EQ(list.cursor, 0);
    EXPECT_EQ(list.RowTexts()[0].text, "No.1");
    EXPECT_EQ(list.Shown(), nullptr);
    list.Close();
}

TEST_F(EncyclopediaTest, BadRowsAreCutOrZeroedWithAWarningNamingFileAndLine) {
    std::string nine, ten;
    for (int i = 0; i < 9; ++i) nine += "あ";
    ten = nine + "い";
    SetGameFolder(WriteEnemyList("encyclopedia-rows", {
                                                          Row(ten),              // kind 0, line 2: 20 bytes
                                                          Row("a" + ten),        // kind 1, line 3: 21 bytes
                                                          Row("abcdefghijklmnopqrs"),  // kind 2: 19 bytes, kept
                                                          "x lv 12 2 1.5 2 2.9 3 1 0",  // kind 3, line 5
                                                      }));
    testing::internal::CaptureStderr();
    const std::vector<EncyclopediaEntry> entries = ReadEncyclopediaEntries(ENEMY_LIST_PATH, 5, false);
    const std::string warnings = testing::internal::GetCapturedStderr();
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0].record.name, nine);
    EXPECT_EQ(entries[1].record.name, "a" + nine);
    EXPECT_EQ(entries[2].record.name, "abcdefghijklmnopqrs");
    EXPECT_EQ(entries[3].record.level, 0);
    EXPECT_EQ(entries[3].record.maxHp, 12);
    // Kinds 4 and 5 have no row: blank.
    EXPECT_EQ(entries[5].record.name, "");
    EXPECT_EQ(entries[5].record.maxHp, 0);
    EXPECT_EQ(entries[5].record.kind, 5);
    for (const char* expected : {"EnemyList.txt, line 2: enemy kind 0: name", "line 3: enemy kind 1: name",
                                 "line 5: enemy kind 3: level", "the list ends before the row of enemy kind 4"})
        EXPECT_NE(warnings.find(expected), std::string::npos) << expected << "\n" << warnings;
    EXPECT_EQ(warnings.find("kind 2"), std::string::npos) << warnings;
}

TEST_F(EncyclopediaTest, ThePanelShowsTheListValuesWithTheShotPowersTruncated) {
    EnemySlot e;
    e.level = 3;
    e.maxHp = 12;
    e.melee = 2;
    e.bShotPower = 1.5;
    e.bShotHits = 2;
    e.cShotPower = 2.9;
    e.cShotHits = 3;
    e.defence = 1;
    EXPECT_EQ(EnemyPanelTexts(e), (std::vector<MenuText>{
                                      {260, 100, "レベル　3"},
                                      {260, 140, "最大HP　12"},
                                      {260, 180, "攻撃力"},
                                      {300, 220, "打撃　 2"},
                                      {300, 260, "B射撃　1×2Hit"},
                                      {300, 300, "C射撃　2×3Hit"},
                                      {260, 340, "防御力　1"},
                                  }));
}

TEST_F(EncyclopediaTest, KindsWithoutACommentShowBlankLines) {
    struct Case {
        int kind;
        bool firstLine, secondLine;   // whether each holds more than one full-width space
    };
    const Case cases[] = {{0, true, true},   {5, true, false},  {21, true, true},  {22, false, false},
                          {23, true, true},  {48, true, false}, {49, false, false}, {62, false, false},
                          {95, false, false}, {-1, false, false}, {1000, false, false}};
    for (const Case& c : cases) {
        std::string lines[2] = {"left over", "left over"};
        WriteEnemyComment(lines, c.kind);
        EXPECT_EQ(SjisLength(lines[0]) > 2, c.firstLine) << c.kind;
        EXPECT_EQ(SjisLength(lines[1]) > 2, c.secondLine) << c.kind;
        if (!c.firstLine) {
            EXPECT_EQ(lines[0], "") << c.kind;
            EXPECT_EQ(lines[1], "") << c.kind;
        } else if (!c.secondLine) {
            EXPECT_EQ(lines[1], "　") << c.kind;
        }
    }
    for (int kind = 0; kind < KNOWN_ENEMY_KIND_SLOTS; ++kind) {
        std::string lines[2];
        WriteEnemyComment(lines, kind);
        EXPECT_LE(SjisLength(lines[0]), 79) << kind;
        EXPECT_LE(SjisLength(lines[1]), 79) << kind;
    }
}

TEST_F(EncyclopediaTest, ThePageShowsKindsPastEveryTableAndLeavesWithBSilently) {
    // Known: a commented kind with a picture, kind 22 (no picture, no
    // comment), kind 56 (no picture key) and kind 80 (no row in the list).
    for (int kind : {4, 22, 56, 80}) gKnownEnemyKinds[kind] = 1;
    gMenuResources.LoadMenuResources();
    const int live = CountLiveHandles();
    // Down through 4 and 5, up past the top to 80 and on to 56 and 22.
    std::vector<uint32_t> pads = Join({{0}, Taps(DOWN, 5), Taps(UP, 6), Taps(UP, 24), Taps(UP, 34), {B}});
    const int start = game_.Frame();
    Pads(pads);
    game_.AtFrame(start + static_cast<int>(pads.size()) - 1, [] { Silence(); });
    PauseMenuState state = PAUSE_MENU_STATE_PAGE;
    testing::internal::CaptureStderr();
    RunEncyclopedia(state);
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(game_.Frame() - start, static_cast<int>(pads.size()) - 1) << "B left";
    EXPECT_EQ(state, PAUSE_MENU_STATE_PAGE);
    EXPECT_FALSE(Heard(gSoundBank.cancelSound));
    EXPECT_FALSE(Heard(gSoundBank.cursorSound));
    EXPECT_EQ(CountLiveHandles(), live) << "the entries' pictures are released";
    EXPECT_NE(warnings.find("enemy kind 70"), std::string::npos) << warnings;
    gMenuResources.FreeMenuResources();
}

}  // namespace
