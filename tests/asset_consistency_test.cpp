// Every file the game asks for on its way through the title, a new game
// and the first stages, and for a battle's set-up, is in the generated
// placeholder set.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "battle/enemy_list.h"
#include "harness/battle_fixture.h"
#include "harness/harness.h"
#include "platform/seams.h"
#include "shell/entry.h"
#include "shell/globals.h"

namespace {

// Paths the game looks up without needing them: the settings and save
// files before they are written, and the probe that ends a numbered run of
// pictures (the number after the last frame).
bool IsExpectedMiss(const std::string& path, const std::set<std::string>& found) {
    static const std::regex optional(R"(^(Config\.ini|savefile[1-4]\.pat)$)");
    if (std::regex_match(path, optional)) return true;
    static const std::regex numbered(R"(^(.*?)(\d+)(\.[A-Za-z]+)$)");
    std::smatch m;
    if (!std::regex_match(path, m, numbered)) return false;
    const int n = std::stoi(m[2]);
    if (n <= 1) return true;  // a run with no frames at all (an optional animation)
    return found.count(m[1].str() + std::to_string(n - 1) + m[3].str()) > 0;
}

}  // namespace

TEST(AssetConsistency, TheGeneratedSetHoldsEveryFileTheGameOpens) {
    HeadlessGame game(HeadlessGame::GeneratedGame());
    ASSERT_TRUE(game.Started());
    std::set<std::string> found, missing;
    SetGamePathObserver([&](const std::string& path, bool ok) { (ok ? found : missing).insert(path); });

    // Title, file select, a new game on slot 1, its opening (every page
    // turned, the practice declined with down and A together), then the
    // field: walk right.
    std::vector<uint32_t> script(3000, 0);
    for (int f = 80; f < 82; ++f) script[static_cast<size_t>(f)] = 4096;  // START
    for (int f = 130; f < 132; ++f) script[static_cast<size_t>(f)] = 16;   // A
    for (int f = 200; f < 1400; f += 2) script[static_cast<size_t>(f)] = 16 | 0x1;
    for (int f = 1400; f < 3000; ++f) script[static_cast<size_t>(f)] = 0x4 | 32;  // right, running
    game.ScriptPad(script);
    game.CloseAtFrame(2900);
    EXPECT_EQ(RunProgram(), 0);
    SetGamePathObserver(nullptr);

    std::string unexpected;
    for (const std::string& path : missing)
        if (!found.count(path) && !IsExpectedMiss(path, found)) unexpected += "  " + path + "\n";
    EXPECT_TRUE(unexpected.empty()) << "the generated set lacks:\n" << unexpected;
    EXPECT_GT(found.size(), 200u);
}

// A battle's set-up reads the party file, the enemy list and the battle
// pictures: all of them are in the set for a party of the first forest
// stage.
class AssetConsistencyBattle : public BattleTest {};

TEST_F(AssetConsistencyBattle, TheGeneratedSetHoldsEveryFileABattleSetUpOpens) {
    gBattleView.FreeBattleGraphics();
    std::set<std::string> found, missing;
    SetGamePathObserver([&](const std::string& path, bool ok) { (ok ? found : missing).insert(path); });
    ASSERT_TRUE(EnemyPartyCanFight(1));
    LoadEnemyParty(1);
    SetGamePathObserver(nullptr);

    std::string unexpected;
    for (const std::string& path : missing)
        if (!found.count(path) && !IsExpectedMiss(path, found)) unexpected += "  " + path + "\n";
    EXPECT_TRUE(unexpected.empty()) << "the generated set lacks:\n" << unexpected;
    EXPECT_EQ(gEnemyCount, 2);
    for (const char* file : {".\\Data\\EnemyList.txt", ".\\Data\\Stage0-1_EnemyParty.txt"})
        EXPECT_TRUE(found.count(file)) << file;
    EXPECT_GT(found.size(), 60u);
}
