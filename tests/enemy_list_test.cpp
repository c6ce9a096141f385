// The enemy list and the enemy-party files: a row into a slot, party rows
// into compacted parties, what a bad row leaves (nobody, one warning), and
// the random parties of the dungeon floors.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "battle/enemy_list.h"
#include "field/places.h"
#include "field/stage_records.h"
#include "harness/enemy_data.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "platform/sjis.h"
#include "shell/globals.h"

namespace {

// The search resumes one character after each match, so overlapping matches count too: "aa" occurs
// twice in "aaa". The warning checks rely on exact counts.
int Occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

// Rewrites a small list for each case and reads kind 1 from it. The second half reads bad rows
// into a filled slot to show that a failed read writes nothing.
TEST(EnemyList, ARowFillsTheSlotClampedToItsFieldsWithTheNameCutOnACharacter) {
    EnemyDataFolder data("enemy-list-rows");
    ASSERT_TRUE(data.Started());
    struct Case {
        const char* what;
        const char* row;   // kind 1's
        // In Shift-JIS each kana here takes two bytes. Nine kana and an A make 19 bytes and fit;
        // ten kana make 20, and a cut at 19 would split the tenth, so 18 bytes remain.
        const char* name;
        // The numbers follow the name in this order up to altitude. Level, maximum HP and defence
        // are held to the 16-bit range (40000 becomes 32767), and the hit counts to 0..255 (300
        // becomes 255, -5 becomes 0).
        int level, maxHp, melee;
        double bShot;
        int bHits;
        double cShot;
        int cHits, defence, altitude;
    } cases[] = {
        {"every column", "ヤミケダマ 3 12 4 1.5 2 0.5 3 1 2", "ヤミケダマ", 3, 12, 4, 1.5, 2, 0.5, 3, 1, 2},
        {"19 bytes are kept whole", "ケダマケダマケダマA 1 1 1 0 0 0 0 0 0", "ケダマケダマケダマA", 1, 1, 1, 0, 0, 0, 0, 0, 0},
        {"20 bytes lose the last whole character", "ケダマケダマケダマケ 1 1 1 0 0 0 0 0 0", "ケダマケダマケダマ", 1, 1, 1,
         0, 0, 0, 0, 0, 0},
        {"a character across byte 19 goes whole", "Aケダマケダマケダマケ 1 1 1 0 0 0 0 0 0", "Aケダマケダマケダマ", 1, 1,
         1, 0, 0, 0, 0, 0, 0},
        {"out-of-range numbers are held at the field's ends", "X 40000 -40000 3000000000 0 300 0 -5 70000 255", "X",
         32767, -32768, INT_MAX, 0, 255, 0, 0, 32767, 255},
        {"a word where a number belongs is 0", "X abc 5 1 0 0 0 0 0 1", "X", 0, 5, 1, 0, 0, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A row's position in the list is its kind, so a filler row for kind 0 puts the tested row
        // at kind 1. Reading the wrong row would give the filler's level of 3 and its name.
        data.WriteEnemyList(std::string("ケダマ 1 3 1 0 0 0 0 0 0\n") + c.row + "\n");
        EnemySlot slot;
        slot.kind = 1;
        slot.x = 77;
        ASSERT_TRUE(ReadEnemyListRow(1, slot));
        EXPECT_EQ(slot.name, c.name);
        EXPECT_LE(SjisLength(slot.name), 19);
        EXPECT_EQ(slot.level, c.level);
        EXPECT_EQ(slot.maxHp, c.maxHp);
        EXPECT_EQ(slot.melee, c.melee);
        EXPECT_DOUBLE_EQ(slot.bShotPower, c.bShot);
        EXPECT_EQ(slot.bShotHits, c.bHits);
        EXPECT_DOUBLE_EQ(slot.cShotPower, c.cShot);
        EXPECT_EQ(slot.cShotHits, c.cHits);
        EXPECT_EQ(slot.defence, c.defence);
        EXPECT_EQ(slot.altitude, c.altitude);
        EXPECT_EQ(slot.x, 77) << "only the list's values change";
        // The row sets maxHp only. Current HP is filled when a party is loaded into the slots, as
        // the party test checks.
        EXPECT_EQ(slot.hp, 0);
    }

    // Rows that cannot be read leave the slot as it was.
    struct Bad {
        const char* what;
        // A full row has ten columns. The cut-short case gives B only nine, so the read must fail
        // even though the name and the first numbers are there.
        const char* list;   // nullptr: no list at all
        int kind;
    } bad[] = {
        {"a kind past the last", "A 1 1 1 0 0 0 0 0 0\n", 70},
        {"a negative kind", "A 1 1 1 0 0 0 0 0 0\n", -1},
        {"a kind past the end of the list", "A 1 1 1 0 0 0 0 0 0\n", 1},
        {"a row cut short by the end of the file", "A 1 1 1 0 0 0 0 0 0\nB 2 2 2 0 0 0 0 0\n", 1},
        {"no list", nullptr, 0},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        // Each case sets up its own file, so removing the list in one case does not depend on the
        // order of the others.
        if (b.list) data.WriteEnemyList(b.list);
        else std::filesystem::remove(data.Folder() + "/Data/EnemyList.txt");
        // The slot starts with known values, so a read that stored some columns before noticing
        // the failure would show up below.
        EnemySlot slot;
        slot.name = "before";
        slot.maxHp = 9;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(ReadEnemyListRow(b.kind, slot));
        EXPECT_NE(testing::internal::GetCapturedStderr().find("EnemyList.txt"), std::string::npos);
        EXPECT_EQ(slot.name, "before");
        EXPECT_EQ(slot.maxHp, 9);
    }
}

TEST(EnemyList, AttackValuesWithoutTheirScriptsAreToldOnceWhenTheRowIsRead) {
    EnemyDataFolder data("enemy-list-scripts");
    ASSERT_TRUE(data.Started());
    // Kind 0 leaps and fires both volleys; kind 1 only lobs its B volley;
    // kind 2 only dashes; kind 11 acts through its boss's phase.
    std::string list;
    // The list must reach row 11 because kinds are found by position, even though only four of the
    // kinds are read.
    for (int kind = 0; kind <= 11; ++kind) {
        // The columns after the melee value are B power, B hits, C power and C hits. Kind 1 thus
        // has an unusable melee and C value, while kind 2 lacks a B value and has only its C value
        // to warn about.
        const char* row = kind == 1 ? "E 1 5 2 1 2 1 2 0 0\n" : kind == 2 ? "E 1 5 2 0 0 1 2 0 0\n"
                                                                           : "E 1 5 3 1 2 1 2 0 0\n";
        list += row;
    }
    data.WriteEnemyList(list);
    struct Case {
        int kind;
        std::vector<std::string> told;
    } cases[] = {
        {0, {}},
        {1, {"enemy kind 1 has a melee value but no melee", "enemy kind 1 has a C-shot value but no C volley"}},
        {2, {"enemy kind 2 has a C-shot value but no C volley"}},
        {11, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // What was told is remembered between reads, so the second pass reads the same row into a
        // fresh slot and must stay silent.
        for (int pass = 0; pass < 2; ++pass) {
            EnemySlot slot;
            testing::internal::CaptureStderr();
            ASSERT_TRUE(ReadEnemyListRow(c.kind, slot));
            const std::string err = testing::internal::GetCapturedStderr();
            // Counting the word itself catches a warning the case does not list; the loop below
            // then checks that each listed one is there once.
            EXPECT_EQ(Occurrences(err, "warning"), pass == 0 ? static_cast<int>(c.told.size()) : 0) << err;
            for (const std::string& what : c.told)
                EXPECT_EQ(Occurrences(err, what), pass == 0 ? 1 : 0) << err;
            EXPECT_EQ(slot.melee, c.kind == 0 || c.kind == 11 ? 3 : 2) << "the values are kept as the list gives them";
        }
    }
}

TEST(EnemyParty, RowsBecomePartiesOfTheEnemiesThatCanFight) {
    EnemyDataFolder data("enemy-party-rows");
    ASSERT_TRUE(data.Started());
    // Kinds 0..9 have rows; kind 8 has no picture in this world.
    std::string list;
    // Every row has 5 maximum HP and a name made from its kind, which the slot checks further down
    // use to tell whose row was loaded.
    for (int kind = 0; kind < 10; ++kind) list += "E" + std::to_string(kind) + " 1 5 1 0 0 0 0 0 0\n";
    data.WriteEnemyList(list);
    for (int kind = 0; kind < 10; ++kind)
        if (kind != 8) data.GivePicture(kind, 64, 64);
    // Rows count from 0 and hold four places, with a negative number for an empty one. The last
    // row has only two numbers, so it is incomplete rather than a party of two.
    data.WritePartyFile(0, 1,
                        "3 3 -1 -1\n"
                        "-1 5 -1 -1\n"
                        "-1 -1 -1 -1\n"
                        "99 1 -1 -1\n"
                        "8 2 -1 -1\n"
                        "12 -1 -1 -1\n"
                        "0 1 2 3\n"
                        "4 4\n");
    struct Case {
        const char* what;
        int row;
        // Members that can fight keep their order and move to the front: "99 1 -1 -1" drops 99 and
        // gives {1}.
        std::vector<int> party;
        const char* warning;   // nullptr: none
    } cases[] = {
        {"two of a kind", 0, {3, 3}, nullptr},
        {"a gap in front closes up", 1, {5}, nullptr},
        {"all negative", 2, {}, "party row 2 has no enemy"},
        {"a kind past 69", 3, {1}, "party row 3: enemy kind 99 is outside"},
        {"a kind without pictures", 4, {2}, "party row 4: enemy kind 8 has no battle pictures"},
        {"a kind without a row of the list", 5, {}, "party row 5: enemy kind 12 has no row"},
        {"four", 6, {0, 1, 2, 3}, nullptr},
        {"a row the file ends inside", 7, {}, "party row 7 is incomplete"},
        {"a row past the end of the file", 8, {}, "ends before party row 8"},
        {"no row before the first", -1, {}, "party row -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::internal::CaptureStderr();
        // The capture spans this read and both questions below, so the count of 1 further down
        // proves that the three calls together warn once.
        EXPECT_EQ(ReadEnemyParty(c.row), c.party);
        // The field asks again every time the player touches the enemy.
        EXPECT_EQ(EnemyPartyCanFight(c.row), !c.party.empty());
        EXPECT_EQ(EnemyPartyCanFight(c.row), !c.party.empty());
        const std::string told = testing::internal::GetCapturedStderr();
        if (!c.warning) {
            EXPECT_EQ(told, "");
            continue;
        }
        EXPECT_EQ(Occurrences(told, c.warning), 1) << told;
        EXPECT_NE(told.find("Stage0-1_EnemyParty.txt"), std::string::npos) << told;
        if (c.row >= 0 && c.row < 8) {
            EXPECT_NE(told.find("line " + std::to_string(c.row + 1)), std::string::npos) << told;
        }
    }

    // The slots take the compacted party; nothing of the last battle stays.
    gEnemies[0].kind = 9;
    gEnemies[1].kind = 9;
    // Row 1 is the one with the gap, so kind 5 must land in slot 0, with its current HP filled
    // from the list's maximum of 5.
    LoadEnemyParty(1);
    EXPECT_EQ(gEnemyCount, 1);
    EXPECT_EQ(gEnemies[0].kind, 5);
    EXPECT_EQ(gEnemies[0].name, "E5");
    EXPECT_EQ(gEnemies[0].hp, 5);
    testing::internal::CaptureStderr();
    gBattleView.FreeBattleGraphics();
    LoadEnemyParty(2);
    testing::internal::GetCapturedStderr();
    // An empty party must reset the count, or the single enemy of the previous load would still be
    // counted.
    EXPECT_EQ(gEnemyCount, 0);

    // A stage without a party file fights nobody, and says which file.
    gWorld.area = 2;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(ReadEnemyParty(0).empty());
    EXPECT_FALSE(EnemyPartyCanFight(0));
    const std::string told = testing::internal::GetCapturedStderr();
    // The message must name the stage now entered; the file read for the previous area must not be
    // mentioned.
    EXPECT_EQ(Occurrences(told, "Stage0-1_EnemyParty.txt"), 0);
    EXPECT_EQ(Occurrences(told, "Stage0-2_EnemyParty.txt"), 1) << told;
}

TEST(EnemyParty, DungeonFloorsDrawTheirBandOfTheKindTable) {
    EnemyDataFolder data("enemy-party-dungeon");
    ASSERT_TRUE(data.Started());
    data.WriteFullEnemyList();
    // Table entry i is kind 10 + i, so a drawn kind names its entry.
    for (int i = 0; i < 51; ++i) gView.dungeonKinds.push_back(10 + i);
    // Kind 5 lies outside the table's kinds 10 to 60, so its missing pictures cannot disturb the
    // draws. It serves as the leader that cannot fight at the end.
    for (int kind = 0; kind < 70; ++kind)
        if (kind != 5) data.GivePicture(kind, 64, 64);
    gWorld.world = WORLD_DUNGEON;
    FieldEnemy leader;
    leader.kind = 1;
    gWorld.fieldEnemies = {leader};

    struct Case {
        const char* what;
        int floor;
        // Both ends are inclusive, and bands differ in width: floor 10 has four entries, floor 11
        // has five.
        int first, last;   // entries the extra enemies come from
    } cases[] = {
        {"floor 10 is the first band", 10, 0, 3},
        {"floor 11 starts the second", 11, 4, 8},
        {"floor 100 is the last band", 100, 47, 50},
        {"a floor below 1 takes the first band", 0, 0, 3},
        {"a floor above 100 takes the last band", 150, 47, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // In the dungeon the area number is the floor.
        gWorld.area = static_cast<int16_t>(c.floor);
        std::set<size_t> sizes;
        std::set<int> entries;
        testing::internal::CaptureStderr();
        // Fixed seeds make the sixty draws the same on each run, and there are enough of them to
        // show every party size and every entry of the band.
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            SeedRandom(seed);
            const std::vector<int> party = ReadEnemyParty(0);
            // These two stop the test on a wrong size, since party[0] is read right after.
            ASSERT_GE(party.size(), 2u);
            ASSERT_LE(party.size(), 4u);
            sizes.insert(party.size());
            EXPECT_EQ(party[0], 1) << "the floor's own enemy leads";
            for (size_t i = 1; i < party.size(); ++i) {
                EXPECT_GE(party[i] - 10, c.first);
                EXPECT_LE(party[i] - 10, c.last);
                entries.insert(party[i] - 10);
            }
        }
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(sizes, (std::set<size_t>{2, 3, 4}));
        // The checks above keep the entries inside the band, so reaching its full width means none
        // was missed: for floor 11, 8 - 4 + 1 = 5.
        EXPECT_EQ(static_cast<int>(entries.size()), c.last - c.first + 1) << "every entry of the band is drawn";
    }

    // Entries past a short table are left out; the leader still fights.
    gWorld.area = 11;
    // Entries 0 to 2 remain, while floor 11 draws from 4 to 8, so every extra enemy is dropped
    // whatever the seed gives.
    gView.dungeonKinds.resize(3);
    testing::internal::CaptureStderr();
    SeedRandom(3);
    EXPECT_EQ(ReadEnemyParty(0), std::vector<int>{1});
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no entry"), std::string::npos);

    // Asking whether the floor can fight draws nothing from the generator;
    // a leader without pictures cannot.
    struct Ask {
        int leaderKind;
        // Kind 1 has a row and pictures, kind 5 has a row but no pictures, and kind 99 is outside
        // the valid kinds.
        bool fights;
    } asks[] = {{1, true}, {5, false}, {99, false}};
    for (const Ask& a : asks) {
        gWorld.fieldEnemies[0].kind = static_cast<int16_t>(a.leaderKind);
        SeedRandom(11);
        testing::internal::CaptureStderr();
        EXPECT_EQ(EnemyPartyCanFight(0), a.fights) << a.leaderKind;
        testing::internal::GetCapturedStderr();
        // The first number after the question is compared with the first one after a fresh start
        // from the same seed. A single draw inside the question would shift the sequence, and the
        // wide range makes a chance match unlikely.
        const int next = RandomUpTo(1 << 30);
        SeedRandom(11);
        EXPECT_EQ(next, RandomUpTo(1 << 30)) << a.leaderKind;
    }
    // With no field enemy there is no leader for row 0, and the answer must be no rather than a
    // read past the empty list.
    gWorld.fieldEnemies.clear();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(EnemyPartyCanFight(0));
    testing::internal::GetCapturedStderr();
}
