// Stage tables into the stage vectors: the flag rules, the enemy count and
// the beaten enemies, the dungeon floors, the fix-ups and the checks on
// what the files hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "field/field_view.h"
#include "field/game_world.h"
#include "field/stage_data.h"
#include "harness/harness.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

const char* const OBJECT_HEADER = "type x y radius angularSpeed valueA valueB param flagIndex\n";
const char* const ENEMY_HEADER = "kind x y speed spare1 spare2 spare3 d1 d2\n";
const char* const ITEM_HEADER = "kind id x y flagIndex\n";

// Binary mode puts the bytes on disk unchanged, which the tests of line ends and Shift-JIS tokens
// depend on. An existing file is replaced, so a test can write a stage's tables again and again in
// one folder.
void WriteFile(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// A game folder holding the three tables of one stage.
class StageFixture {
public:
    // The globals outlive a test, so each fixture starts from a fresh world and player. The
    // dungeon list is emptied too, so that a dungeon load has to build it itself.
    explicit StageFixture(const std::string& name) : folder_(HeadlessGame::TempFolder(name)), game_(folder_) {
        gWorld = GameWorld();
        gPlayerState = PlayerState();
        gView.dungeonKinds.clear();
        gView.npcFrames.clear();
    }
    bool Started() const { return game_.Started(); }

    // Writes all three files even when only one matters, because a load ends the program when one
    // is missing. An argument left out gives a table with just its header. The object file has no
    // underscore in its name, the other two have one.
    void Tables(int world, int area, const std::string& objects, const std::string& enemies = "",
                const std::string& items = "") {
        const std::string stage = folder_ + "/Data/Stage" + std::to_string(world) + "-" + std::to_string(area);
        WriteFile(stage + "Object.txt", OBJECT_HEADER + objects);
        WriteFile(stage + "_Enemy.txt", ENEMY_HEADER + enemies);
        WriteFile(stage + "_Item.txt", ITEM_HEADER + items);
    }
    // The stage is chosen through the globals, since LoadStageData takes nothing but the
    // continuing flag. The rest of gWorld is left alone here, so flags a test sets beforehand are
    // seen by the load.
    void Load(int world, int area, bool continuing = false) {
        gWorld.world = static_cast<int16_t>(world);
        gWorld.area = static_cast<int16_t>(area);
        LoadStageData(continuing);
    }
    const std::string& Folder() const { return folder_; }

private:
    // Must stay declared before game_: members are initialised in the order of declaration, and
    // game_ is constructed from this path.
    std::string folder_;
    HeadlessGame game_;
};

// The types in vector order, so that one comparison checks which objects were loaded, how many,
// and at which index.
std::vector<int> Types() {
    std::vector<int> types;
    for (const StageObject& o : gWorld.stageObjects) types.push_back(o.type);
    return types;
}

}  // namespace

// A set flag has one of three results: the entry is dropped, it stays as type 255 with no size so
// that later indices do not shift, or it loads in its used form (14 becomes 15, 17 becomes 18, an
// item block becomes 0). Each case loads a table of one entry, whose last token is the flag index.
TEST(StageData, ObjectFlagsDecideWhatLoadsAndHow) {
    StageFixture stage("stage-flags");
    ASSERT_TRUE(stage.Started());
    struct Case {
        const char* name;
        const char* entry;
        bool objectFlag;     // objectFlags[5]
        bool itemFlag;       // itemTakenFlags[5]
        bool kept;
        int type, halfWidth, halfHeight;
        double y;
    } cases[] = {
        {"big block", "7 100 200 0 0 0 0 0 5", false, false, true, 7, 115, 115, 200},
        {"broken big block", "7 100 200 0 0 0 0 0 5", true, false, false, 0, 0, 0, 0},
        {"burnt obstacle: its place kept", "23 100 200 0 0 0 0 0 5", true, false, true, 255, 0, 0, 200},
        {"opened lattice", "13 100 200 0 0 0 0 0 5", true, false, true, 13, 20, 60, 80},
        {"pressed switch", "14 100 200 0 0 0 0 2 5", true, false, true, 15, 0, 0, 200},
        {"raised switch", "14 100 200 0 0 0 0 2 5", false, false, true, 14, 25, 25, 200},
        {"used super block", "17 100 200 0 0 0 0 0 5", true, false, true, 18, 25, 25, 200},
        {"taken item block", "1 100 200 0 0 0 0 3 5", false, true, true, 0, 25, 25, 200},
        {"item block", "12 100 200 0 0 0 0 3 5", false, false, true, 12, 25, 25, 200},
        {"sideways pipe to itself", "8 100 200 0 0 0 0 2 1", true, false, true, 8, 100, 50, 200},
        {"long wall lying", "29 100 200 0 0 0 0 1 5", false, false, true, 29, 375, 20, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage.Tables(1, 2, std::string(c.entry) + "\n");
        // Both flags are assigned in every round, before the load that reads them; a flag left
        // over from the case before would change the result.
        gWorld.objectFlags[5] = c.objectFlag;
        gWorld.itemTakenFlags[5] = c.itemFlag;
        stage.Load(1, 2);
        ASSERT_EQ(gWorld.stageObjects.size(), c.kept ? 1u : 0u);
        // The vector is empty for a dropped entry, so the checks on its first element must be
        // skipped.
        if (!c.kept) continue;
        const StageObject& o = gWorld.stageObjects[0];
        EXPECT_EQ(o.type, c.type);
        EXPECT_EQ(o.halfWidth, c.halfWidth);
        EXPECT_EQ(o.halfHeight, c.halfHeight);
        EXPECT_EQ(o.y, c.y);
        // The centre keeps the file's y even when the object itself is moved: the opened lattice
        // goes up by twice its half height, 200 - 2 x 60 = 80, while centreY stays 200.
        EXPECT_EQ(o.centreY, 200);
        EXPECT_EQ(o.flagIndex, c.type == 8 ? 1 : 5);   // a pipe's is its target, not a flag
    }
}

// Types 16 and 6 bring no size of their own and take the one left by the entry before, so the
// order of the rows decides the result. Each follows a type of a different size, which shows that
// the size carried over is the latest and not the first.
TEST(StageData, SignboardsAndBlackBoxesKeepTheSizeOfTheEntryBefore) {
    StageFixture stage("stage-inherit");
    ASSERT_TRUE(stage.Started());
    stage.Tables(1, 2,
                 "10 50 50 0 0 0 0 0 0\n"     // first entry: a block's size
                 "4 100 100 0 0 0 0 0 0\n"    // lift 35 x 20
                 "16 150 150 0 0 0 0 0 0\n"   // keeps 35 x 20
                 "27 200 200 0 0 0 0 0 0\n"   // push block 50 x 50
                 "6 250 250 0 0 0 0 0 0\n");  // keeps 50 x 50
    stage.Load(1, 2);
    ASSERT_EQ(gWorld.stageObjects.size(), 5u);
    // Half width and half height in table order; the pairs at index 2 and 4 repeat the one before
    // them.
    const int expected[][2] = {{25, 25}, {35, 20}, {35, 20}, {50, 50}, {50, 50}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(gWorld.stageObjects[i].halfWidth, expected[i][0]) << i;
        EXPECT_EQ(gWorld.stageObjects[i].halfHeight, expected[i][1]) << i;
    }
}

// Entries are counted by their nine tokens and not by lines: blank lines add nothing, a last entry
// with four of its tokens is left out, and one without a line end still counts. The long line has
// 173 bytes, with its whole entry in the first 23.
TEST(StageData, EnemyCountIsTheNumberOfCompleteEntries) {
    StageFixture stage("stage-enemy-count");
    ASSERT_TRUE(stage.Started());
    const std::string entry = "0 300 200 1.5 0 0 0 0 0\n";
    struct Case {
        const char* name;
        std::string enemies;
        size_t count;
    } cases[] = {
        {"header only", "", 0},
        {"one", entry, 1},
        {"trailing blank lines", entry + entry + "\n\n\n", 2},
        {"a line longer than 99 bytes", "0 300 200 1.5 0 0 0 0 0" + std::string(150, ' ') + "\n" + entry, 2},
        {"an unfinished last entry", entry + "1 400 200 2", 1},
        {"no line end at the end", entry + "0 300 200 1.5 0 0 0 0 0", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage.Tables(1, 3, "", c.enemies);
        stage.Load(1, 3);
        EXPECT_EQ(gWorld.fieldEnemies.size(), c.count);
        // The counter is kept apart from the vector, so both are checked to agree.
        EXPECT_EQ(gWorld.fieldEnemyCount, c.count);
    }
}

// A beaten enemy and one of an unknown kind are switched off with state 0 instead of being
// removed, because other data refers to enemies by their index.
TEST(StageData, BeatenAndBadEnemiesStayInTheirPlaces) {
    StageFixture stage("stage-enemy-beaten");
    ASSERT_TRUE(stage.Started());
    stage.Tables(2, 4, "",
                 "0 100 200 1 0 0 0 0 0\n"
                 "1 200 200 2 0 0 0 0 0\n"
                 "999 300 200 3 0 0 0 0 0\n"   // no such kind
                 "4 400 200 4 7 8 9 0 0\n");   // no settings row: those of the entry before
    // World, area and the index counted from 0, so this is the second row. It has to be recorded
    // before the load, which turns it into a state.
    gWorld.defeatedEnemies.Add(2, 4, 1);
    // The capture has to enclose just the load; fetching the text also ends it, so failures
    // reported later reach the real stderr.
    testing::internal::CaptureStderr();
    stage.Load(2, 4);
    const std::string warnings = testing::internal::GetCapturedStderr();

    ASSERT_EQ(gWorld.fieldEnemies.size(), 4u);
    EXPECT_EQ(gWorld.fieldEnemyCount, 4);
    const int16_t states[] = {1, 0, 0, 1};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(gWorld.fieldEnemies[i].state, states[i]) << i;
        EXPECT_EQ(gWorld.fieldEnemies[i].x, 100.0 * (i + 1)) << i;   // the party rows stay aligned
    }
    EXPECT_NE(warnings.find("Stage2-4_Enemy.txt"), std::string::npos) << warnings;
    EXPECT_NE(warnings.find("line 4"), std::string::npos) << warnings;
    // An unknown kind is replaced by 0, which keeps the entry usable as an index into tables by
    // kind.
    EXPECT_EQ(gWorld.fieldEnemies[2].kind, 0);

    // The first values come straight from the row's tokens (speed 4, third spare 9); vx and
    // shotTimer have no column and are starting values set by the load.
    const FieldEnemy& last = gWorld.fieldEnemies[3];
    EXPECT_EQ(last.kind, 4);
    EXPECT_EQ(last.speed, 4.0);
    EXPECT_EQ(last.spare3, 9.0);
    EXPECT_EQ(last.vx, -1.0);
    EXPECT_EQ(last.shotTimer, 10);
    // Kind 0's settings came from the entry with the unknown kind.
    EXPECT_EQ(last.sightHalfWidth, 200);
    EXPECT_EQ(last.sightHalfHeight, 50);
    EXPECT_EQ(last.behaviour, 0);

    // The beaten enemy still receives the settings of its kind; only its state differs.
    const FieldEnemy& pixie = gWorld.fieldEnemies[1];
    EXPECT_EQ(pixie.sightHalfWidth, 320);
    EXPECT_EQ(pixie.sightHalfHeight, 150);
    EXPECT_EQ(pixie.ignoresLedges, 1);
    EXPECT_EQ(pixie.behaviour, 1);
}

// A bad entry is left out and the load goes on. The limits are tried at the first value outside
// them: object flag 256 with 0..255 allowed, item flag 192 with 0..191. A pipe's target is counted
// from 1, so 9 means object 8 and 1 means object 0. The last pipe's number does not even fit in 32
// bits.
TEST(StageData, BadIndicesInTablesAreDroppedWithAWarning) {
    StageFixture stage("stage-bad-index");
    ASSERT_TRUE(stage.Started());
    stage.Tables(1, 4,
                 "0 10 10 0 0 0 0 0 0\n"
                 "7 20 20 0 0 0 0 0 256\n"    // object flags hold 256
                 "1 30 30 0 0 0 0 1 192\n"    // item flags hold 192
                 "35 40 40 0 0 0 0 0 0\n"     // no such type
                 "8 50 50 0 0 0 0 0 9\n"      // a pipe to object 8 of 4
                 "8 60 60 0 0 0 0 0 1\n"      // a pipe to object 0
                 "8 70 70 0 0 0 0 0 -7777777775\n",   // a pipe to the lowest index and below
                 "",
                 "0 1 100 100 3\n"
                 "0 8 100 100 4\n"     // bag items 1..7
                 "5 1 100 100 5\n"     // no such kind
                 "2 44 100 100 6\n"
                 "3 26 100 100 7\n"    // cards 1..25
                 "4 0 100 100 192\n"
                 "4 0 100 100 8\n");
    testing::internal::CaptureStderr();
    stage.Load(1, 4);
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Types(), (std::vector<int>{0, 8}));
    EXPECT_EQ(gWorld.stageObjects[1].flagIndex, 1);
    ASSERT_EQ(gWorld.lyingItems.size(), 3u);
    EXPECT_EQ(gWorld.lyingItems[0].flagIndex, 3);
    EXPECT_EQ(gWorld.lyingItems[1].flagIndex, 6);
    EXPECT_EQ(gWorld.lyingItems[2].flagIndex, 8);
    // Every dropped entry must be named with its file and line, five for the objects and four for
    // the items.
    for (const char* where : {"Stage1-4Object.txt, line 3", "Stage1-4Object.txt, line 4", "Stage1-4Object.txt, line 5",
                              "Stage1-4Object.txt, line 6", "Stage1-4Object.txt, line 8", "Stage1-4_Item.txt, line 3", "Stage1-4_Item.txt, line 4",
                              "Stage1-4_Item.txt, line 6", "Stage1-4_Item.txt, line 7"})
        EXPECT_NE(warnings.find(where), std::string::npos) << where << "\n" << warnings;
}

TEST(StageData, TakenItemsStayTakenAndContinuingStandsAtTheLastSaveBlock) {
    StageFixture stage("stage-items-save");
    ASSERT_TRUE(stage.Started());
    stage.Tables(1, 5,
                 "3 400 300 0 0 0 0 0 0\n"
                 "0 500 300 0 0 0 0 0 0\n"
                 "3 900 300 0 0 0 0 0 0\n",
                 "", "0 1 10 20 7\n3 25 30 40 8\n");
    // Flag 7 belongs to the first of the two items, so only the card with flag 8 is left lying
    // after the load.
    gWorld.itemTakenFlags[7] = 1;
    gPlayerState.x = 123;
    gPlayerState.y = 77;
    stage.Load(1, 5, false);
    EXPECT_EQ(gPlayerState.x, 123);
    ASSERT_EQ(gWorld.lyingItems.size(), 1u);
    EXPECT_EQ(gWorld.lyingItems[0].kind, 3);
    EXPECT_EQ(gWorld.lyingItems[0].id, 25);
    EXPECT_EQ(gWorld.lyingItems[0].x, 30);

    // The same tables again, now continuing. The first load left the player at 123, so the jump to
    // 900 comes from this one: of the type 3 objects at 400 and 900 the last in the table is
    // taken. His y is not changed.
    stage.Load(1, 5, true);
    EXPECT_EQ(gPlayerState.x, 900);
    EXPECT_EQ(gPlayerState.y, 77);
    // The partner is put behind the player as he stood before the load.
    EXPECT_EQ(gWorld.partnerX, 123 - 80);
    EXPECT_EQ(gWorld.partnerY, 77 - 30);
}

// For world 10 the area is the floor. Only the object table of 10-1 is written, and floors 10, 15,
// 20, 40 and 100 all load from it; their enemies and prizes come from code and not from tables.
TEST(StageData, DungeonFloorsHoldAnEnemyOfTheirWindowOrAPrize) {
    StageFixture stage("stage-dungeon");
    ASSERT_TRUE(stage.Started());
    WriteFile(stage.Folder() + "/Data/Stage10-1Object.txt", std::string(OBJECT_HEADER) + "8 320 400 0 0 0 0 0 0\n");
    std::set<int> seen;
    // Fixed seeds make the run repeatable, and 60 of them are enough for each of the five kinds of
    // floor 15 to turn up at least once.
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SeedRandom(seed);
        stage.Load(10, 15);
        ASSERT_EQ(gWorld.fieldEnemies.size(), 1u);
        EXPECT_EQ(gWorld.fieldEnemyCount, 1);
        const FieldEnemy& e = gWorld.fieldEnemies[0];
        EXPECT_GE(e.kind, 5);
        EXPECT_LE(e.kind, 9);
        EXPECT_EQ(e.x, 320);
        EXPECT_EQ(e.y, 270);
        EXPECT_EQ(e.speed, 3.0);
        seen.insert(e.kind);
        // Sixty loads must not append the list sixty times; it is built when empty and then kept.
        EXPECT_EQ(gView.dungeonKinds.size(), 51u) << "the dungeon's kinds, once";
    }
    EXPECT_EQ(seen, (std::set<int>{5, 6, 7, 8, 9}));

    const struct {
        int floor;
        int keyItem;
    } prizes[] = {{10, 5}, {20, 6}, {40, 7}, {100, 5}};
    for (const auto& prize : prizes) {
        SCOPED_TRACE(prize.floor);
        stage.Load(10, prize.floor);
        EXPECT_TRUE(gWorld.fieldEnemies.empty());
        EXPECT_EQ(gWorld.fieldEnemyCount, 0);
        ASSERT_EQ(gWorld.lyingItems.size(), 1u);
        EXPECT_EQ(gWorld.lyingItems[0].kind, 1);
        EXPECT_EQ(gWorld.lyingItems[0].id, prize.keyItem);
        EXPECT_EQ(gWorld.lyingItems[0].y, 300);
        // The pipe comes from the file; the super block is added behind it by the load.
        ASSERT_EQ(Types(), (std::vector<int>{8, 17}));
        const StageObject& block = gWorld.stageObjects[1];
        EXPECT_EQ(block.x, 320);
        EXPECT_EQ(block.y, 200);
        EXPECT_EQ(block.halfWidth, 25);
    }
}

// Kinds such as 9 or 44 stand in two windows and are then listed twice, so the 51 counts places in
// the list and not different kinds. Floors divisible by ten lie outside the windows, as lowest + 8
// ends at 9, 19 and so on; those hold prizes.
TEST(StageData, DungeonWindowsCoverTheirListedKinds) {
    // The kinds an enemy floor can hold, in the order of the dungeon's list;
    // the windows follow one another through all 51 of its kinds.
    const struct {
        int lowest;   // the window's floors: lowest to lowest + 8
        std::vector<int> kinds;
    } windows[] = {
        {1, {0, 1, 2, 3}},
        {11, {5, 6, 7, 8, 9}},
        {21, {9, 17, 18, 19}},
        {31, {19, 20, 39, 28, 29, 30, 31, 25}},
        {41, {28, 29, 30, 31, 27, 26, 40}},
        {51, {27, 40, 41, 42, 43, 44}},
        {61, {44, 41, 42, 49, 51}},
        {71, {49, 51, 50, 52}},
        {81, {52, 60, 61, 62}},
        {91, {59, 60, 61, 62}},
    };
    // Building appends to the list, so it is emptied first. It is emptied again once copied, to
    // leave nothing behind for other tests.
    gView.dungeonKinds.clear();
    gView.BuildDungeonEnemyTable();
    const std::vector<int> built = gView.dungeonKinds;
    gView.dungeonKinds.clear();
    std::vector<int> list;
    for (const auto& w : windows) list.insert(list.end(), w.kinds.begin(), w.kinds.end());
    ASSERT_EQ(built, list);
    for (const auto& w : windows)
        for (int floor = w.lowest; floor <= w.lowest + 8; ++floor) {
            const DungeonFloorRange range = DungeonFloorWindow(floor);
            // The bounds are asserted before the iterators are formed, since a range outside the
            // list would be undefined behaviour. n is the number of kinds less one: floor 1 has
            // first 0 and n 3 for its four kinds.
            ASSERT_GE(range.first, 0) << floor;
            ASSERT_LE(static_cast<size_t>(range.first + range.n + 1), built.size()) << floor;
            const std::vector<int> kinds(built.begin() + range.first, built.begin() + range.first + range.n + 1);
            EXPECT_EQ(kinds, w.kinds) << "floor " << floor;
        }
}

// The sight box, flight and behaviour by kind; kinds without a row keep
// those of the entry before them.
TEST(StageData, FieldEnemyKindsTakeTheSettingsOfTheirRow) {
    // Kinds with equal settings share a row here. Kind 32 has a row of zeros, which is not the
    // same as having none: it sets an empty sight box instead of keeping the one before.
    const struct {
        std::vector<int> kinds;
        int sightHalfWidth, sightHalfHeight, ignoresLedges, behaviour;
    } rows[] = {
        {{0, 19, 43, 59}, 200, 50, 0, 0},    {{1}, 320, 150, 1, 1},  {{2, 51, 61}, 300, 50, 1, 0},
        {{3, 9, 26, 52, 60, 62}, 320, 320, 1, 1}, {{5}, 100, 50, 0, 0}, {{6}, 320, 80, 1, 1},
        {{7}, 320, 160, 1, 1},   {{8}, 300, 80, 0, 0},     {{10}, 240, 80, 1, 0}, {{17}, 600, 400, 0, 2},
        {{18}, 800, 80, 0, 0},   {{20}, 800, 400, 0, 2},   {{25}, 360, 200, 1, 1}, {{27}, 3000, 3000, 1, 1},
        {{28, 29, 30, 31}, 200, 80, 0, 0}, {{32}, 0, 0, 0, 0}, {{39}, 320, 250, 1, 1},
        {{40, 41, 42}, 280, 200, 1, 1}, {{44}, 800, 100, 1, 0}, {{49}, 300, 200, 1, 1}, {{50}, 320, 100, 0, 0},
    };
    for (const auto& row : rows)
        for (int kind : row.kinds) {
            // Declared anew for each kind, and the lookup is asserted, so the values compared are
            // those filled in for this kind.
            FieldEnemyKindSettings s;
            ASSERT_TRUE(FindFieldEnemyKindSettings(kind, s)) << "kind " << kind;
            EXPECT_EQ(s.sightHalfWidth, row.sightHalfWidth) << "kind " << kind;
            EXPECT_EQ(s.sightHalfHeight, row.sightHalfHeight) << "kind " << kind;
            EXPECT_EQ(s.ignoresLedges, row.ignoresLedges) << "kind " << kind;
            EXPECT_EQ(s.behaviour, row.behaviour) << "kind " << kind;
        }
    for (int kind : {4, 11, 12, 13, 14, 15, 16, 21, 22, 23, 24, 33, 34, 35, 36, 37, 38, 45, 46, 47, 48, 53, 54, 55, 56,
                     57, 58, 63, 64, 99}) {
        FieldEnemyKindSettings s;
        EXPECT_FALSE(FindFieldEnemyKindSettings(kind, s)) << "kind " << kind;
    }
}

// The fix-ups address objects by a fixed index, so every stage is also tried with a table too
// short to hold that index; such a load must change nothing and come through.
TEST(StageData, FixUpsMoveObjectsOnlyWhereTheStageHasThem) {
    StageFixture stage("stage-fixups");
    ASSERT_TRUE(stage.Started());
    const std::string three = "0 10 500 0 0 0 0 0 0\n0 20 500 0 0 0 0 0 0\n0 30 500 0 0 0 0 0 0\n";
    const std::string four = three + "0 40 500 0 0 0 0 0 0\n";
    struct Case {
        const char* name;
        int world, area;
        std::string objects;
        int objectFlag;   // -1 none
        uint8_t waterRaised;
        size_t moved;     // index of the moved object, or npos
        double y;
    } cases[] = {
        {"3-9 gate", 3, 9, three, 18, 0, 2, 320},
        {"3-9 short stage", 3, 9, "0 10 500 0 0 0 0 0 0\n", 18, 0, std::string::npos, 0},
        {"3-10 gate", 3, 10, three, 20, 0, 1, 320},
        {"3-10 short stage", 3, 10, "0 10 500 0 0 0 0 0 0\n", 20, 0, std::string::npos, 0},
        {"4-5 water", 4, 5, three, -1, 1, 2, 429},
        {"4-5 water, short stage", 4, 5, "", -1, 1, std::string::npos, 0},
        {"4-9 water", 4, 9, four, -1, 1, 3, 430},
        {"4-9 water, short stage", 4, 9, three, -1, 1, std::string::npos, 0},
        {"4-9 dry", 4, 9, four, -1, 0, std::string::npos, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one world, so the flags of the earlier ones are cleared before the one
        // this case needs is set.
        gWorld.objectFlags[18] = gWorld.objectFlags[20] = 0;
        if (c.objectFlag >= 0) gWorld.objectFlags[c.objectFlag] = 1;
        gWorld.waterRaised = c.waterRaised;
        stage.Tables(c.world, c.area, c.objects);
        stage.Load(c.world, c.area);
        // All objects start at y 500, so one loop checks the moved object and that the others
        // stayed. With npos no index matches and every object must still be at 500.
        for (size_t i = 0; i < gWorld.stageObjects.size(); ++i)
            EXPECT_EQ(gWorld.stageObjects[i].y, i == c.moved ? c.y : 500) << i;
    }

    // The item fix-up of world 3 area 4 on a stage without items.
    gWorld.objectFlags[11] = 1;
    // The flag is set but the vector is empty, so the fix-up has to check for an item before it
    // moves the first one. The second table has one, which goes from y 20 to 546.
    stage.Tables(3, 4, "");
    stage.Load(3, 4);
    EXPECT_TRUE(gWorld.lyingItems.empty());
    stage.Tables(3, 4, "", "", "0 1 10 20 30\n");
    stage.Load(3, 4);
    ASSERT_EQ(gWorld.lyingItems.size(), 1u);
    EXPECT_EQ(gWorld.lyingItems[0].y, 546);
}

TEST(StageData, StoryActorsJoinTheirStages) {
    StageFixture stage("stage-actors");
    ASSERT_TRUE(stage.Started());
    // The village: two file objects, then its three doors at 2, 3 and 4.
    stage.Tables(0, 8, "8 100 400 0 0 0 0 0 0\n10 200 400 0 0 0 0 0 0\n");
    stage.Load(0, 8);
    // The actors are appended after the file's objects, so the indices of the file's entries hold.
    EXPECT_EQ(Types(), (std::vector<int>{8, 10, 9, 9, 9}));
    EXPECT_EQ(gWorld.stageObjects[4].x, 2092);
    EXPECT_EQ(gWorld.stageObjects[4].halfHeight, 58);
    ASSERT_EQ(gWorld.npcs.size(), 1u);
    EXPECT_EQ(gWorld.npcs[0].x, 1000);
    EXPECT_EQ(gWorld.npcs[0].facing, 0);
    EXPECT_EQ(gWorld.npcs[0].state, 0);

    // The king fuzzball comes only before the story has passed him.
    stage.Tables(0, 7, "");
    // The enemy table has only its header, so the one enemy counted here was added by the load,
    // and the counter must include it.
    gWorld.storyProgress = 1;
    stage.Load(0, 7);
    ASSERT_EQ(gWorld.fieldEnemies.size(), 1u);
    EXPECT_EQ(gWorld.fieldEnemies[0].kind, 4);
    EXPECT_EQ(gWorld.fieldEnemyCount, 1);
    gWorld.storyProgress = 2;
    stage.Load(0, 7);
    EXPECT_TRUE(gWorld.fieldEnemies.empty());

    // The dark rooms of world 4 are dark again at every load.
    stage.Tables(4, 3, "");
    stage.Load(4, 3);
    EXPECT_EQ(gWorld.darkRoom, 1);
    stage.Tables(4, 2, "");
    stage.Load(4, 2);
    EXPECT_EQ(gWorld.darkRoom, 0);
}

TEST(StageData, ALitTorchGoesOutAtAStageLoad) {
    StageFixture stage("stage-torch");
    ASSERT_TRUE(stage.Started());
    stage.Tables(4, 3, "");
    // These lines put the world into the state of a stage in progress, lift, house and sprites
    // included; the load has to reset each of them.
    SetPlayerSpriteSet(true);
    gWorld.houseInterior = 2;
    gWorld.lastLiftY = 300;
    gView.npcFrames.resize(2);
    stage.Load(4, 3);
    EXPECT_EQ(gWorld.torchLit, 0);
    // Checks the sprites as well as the flag: putting the torch out must also bring back the
    // standing frames without it.
    EXPECT_EQ(gView.playerFrames[PLAYER_FRAMES_STANDING].size(), 17u);
    EXPECT_EQ(gWorld.houseInterior, 0);
    EXPECT_EQ(gWorld.lastLiftY, -100);
    EXPECT_TRUE(gView.npcFrames.empty());
}

TEST(StageDataDeathTest, AMissingTableEndsTheProgramNamingIt) {
    // In this style the child process runs the test again from its start up to the expected exit,
    // so it sets up its own fixture and files.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* name;
        bool objects, enemies, items;
        const char* missing;
    } cases[] = {
        {"objects", false, true, true, "Stage1-6Object.txt"},
        {"enemies", true, false, true, "Stage1-6_Enemy.txt"},
        {"items", true, true, false, "Stage1-6_Item.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder name for each case, so that tables written for one case cannot stand in for the
        // missing one of another.
        StageFixture stage(std::string("stage-missing-") + c.name);
        ASSERT_TRUE(stage.Started());
        const std::string base = stage.Folder() + "/Data/Stage1-6";
        if (c.objects) WriteFile(base + "Object.txt", OBJECT_HEADER);
        if (c.enemies) WriteFile(base + "_Enemy.txt", ENEMY_HEADER);
        if (c.items) WriteFile(base + "_Item.txt", ITEM_HEADER);
        // The load exits only in the child, so the loop goes on here. The last argument is a
        // pattern searched in the child's stderr.
        EXPECT_EXIT(stage.Load(1, 6), testing::ExitedWithCode(1), c.missing);
    }
}

TEST(StageTokens, TokensSplitOnAsciiSpaceInRawBytesAndStayBounded) {
    StageFixture stage("stage-tokens");
    ASSERT_TRUE(stage.Started());
    // "ソ" is 83 5C and "あ" 82 A0 in Shift-JIS: neither trail byte ends a token.
    const std::string so = "\x83\x5C", a = "\x82\xA0";
    // The two-byte character would take up bytes 99 and 100, one past the limit, so the token must
    // end after the 98 x's.
    const std::string longToken = std::string(98, 'x') + so + "tail";   // 98 + 2 + 4 bytes
    WriteFile(stage.Folder() + "/Data/t.txt", so + a + " \t" + longToken + "\r\n\n  last");
    // Backslashes and a path relative to the game folder must find the file just written there
    // with forward slashes.
    TokenReader reader(".\\Data\\t.txt");
    ASSERT_TRUE(reader.Opened());
    std::string token;
    ASSERT_TRUE(reader.Next(token));
    EXPECT_EQ(token, so + a);
    EXPECT_EQ(reader.Line(), 1);
    ASSERT_TRUE(reader.Next(token));
    // Cut before the character that would pass 99 bytes, not through it.
    EXPECT_EQ(token, std::string(98, 'x'));
    EXPECT_TRUE(reader.HadLongToken());
    // The cut-off rest, the character and "tail", is skipped and does not come back as a token of
    // its own.
    ASSERT_TRUE(reader.Next(token));
    EXPECT_EQ(token, "last");
    EXPECT_EQ(reader.Line(), 3);
    EXPECT_FALSE(reader.Next(token));

    // Leading space is skipped and reading stops at the first character that is no digit; without
    // any digit the result is 0. A number too large for 32 bits is held at the limit instead of
    // wrapping round.
    EXPECT_EQ(TokenToInt("  -42abc"), -42);
    EXPECT_EQ(TokenToInt("x1"), 0);
    EXPECT_EQ(TokenToInt("99999999999999"), INT32_MAX);
    EXPECT_EQ(TokenToReal("1.5e1"), 15.0);
}
