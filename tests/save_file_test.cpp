// The save file: what a save and a load keep, the exact numbers of the
// file, failed writes, damaged files and the save prompt.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "field/game_world.h"
#include "harness/field_fixture.h"
#include "harness/harness.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/save_file.h"
#include "shell/sound_bank.h"

namespace fs = std::filesystem;

namespace {

// Saves the global game state, loads it back and compares both the state and the bytes on disk. A
// test builds a temporary game folder with small master lists, starts a headless game on it, and
// resets the globals to a new game before it sets the values under test. One worked-out golden
// text anchors the number format, and the damage cases are made by replacing or cutting its lines.
// The remaining tests make writes fail through folder rights or a file size limit, and run the
// save prompt with scripted keys to see whether the old file changed.
void WriteFile(const std::string& path, const std::string& content) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // content is on disk when the function returns. An existing file is replaced.
    std::ofstream(path, std::ios::binary) << content;
}

// Binary mode keeps the bytes as they are, so two results can be compared for byte-identical
// files. A file that cannot be opened gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A game folder with small master lists and the stage tables the cases
// name (the loader only checks that a stage's object table exists).
std::string MakeSaveFolder(const std::string& name) {
    const std::string folder = HeadlessGame::TempFolder(name);
    fs::create_directories(folder + "/Data");
    // An id is the position in the list counted from 1, so Peach is 1 and Genki is 7. Item 8 is
    // the first unknown one, which the damage cases rely on.
    WriteFile(folder + "/Data/ItemList.txt", "Peach BigPeach GoldPeach Thunder Drink Gate Genki\n");
    std::string explain;
    for (int id = 1; id <= 7; ++id) explain += "item" + std::to_string(id) + "a item" + std::to_string(id) + "b\n";
    WriteFile(folder + "/Data/ItemExplainList.txt", explain);
    std::string badges, badgeExplain;
    // The cost is the id modulo 4, plus 1: badge 3 costs 4, badge 4 costs 1 and badge 5 costs 2.
    // The expected BP totals in the round trip are sums of these. Badge 44 is the last known id.
    for (int id = 1; id <= 44; ++id) {
        badges += "Badge" + std::to_string(id) + " " + std::to_string(id % 4 + 1) + "\n";
        badgeExplain += "b" + std::to_string(id) + "a b" + std::to_string(id) + "b\n";
    }
    WriteFile(folder + "/Data/BadgeList.txt", badges);
    WriteFile(folder + "/Data/BadgeExplainList.txt", badgeExplain);
    // Stages the cases save in must be listed here, or the loader falls back to 0-0. Stage 5-16 is
    // left out on purpose for the case of a stage without tables.
    for (const char* stage : {"0-0", "0-8", "1-1", "2-3", "10-1"})
        WriteFile(folder + "/Data/Stage" + stage + "Object.txt", "");
    return folder;
}

// The state StartGame gives a new game before it reads the save file.
void NewGameState() {
    // Called before a case sets its values and again before the load. The second call wipes the
    // globals, so a value that the file failed to carry shows up as the new game's value instead
    // of passing by accident.
    PlayerState& p = gPlayerState;
    GameWorld& w = gWorld;
    ApplyNewGameStatistics(p);
    p.partnerCount = 1;
    p.currentPartner = 0;
    p.comboUnlocked = p.paperUnlocked = p.hammerLevel = p.bootsLevel = p.jumpCommand = 0;
    EmptyPlayerCollections(p);
    p.x = 200;
    // A negative y matters to the format, as it shares a number with the peach coins.
    p.y = -100;
    ApplyNewGamePartners();
    w.world = w.area = w.storyProgress = w.sideProgress = 0;
    std::memset(w.itemTakenFlags, 0, sizeof w.itemTakenFlags);
    std::memset(w.objectFlags, 0, sizeof w.objectFlags);
    std::memset(w.badgeTradeSold, 0, sizeof w.badgeTradeSold);
    std::memset(w.itemBuyCount, 0, sizeof w.itemBuyCount);
    std::memset(gKnownEnemyKinds, 0, sizeof gKnownEnemyKinds);
    // LoadSaveFile takes no slot number, so the slot is set here to match the file 1 that the
    // tests write.
    w.saveSlot = 1;
}

// Only the id and the worn flag are filled in. Name, cost and description stay unset, so finding
// them after a load proves that they came from the master lists.
BadgeRecord Badge(int id, bool equipped) {
    BadgeRecord b;
    b.id = id;
    b.equipped = equipped ? 1 : 0;
    return b;
}

ItemRecord Item(int id) {
    ItemRecord i;
    i.id = id;
    return i;
}

std::vector<int> Ids(const std::vector<ItemRecord>& items) {
    std::vector<int> ids;
    for (const ItemRecord& i : items) ids.push_back(i.id);
    return ids;
}

std::vector<int> Deck(int d) { return {gPlayerState.decks[d].begin(), gPlayerState.decks[d].end()}; }

// The state the golden file below was worked out from.
void SetGoldenState() {
    // Where two values share a number, one is multiplied by 256. Level 4 and HP 25 give 25 x 256 +
    // 4 = 6404; spirit 3.25 is 13 quarters, and with maximum HP 30 gives 13 x 256 + 30 = 3358.
    // Changing a value here means working out its line of the golden text again.
    PlayerState& p = gPlayerState;
    GameWorld& w = gWorld;
    w.world = 2;
    w.area = 3;
    w.storyProgress = 21;
    w.sideProgress = 3;
    p.hp = 25;
    p.level = 4;
    p.spiritPower = 3.25;
    p.maxHp = 30;
    p.nextExp = 40;
    p.maxSpiritPower = 7;
    p.bpUsed = 2;
    p.bpMax = 6;
    p.badges = {Badge(3, true), Badge(44, false)};
    p.bag = {Item(1), Item(7)};
    p.chosenDeck = 1;
    p.deckMax = 3;
    p.currentPartner = 2;
    p.partnerCount = 4;
    // Packed with the 300 peach coins below: -100 x 65536 + 300 = -6553300.
    p.y = -100;
    p.peachCoins = 300;
    p.coins = 1234;
    // Ranks take two bits per partner, the first one lowest: 1 + 2 x 4 = 9.
    gPartners[0].rank = 1;
    gPartners[1].rank = 2;
    p.decks[0] = {1, 2, 3};
    p.decks[2] = {25};
    p.ownedCards[0] = 2;
    p.ownedCards[1] = 1;
    p.ownedCards[2] = 1;
    p.ownedCards[24] = 1;
    // Sixteen flags go into a word, the first in the lowest bit. Flags 0 and 15 give 1 + 32768 =
    // 32769, and flag 16 is bit 0 of the next word.
    w.itemTakenFlags[0] = w.itemTakenFlags[15] = w.itemTakenFlags[16] = 1;
    p.storage = {Item(5)};
    p.hammerPower = 2;
    // The shot powers are stored in halves. Hammer 2 with 1.5 gives 3 x 256 + 2 = 770; skill 1
    // with 2.5 gives 256 + 5 = 261.
    p.bShotPower = 1.5;
    p.cShotPower = 2.5;
    p.skillLevel = 1;
    gKnownEnemyKinds[95] = 1;
    w.objectFlags[255] = 1;
    // Four counts make one word with the first in the lowest byte. The bytes 0, 127, 128, 255 form
    // 0xFF807F00, which is -8356096 as a signed 32-bit number. The last two counts form 9 + 255 x
    // 256 = 65289.
    const uint8_t counts[10] = {0, 127, 128, 255, 1, 0, 0, 200, 9, 255};
    std::memcpy(w.itemBuyCount, counts, sizeof counts);
}

// The 21 lines for SetGoldenState, from the format: world + area x 256,
// quarters and halves in their bytes, y x 65536 + peach coins, the buy
// counts as 32-bit words that print negative.
const char* const kGoldenText =
    "770\n"
    "789\n"
    "6404\n"
    "3358\n"
    "10247\n"
    "518\n"
    "259 44 0\n"
    "1 7 0\n"
    "259\n"
    "516\n"
    "-6553300 1234\n"
    "9\n"
    "1 2 3 0\n0\n25 0\n0\n"
    "2 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 \n"
    "32769 1 0 0 0 0 0 0 0 0 0 0 \n"
    "5 0\n"
    "770\n"
    "261\n"
    "0 0 0 0 0 32768 \n"
    "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 32768 \n"
    "0\n"
    "-8356096 -939524095 65289\n"
    "0\n";

// Matches .tmp anywhere in a name and does not look into subfolders. The tests compare the result
// with an empty list to prove that a write left nothing half-finished behind.
std::vector<std::string> TempFilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().find(".tmp") != std::string::npos) names.push_back(e.path().filename());
    return names;
}

}  // namespace

TEST(SaveFileFormat, WritesExactlyTheNumbersOfTheFormat) {
    HeadlessGame game(MakeSaveFolder("save-golden"));
    ASSERT_TRUE(game.Started());
    NewGameState();
    SetGoldenState();
    ASSERT_TRUE(WriteSaveFile(1));
    // The whole text is compared, so spaces before line ends and the closing 0 count as part of
    // the format.
    EXPECT_EQ(ReadFile(GetGameFolder() + "/savefile1.pat"), kGoldenText);

    // And the file select reads the same file.
    const SaveSummary summary = ReadSaveSummary(1);
    EXPECT_EQ(summary.world, 2);
    EXPECT_EQ(summary.area, 3);
    EXPECT_EQ(summary.level, 4);
    EXPECT_EQ(summary.partnerCount, 4);
}

TEST(SaveFileRoundTrip, SaveAndLoadKeepEveryValue) {
    HeadlessGame game(MakeSaveFolder("save-roundtrip"));
    ASSERT_TRUE(game.Started());
    // The lambdas below capture these references. They stay valid through the resets, because
    // NewGameState assigns to the globals in place.
    PlayerState& p = gPlayerState;
    GameWorld& w = gWorld;
    struct Case {
        const char* name;
        std::function<void()> set;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"peach coins 300", [&] { p.peachCoins = 300; },
         [&] {
             EXPECT_EQ(p.peachCoins, 300);
             EXPECT_EQ(p.y, -100);
         }},
        {"peach coins 65535 beside a negative y", [&] { p.peachCoins = 65535; },
         [&] {
             EXPECT_EQ(p.peachCoins, 65535);
             EXPECT_EQ(p.y, -100);
             // The camera is not set by the case. It is worked out on loading from y: -100 - 240 =
             // -340.
             EXPECT_EQ(w.cameraY, -340);
         }},
        {"peach coins past the field stop at 65535", [&] { p.peachCoins = 70000; p.y = 412.7; },
         [&] {
             // Without the stop, 70000 would spill over the 65536 of its field and raise y by one
             // while leaving 4464 coins. The fraction of y is dropped as well, so 412.7 returns as
             // 412.
             EXPECT_EQ(p.peachCoins, 65535);
             EXPECT_EQ(p.y, 412);
         }},
        {"buy counts 0, 127, 128, 255",
         [&] {
             const uint8_t counts[10] = {0, 127, 128, 255, 255, 128, 127, 0, 128, 255};
             std::memcpy(w.itemBuyCount, counts, sizeof counts);
         },
         [&] {
             const uint8_t counts[10] = {0, 127, 128, 255, 255, 128, 127, 0, 128, 255};
             for (int i = 0; i < 10; ++i) EXPECT_EQ(w.itemBuyCount[i], counts[i]) << "item " << i;
         }},
        {"flag bits 0 and 15 of every flag line",
         [&] {
             // These are the lowest and highest bits of the first and last words: 191 is bit 15 of
             // word 11, 255 bit 15 of word 15 and 95 bit 15 of word 5. Bit 15 is where a signed
             // 16-bit value would go wrong.
             for (int i : {0, 15, 16, 191}) w.itemTakenFlags[i] = 1;
             for (int i : {0, 15, 240, 255}) w.objectFlags[i] = 1;
             for (int i : {0, 95}) gKnownEnemyKinds[i] = 1;
             for (int i : {0, 15}) w.badgeTradeSold[i] = 1;
         },
         [&] {
             // The loops go through the whole arrays, not just the flags set, so a bit that lands
             // in the wrong place is caught too.
             for (int i = 0; i < ITEM_FLAG_COUNT; ++i)
                 EXPECT_EQ(w.itemTakenFlags[i], i == 0 || i == 15 || i == 16 || i == 191) << "item flag " << i;
             for (int i = 0; i < OBJECT_FLAG_COUNT; ++i)
                 EXPECT_EQ(w.objectFlags[i], i == 0 || i == 15 || i == 240 || i == 255) << "object flag " << i;
             for (int i = 0; i < 96; ++i) EXPECT_EQ(gKnownEnemyKinds[i], i == 0 || i == 95) << "enemy kind " << i;
             for (int i = 0; i < BADGE_TRADE_SLOTS; ++i) EXPECT_EQ(w.badgeTradeSold[i], i == 0 || i == 15) << i;
         }},
        {"partner ranks and the party",
         [&] {
             // With two bits each, these ranks give 2 + 16 + 128 + 256 = 402. The zeros between
             // them show whether a rank leaks into its neighbour.
             const int ranks[6] = {2, 0, 1, 2, 1, 0};
             for (int k = 0; k < 6; ++k) gPartners[k].rank = ranks[k];
             p.partnerCount = 6;
             p.currentPartner = 5;
         },
         [&] {
             const int ranks[6] = {2, 0, 1, 2, 1, 0};
             for (int k = 0; k < 6; ++k) EXPECT_EQ(gPartners[k].rank, ranks[k]) << "partner " << k;
             EXPECT_EQ(p.partnerCount, 6);
             EXPECT_EQ(p.currentPartner, 5);
         }},
        {"a deck over the deck size is cut and the next deck still reads",
         [&] {
             // Deck 0 holds one card more than the maximum of 2 and comes back as 1, 2. The other
             // decks check that the cut does not shift the reading of what follows. Owned cards
             // are indexed by card id less one, so card 25 is at 24.
             p.deckMax = 2;
             p.decks[0] = {1, 2, 3};
             p.decks[1] = {4};
             p.decks[3] = {25, 25};
             p.ownedCards[0] = 1;
             p.ownedCards[24] = 2;
             p.chosenDeck = 3;
         },
         [&] {
             EXPECT_EQ(Deck(0), (std::vector<int>{1, 2}));
             EXPECT_EQ(Deck(1), (std::vector<int>{4}));
             EXPECT_EQ(Deck(2), (std::vector<int>{}));
             EXPECT_EQ(Deck(3), (std::vector<int>{25, 25}));
             // Sizes and counts per card are not set by the case; the load has to rebuild them
             // from the decks after the cut.
             EXPECT_EQ(p.deckSizes[0], 2);
             EXPECT_EQ(p.deckSizes[3], 2);
             EXPECT_EQ(p.deckCardCounts[3][25], 2);
             EXPECT_EQ(p.deckCardCounts[0][3], 0);
             EXPECT_EQ(p.ownedCards[24], 2);
             EXPECT_EQ(p.chosenDeck, 3);
         }},
        {"statistics, powers and the skill values",
         [&] {
             p.hp = 17;
             p.level = 9;
             p.maxHp = 255;
             p.spiritPower = 6.75;
             p.maxSpiritPower = 9;
             p.nextExp = 65535;
             // Badges 3 and 4 cost 4 and 1 in this folder's list.
             p.badges = {Badge(3, true), Badge(4, true)};
             p.bpUsed = 5;
             p.bpMax = 255;
             p.hammerPower = 4;
             // In halves this is 255, the most one byte can hold.
             p.bShotPower = 127.5;
             p.cShotPower = 2.5;
             p.skillLevel = 3;
             p.coins = 99999;
         },
         [&] {
             EXPECT_EQ(p.hp, 17);
             EXPECT_EQ(p.level, 9);
             EXPECT_EQ(p.maxHp, 255);
             EXPECT_EQ(p.spiritPower, 6.75);
             EXPECT_EQ(p.maxSpiritPower, 9);
             EXPECT_EQ(p.nextExp, 65535);
             EXPECT_EQ(p.bpUsed, 5);
             EXPECT_EQ(p.bpMax, 255);
             EXPECT_EQ(p.hammerPower, 4);
             EXPECT_EQ(p.bShotPower, 127.5);
             EXPECT_EQ(p.cShotPower, 2.5);
             EXPECT_EQ(p.skillLevel, 3);
             // The skill values are worked out again from the level: 0.8 + 0.4 x 3 is about 2 and
             // 10 + 5 x 3 is 25. The comparison allows for rounding, as 0.4 has no exact binary
             // form.
             EXPECT_DOUBLE_EQ(gSkillCardValues[0], 0.8 + 0.4 * 3);
             EXPECT_DOUBLE_EQ(gSkillCardValues[5], 10 + 5 * 3);
             EXPECT_EQ(p.coins, 99999);
         }},
        {"values off their steps or past their fields stay out of the neighbours",
         [&] {
             p.spiritPower = 2.3;    // between quarters
             p.maxHp = 300;          // past its byte
             p.maxSpiritPower = 70;
             p.cShotPower = 1.75;    // between halves
             p.skillLevel = 1.5;     // a fraction
             p.bShotPower = 0.75;
             p.hammerPower = 3;
             p.hp = 20;
             p.level = 256;
         },
         [&] {
             // Values round down to their step: 2.3 is 9.2 quarters, stored as 9, and 1.75 is 3.5
             // halves, stored as 3. Those too large for a byte stop at 255 instead of carrying
             // into the value packed beside them.
             EXPECT_EQ(p.spiritPower, 2.25);
             EXPECT_EQ(p.maxHp, 255);
             EXPECT_EQ(p.cShotPower, 1.5);
             EXPECT_EQ(p.skillLevel, 1);
             EXPECT_EQ(p.bShotPower, 0.5);
             EXPECT_EQ(p.hammerPower, 3);
             EXPECT_EQ(p.hp, 20);
             EXPECT_EQ(p.level, 255);
         }},
        {"spirit above the maximum comes back at the maximum", [&] { p.spiritPower = 8; p.maxSpiritPower = 6; },
         [&] { EXPECT_EQ(p.spiritPower, 6); }},
        {"badges, bag and storage are rebuilt from the master lists",
         [&] {
             // Badge 3 appears twice, worn and not worn, and item 2 twice in storage. Duplicates
             // must survive in order, with the worn flag kept for each copy.
             p.badges = {Badge(3, true), Badge(44, false), Badge(3, false)};
             p.bag = {Item(7), Item(1)};
             p.storage = {Item(2), Item(2), Item(6)};
         },
         [&] {
             ASSERT_EQ(p.badges.size(), 3u);
             EXPECT_EQ(p.badges[0].id, 3);
             EXPECT_EQ(p.badges[0].equipped, 1);
             EXPECT_EQ(p.badges[0].name, "Badge3");
             EXPECT_EQ(p.badges[0].bp, 4);
             EXPECT_EQ(p.badges[1].lines[1], "b44b");
             EXPECT_EQ(p.badges[2].equipped, 0);
             EXPECT_EQ(Ids(p.bag), (std::vector<int>{7, 1}));
             EXPECT_EQ(p.bag[0].name, "Genki");
             EXPECT_EQ(Ids(p.storage), (std::vector<int>{2, 2, 6}));
         }},
        {"the BP in use is what the worn badges cost in the lists now",
         [&] {
             // As if the lists had cost badge 3 one point when it was worn.
             p.badges = {Badge(3, true), Badge(5, false), Badge(4, true)};
             // The stored 2 disagrees with the lists, where the worn badges cost 4 + 1. The load
             // must trust the lists.
             p.bpUsed = 2;
             p.bpMax = 9;
         },
         [&] {
             EXPECT_EQ(p.bpUsed, 5);   // 4 + 1; badge 5 (2) is not worn
             EXPECT_EQ(p.bpMax, 9);
         }},
        {"points in use by no badge are free again",
         [&] {
             // No badge is worn, so the 3 stored points belong to nothing and return to 0.
             p.badges = {Badge(1, false)};
             p.bpUsed = 3;
         },
         [&] { EXPECT_EQ(p.bpUsed, 0); }},
        {"story 2 gives the combo", [&] { w.storyProgress = 2; },
         [&] {
             // The case sets only the story counter. Abilities are derived from it on loading, so
             // the rows here test the counter just below and at several of the thresholds.
             EXPECT_EQ(p.comboUnlocked, 1);
             EXPECT_EQ(p.paperUnlocked, 0);
         }},
        {"story 6 gives the paper form", [&] { w.storyProgress = 6; }, [&] { EXPECT_EQ(p.paperUnlocked, 1); }},
        {"story 11 keeps the normal hammer", [&] { w.storyProgress = 11; }, [&] { EXPECT_EQ(p.hammerLevel, 0); }},
        {"story 12 gives the super hammer", [&] { w.storyProgress = 12; }, [&] { EXPECT_EQ(p.hammerLevel, 1); }},
        {"story 20 has no boots", [&] { w.storyProgress = 20; }, [&] { EXPECT_EQ(p.bootsLevel, 0); }},
        {"story 21 gives the boots", [&] { w.storyProgress = 21; w.sideProgress = 52; },
         [&] {
             EXPECT_EQ(p.bootsLevel, 1);
             EXPECT_EQ(p.hammerLevel, 1);
             EXPECT_EQ(w.sideProgress, 52);
         }},
        {"story 27 gives the ultra hammer", [&] { w.storyProgress = 27; }, [&] { EXPECT_EQ(p.hammerLevel, 2); }},
        {"the stage", [&] { w.world = 2; w.area = 3; },
         [&] {
             EXPECT_EQ(w.world, 2);
             EXPECT_EQ(w.area, 3);
         }},
        {"world 1 fights to the old music", [&] { w.world = 1; w.area = 1; },
         [&] { EXPECT_EQ(gSoundBank.victoryFile, ".\\BGM\\Victory-Old.mp3"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewGameState();
        c.set();
        ASSERT_TRUE(WriteSaveFile(1));
        // This wipes the values just saved. Without it the checks would read what the case itself
        // had set.
        NewGameState();
        EXPECT_EQ(LoadSaveFile(), SaveLoad::Loaded);
        c.check();
    }
}

TEST(SaveFileWrite, AFailedWriteKeepsTheOldFile) {
    struct Case {
        const char* name;
        // Returning false skips the case without calling undo, so it must leave nothing changed
        // behind.
        std::function<bool()> arrange;  // false: the failure cannot be made here
        std::function<void()> undo;
    };
    // Declared outside the cases because arrange stores the old limit here and undo reads it back
    // later.
    rlimit oldLimit{};
    const Case cases[] = {
        {"read-only folder",
         [] {
             // The superuser writes into read-only folders anyway.
             if (geteuid() == 0) return false;
             // Read and search rights remain, so the old save can still be opened, but no file can
             // be created or renamed in the folder.
             fs::permissions(GetGameFolder(), fs::perms::owner_read | fs::perms::owner_exec);
             return true;
         },
         [] { fs::permissions(GetGameFolder(), fs::perms::owner_all); }},
        {"disk full (file size limit)",
         [&] {
             // By default this signal ends the process when a write passes the limit. Ignored, it
             // lets the write fail with an error that the save code can report.
             std::signal(SIGXFSZ, SIG_IGN);
             getrlimit(RLIMIT_FSIZE, &oldLimit);
             rlimit small = oldLimit;
             // Forty bytes are fewer than the golden text needs, so the write breaks off partway.
             // Only the soft limit is lowered, which allows it to be raised again.
             small.rlim_cur = 40;
             return setrlimit(RLIMIT_FSIZE, &small) == 0;
         },
         [&] {
             setrlimit(RLIMIT_FSIZE, &oldLimit);
             std::signal(SIGXFSZ, SIG_DFL);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessGame game(MakeSaveFolder("save-fail"));
        ASSERT_TRUE(game.Started());
        NewGameState();
        SetGoldenState();
        ASSERT_TRUE(WriteSaveFile(1));
        const std::string path = GetGameFolder() + "/savefile1.pat";
        const std::string before = ReadFile(path);
        // The state must differ from the saved one; otherwise a write that wrongly went through
        // would produce the same bytes and pass.
        gPlayerState.coins = 5;
        gWorld.world = 0;
        if (!c.arrange()) {
            std::printf("skipped: %s\n", c.name);
            continue;
        }
        const bool written = WriteSaveFile(1);
        // Undone before anything is checked, so a failing expectation cannot leave the limit or
        // the read-only folder in force for later tests.
        c.undo();
        EXPECT_FALSE(written);
        EXPECT_EQ(ReadFile(path), before);
        EXPECT_EQ(TempFilesIn(GetGameFolder()), std::vector<std::string>{});
    }
}

TEST(SaveFileLoad, DamagedFilesLoadSafely) {
    HeadlessGame game(MakeSaveFolder("save-damaged"));
    ASSERT_TRUE(game.Started());
    PlayerState& p = gPlayerState;
    GameWorld& w = gWorld;
    // A whole file to damage: the golden one, line by line.
    std::vector<std::string> good;
    {
        std::istringstream in(kGoldenText);
        for (std::string line; std::getline(in, line);) good.push_back(line + "\n");
    }
    // Lines 1..21 are good[0..11], then line 13 spans good[12..16].
    auto file = [&](std::vector<std::pair<int, std::string>> replaced, size_t keep = 100) {
        // Replacements are made on a copy, and the cut is applied after them. The default of 100
        // is more than the number of lines and keeps the whole file.
        std::vector<std::string> lines = good;
        for (auto& [index, text] : replaced) lines[static_cast<size_t>(index)] = text;
        std::string text;
        for (size_t i = 0; i < lines.size() && i < keep; ++i) text += lines[i];
        return text;
    };
    struct Case {
        const char* name;
        std::string content;
        SaveLoad result;
        std::function<void()> check;
    };
    std::string randomBytes(512, '\0');
    // The standard fixes this generator's output for a given seed, so the same bytes are tested on
    // each run.
    std::mt19937 bytes(7);
    for (char& ch : randomBytes) ch = static_cast<char>(bytes() & 0xFF);
    // A refused file must leave the new game as it was. Checking values from different lines of
    // the file shows that nothing was applied before the damage was found.
    auto newGameLeft = [&] {
        EXPECT_EQ(w.world, 0);
        EXPECT_EQ(w.storyProgress, 0);
        EXPECT_EQ(p.level, 1);
        EXPECT_EQ(p.maxHp, 10);
        EXPECT_TRUE(p.badges.empty());
        EXPECT_EQ(p.partnerCount, 1);
        EXPECT_EQ(p.hp, 10);
    };
    const Case cases[] = {
        {"empty", "", SaveLoad::Damaged, newGameLeft},
        {"not numbers", "PK\x03\x04 binary\n", SaveLoad::Damaged, newGameLeft},
        {"zero bytes", std::string(64, '\0'), SaveLoad::Damaged, newGameLeft},
        {"random bytes", randomBytes, SaveLoad::Damaged, newGameLeft},
        {"a word in the middle", file({{7, "1 x 0\n"}}), SaveLoad::Damaged, newGameLeft},
        {"a number past 64 bits", file({{10, "99999999999999999999 5\n"}}), SaveLoad::Damaged, newGameLeft},
        // Level 3 with HP 0 on line 3, and nothing after it.
        {"three values", "1\n2\n3\n", SaveLoad::Damaged, newGameLeft},
        {"cut after line 5", file({}, 5), SaveLoad::Damaged, newGameLeft},
        {"cut in the middle of a number", "770\n789\n64", SaveLoad::Damaged, newGameLeft},
        {"cut after line 6", file({}, 6), SaveLoad::Partial,
         [&] {
             EXPECT_EQ(w.world, 2);
             EXPECT_EQ(p.bootsLevel, 1);  // from the story counter of line 2
             EXPECT_EQ(p.hp, 25);
             EXPECT_EQ(p.maxHp, 30);
             EXPECT_EQ(p.bpMax, 6);
             EXPECT_EQ(p.partnerCount, 1);  // line 10 is missing
         }},
        {"HP 0 on a whole file", file({{2, "4\n"}}), SaveLoad::Loaded,
         [&] {
             EXPECT_EQ(p.hp, 1);
             EXPECT_EQ(p.level, 4);
             EXPECT_EQ(p.maxHp, 30);
         }},
        {"HP and maximum HP 0", file({{2, "4\n"}, {3, "3328\n"}}), SaveLoad::Loaded,  // 13 quarters, max HP 0
         [&] {
             // The maximum is raised as well, or HP 1 would lie above it.
             EXPECT_EQ(p.hp, 1);
             EXPECT_EQ(p.maxHp, 1);
             EXPECT_EQ(p.spiritPower, 3.25);
         }},
        {"a badge list without its 0", "770\n789\n6404\n3358\n10247\n518\n771 44\n", SaveLoad::Partial,
         [&] {
             EXPECT_EQ(p.bpMax, 6);
             // A list counts only once its closing 0 is read, so both badges are dropped, although
             // their numbers are readable. The lines before it stay.
             EXPECT_TRUE(p.badges.empty());
         }},
        {"a deck without its 0", file({{14, "25 26\n"}}, 15), SaveLoad::Partial,
         [&] {
             EXPECT_EQ(p.currentPartner, 2);  // line 12 and before are in
             EXPECT_EQ(gPartners[1].rank, 2);
             // Deck 0 is complete in the file, but the decks are taken together. The third one
             // lacks its end, so none is applied.
             EXPECT_TRUE(p.decks[0].empty());
         }},
        {"unknown ids are skipped",
         file({{6, "259 200 45 512 44 0\n"},  // badges 200 and 45, and id 0 with a flag
               {7, "50 1 8 0\n"},              // items 50 and 8
               {12, "99 1 26 0\n"},            // card ids 99 and 26
               {18, "5 -3 70000 0\n"}}),       // stored items -3 and 70000
         SaveLoad::Loaded,
         [&] {
             // The lists end at badge 44, item 7 and card 25. The number 512 has a flag part of 2
             // but id 0, so it neither ends the list nor becomes a badge.
             ASSERT_EQ(p.badges.size(), 2u);
             EXPECT_EQ(p.badges[0].id, 3);
             EXPECT_EQ(p.badges[1].id, 44);
             EXPECT_EQ(Ids(p.bag), (std::vector<int>{1}));
             EXPECT_EQ(Deck(0), (std::vector<int>{1}));
             EXPECT_EQ(p.deckSizes[0], 1);
             EXPECT_EQ(p.deckCardCounts[0][1], 1);
             EXPECT_EQ(Ids(p.storage), (std::vector<int>{5}));
             EXPECT_EQ(p.coins, 1234);  // the lines after the damage still line up
         }},
        {"indices out of range",
         file({{0, "77\n"},          // world 77
               {8, "1795\n"},        // chosen deck 7
               {9, "2504\n"},        // partner 9 of 200
               {11, "4095\n"},       // every rank 3
               {10, "300 -5\n"}}),   // negative coins
         SaveLoad::Loaded,
         [&] {
             // World 77 returns to stage 0-0. The other values fall back one by one: deck 7 x 256
             // + 3 loses the choice of 7 but keeps the maximum of 3, and partner 9 x 256 + 200
             // loses both halves. Rank 3 is above the highest rank of 2 and becomes 0.
             EXPECT_EQ(w.world, 0);
             EXPECT_EQ(w.area, 0);
             EXPECT_EQ(p.chosenDeck, 0);
             EXPECT_EQ(p.deckMax, 3);
             EXPECT_EQ(p.partnerCount, 1);
             EXPECT_EQ(p.currentPartner, 0);
             for (const PartnerRecord& partner : gPartners) EXPECT_EQ(partner.rank, 0);
             EXPECT_EQ(p.coins, 0);
             EXPECT_EQ(p.level, 4);
         }},
        {"current partner past the party", file({{9, "1028\n"}}), SaveLoad::Loaded,
         [&] {
             EXPECT_EQ(p.partnerCount, 4);
             // 1028 is 4 x 256 + 4. A party of four has indices 0 to 3, so index 4 is one too many
             // and the first partner is chosen.
             EXPECT_EQ(p.currentPartner, 0);
         }},
        {"a stage without tables", file({{0, "4101\n"}}), SaveLoad::Loaded,  // 5-16
         [&] {
             // 4101 is 16 x 256 + 5, stage 5-16, which has no object table in this folder. Only
             // the place is reset; the level is kept.
             EXPECT_EQ(w.world, 0);
             EXPECT_EQ(w.area, 0);
             EXPECT_EQ(p.level, 4);
         }},
        {"a bag over ten items", file({{7, "1 2 3 4 5 6 7 1 2 3 4 5 0\n"}}), SaveLoad::Loaded,
         [&] { EXPECT_EQ(Ids(p.bag), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 1, 2, 3})); }},
        {"negative owned cards", file({{16, "-4 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 \n"}}),
         SaveLoad::Loaded, [&] { EXPECT_EQ(p.ownedCards[0], 0); }},
        {"no closing line", file({}, good.size() - 1), SaveLoad::Loaded,
         [&] { EXPECT_EQ(w.itemBuyCount[9], 255); }},
    };
    const std::string path = GetGameFolder() + "/savefile1.pat";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Needed for each case, because a partial load leaves values in the globals that the next
        // check would mistake for its own.
        NewGameState();
        WriteFile(path, c.content);
        // The file select shows as damaged exactly the files the loader refuses.
        const SaveSummary summary = ReadSaveSummary(1);
        EXPECT_TRUE(summary.exists);
        EXPECT_EQ(summary.damaged, c.result == SaveLoad::Damaged);
        EXPECT_EQ(LoadSaveFile(), c.result);
        c.check();
        // Holds whatever the result: a refused file leaves the new game's 10, and a loaded one is
        // raised to at least 1.
        EXPECT_GE(p.hp, 1);
        EXPECT_EQ(ReadFile(path), c.content) << "reading changed the file";
    }
    // A file that is there but cannot be read: here a folder of its name.
    std::remove(path.c_str());
    // The regular file has to be removed first, as a folder cannot be created under a name in use.
    // It exists but cannot be read as a save, which must count as damaged and not as absent.
    fs::create_directory(path);
    NewGameState();
    EXPECT_TRUE(ReadSaveSummary(1).exists);
    EXPECT_TRUE(ReadSaveSummary(1).damaged);
    EXPECT_EQ(LoadSaveFile(), SaveLoad::Damaged);
    newGameLeft();
    // The empty folder is removed so that the checks below meet a slot with nothing in it.
    fs::remove(path);

    NewGameState();
    EXPECT_EQ(LoadSaveFile(), SaveLoad::NoFile);
    EXPECT_FALSE(ReadSaveSummary(1).exists);
    newGameLeft();
}

TEST(SaveFileLoad, ParsedRecordsWriteBackTheSameText) {
    SaveRecord record;
    ASSERT_EQ(ParseSaveText(kGoldenText, record), SaveParse::Complete);
    EXPECT_EQ(ValidateSaveRecord(record), 0);
    // Formatting after validation also shows that validation leaves a good record unchanged.
    EXPECT_EQ(FormatSaveText(record), kGoldenText);
    // Any white space separates values.
    std::string spaced = kGoldenText;
    for (char& ch : spaced)
        if (ch == '\n') ch = ' ';
    SaveRecord again;
    ASSERT_EQ(ParseSaveText(spaced, again), SaveParse::Complete);
    // Compares whole records, so the text with its line ends turned into spaces must parse to the
    // same values throughout.
    EXPECT_EQ(again, record);
}

namespace {

// A stage 640 x 480 whose floor starts at row 300 for x below `floorEnd`,
// a save block at (100, 200) and the player standing (or hanging) at x.
void MakePromptStage(int floorEnd, double playerX) {
    // A floorEnd of 640 spans the stage, while 0 leaves no ground under a player at x 400. The
    // respawn point has its own position, so a player who was put back can be told from one who
    // stayed.
    GameWorld& w = gWorld;
    MakeBlankStage(640, 480);
    FillSolid(0, 300, floorEnd, 480);
    w.gravity = 1.5f;
    StageObject block;
    block.type = OBJECT_SAVE_BLOCK;
    block.x = 100;
    block.y = 200;
    block.halfWidth = block.halfHeight = 12;
    // The block is the only object, which makes it index 0 for the prompt and for the check of its
    // position.
    w.stageObjects = {block};
    w.respawnX = 50;
    w.respawnY = 298;
    gPlayerState.x = playerX;
    gPlayerState.y = 298;  // the feet one row above the floor
    gPlayerState.vy = 0;
}

}  // namespace

TEST(SaveFilePrompt, OnlyAWrittenYesChangesTheFile) {
    const uint32_t A = PadButtonBit(1);
    rlimit oldLimit{};
    struct Case {
        const char* name;
        std::vector<uint32_t> pad;   // per frame
        int closeAt;                 // -1: stays open
        int floorEnd;                // 640: the player stands; 0: a pit
        bool diskFull;
        bool changes;
    };
    // Saving takes two presses: A at index 3, held for one more frame, and a fresh A at index 7
    // after a release. Declining needs down at index 2 and a single A at 5.
    const std::vector<uint32_t> yes = {0, 0, 0, A, A, 0, 0, A, 0};
    const std::vector<uint32_t> no = {0, 0, PAD_DOWN, 0, 0, A, 0};
    const Case cases[] = {
        {"はい writes the game", yes, -1, 640, false, true},
        {"いいえ leaves the file byte-identical", no, -1, 640, false, false},
        {"up and down twice comes back to はい", {0, PAD_UP, 0, PAD_DOWN, 0, A, 0, 0, A}, -1, 640, false, true},
        {"a closed window saves nothing", {0, 0, 0}, 2, 640, false, false},
        {"a write that fails keeps the old file", yes, -1, 640, true, false},
        {"falling into a pit during the bump still ends", std::vector<uint32_t>(60, 0), 50, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game and folder for each case give a fresh file to compare with and a frame count
        // that starts over, so the closing frames can be absolute.
        HeadlessGame game(MakeSaveFolder("save-prompt"));
        ASSERT_TRUE(game.Started());
        NewGameState();
        SetGoldenState();
        ASSERT_TRUE(WriteSaveFile(1));
        const std::string path = GetGameFolder() + "/savefile1.pat";
        const std::string before = ReadFile(path);
        // The file holds 1234 coins, so a save made from the prompt must change it, and 777 in the
        // file proves that the current state was written.
        gPlayerState.coins = 777;
        MakePromptStage(c.floorEnd, 400);
        gConfig = DefaultConfig();
        game.ScriptPad(c.pad);
        // A prompt that missed its key ends with the window instead of hanging.
        game.CloseAtFrame(c.closeAt >= 0 ? c.closeAt : 300);
        if (c.diskFull) {
            // The limit is set only after the first good save, which would otherwise fail as well,
            // and lifted straight after the prompt, before the checks.
            std::signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &oldLimit);
            rlimit small = oldLimit;
            small.rlim_cur = 40;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        UseSaveBlock(0);
        if (c.diskFull) {
            setrlimit(RLIMIT_FSIZE, &oldLimit);
            std::signal(SIGXFSZ, SIG_DFL);
        }
        // Cases that stay open have a closing frame of 300 only as a backstop. Reaching it would
        // mean that the prompt never took its key.
        if (c.closeAt < 0) {
            EXPECT_LT(game.Frame(), 300) << "the prompt ended on its key";
        }
        const std::string after = ReadFile(path);
        if (c.changes) {
            EXPECT_NE(after, before);
            // A changed file is not enough; it must also parse to the end.
            SaveRecord record;
            ASSERT_EQ(ParseSaveText(after, record), SaveParse::Complete);
            EXPECT_EQ(record.coins, 777);
        } else {
            EXPECT_EQ(after, before);
        }
        EXPECT_EQ(gWorld.stageObjects[0].y, 200) << "the block is back in place";
        EXPECT_EQ(TempFilesIn(GetGameFolder()), std::vector<std::string>{});
        if (c.floorEnd == 0) {
            // With no floor the player falls while the block is bumped and has to be put back at
            // the respawn point, even though the window closes at frame 50.
            EXPECT_EQ(gPlayerState.x, 50);
            EXPECT_EQ(gPlayerState.y, 298);
        }
    }
}
