// The victory: what a won battle gives, the level steps of the count-down
// and the level-up screen's growths.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "battle/victory.h"
#include "harness/battle_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

constexpr uint32_t PAD_A = 16;   // the default A

// Every path the game looks up passes through an observer, which gives each test two checks:
// TearDown fails if a file was not found, and the number of lookups of the level-up music stands
// for the number of level-up screens opened.
class Victory : public BattleTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        SetGamePathObserver([this](const std::string& path, bool found) {
            if (!found) missing_.insert(path);
            if (path == ".\\BGM\\LevelUp.mp3") ++levelUpScreens_;
        });
    }
    void TearDown() override {
        // The observer holds this fixture's address, so it has to go before gtest destroys the
        // fixture at the end of the test.
        SetGamePathObserver(nullptr);
        // The message is built only when the check fails, so begin() is never dereferenced on an
        // empty set. It names just the first missing path in sorted order.
        EXPECT_TRUE(missing_.empty()) << "missing: " << *missing_.begin();
        BattleTest::TearDown();
    }
    // The pad from now on: `presses` one at a time with a free frame after
    // each, from `wait` frames on.
    void PressFromNow(int wait, const std::vector<uint32_t>& presses) {
        // The script counts from frame 0, not from now, so the frames already played are filled
        // with zeros first. At frame 100 with a wait of 40, the first press is entry 140.
        std::vector<uint32_t> script(static_cast<size_t>(game_.Frame() + wait), 0);
        for (uint32_t mask : presses) {
            script.push_back(mask);
            script.push_back(0);
        }
        game_.ScriptPad(script);
    }
    std::set<std::string> missing_;
    int levelUpScreens_ = 0;
};

// In the by-enemies mode the expected experience per enemy is level / (player level - level + 1) +
// 0.5, truncated, or the whole level for an enemy above the player. At player level 3, enemies of
// level 3 and 2 give 3 and 1, so 4; adding 3.5 and 1.5 before truncating would give 5. Coins are
// 100 per enemy level in each mode, plus what a charged thief holds.
TEST_F(Victory, TheRewardsFollowTheLevelsOfTheEnemiesAndThePlayer) {
    struct Foe {
        int16_t kind, level;
        uint8_t noReward, charged;
        int32_t stolen;
    };
    struct Case {
        const char* what;
        int playerLevel;
        std::vector<Foe> foes;
        bool doubleCoins;
        VictoryReward mode;
        int exp, coins;
    } cases[] = {
        {"far above the player: its whole level", 1, {{0, 10, 0, 0, 0}}, false, VICTORY_REWARD_BY_ENEMIES, 10, 1000},
        {"far below: 3 / 18 + 0.5 truncated", 20, {{0, 3, 0, 0, 0}}, false, VICTORY_REWARD_BY_ENEMIES, 0, 300},
        {"one below: 4 / 2 + 0.5 truncated", 5, {{0, 4, 0, 0, 0}}, false, VICTORY_REWARD_BY_ENEMIES, 2, 400},
        {"the sum is rounded enemy by enemy", 3, {{0, 3, 0, 0, 0}, {0, 2, 0, 0, 0}}, false,
         VICTORY_REWARD_BY_ENEMIES, 4, 500},
        {"badge 24 doubles the coins", 1, {{0, 2, 0, 0, 0}}, true, VICTORY_REWARD_BY_ENEMIES, 2, 400},
        {"an enemy without reward gives nothing", 1, {{0, 9, 1, 0, 0}}, true, VICTORY_REWARD_BY_ENEMIES, 0, 0},
        {"a thief gives back what it stole", 1, {{18, 2, 0, 1, 700}}, false, VICTORY_REWARD_BY_ENEMIES, 2, 900},
        {"a thief that stole nothing", 1, {{18, 2, 0, 0, 0}}, false, VICTORY_REWARD_BY_ENEMIES, 2, 200},
        {"twenty per player level", 4, {{0, 2, 0, 0, 0}}, false, VICTORY_REWARD_LEVEL_X20, 80, 200},
        {"ten per player level", 4, {{0, 2, 0, 0, 0}}, false, VICTORY_REWARD_LEVEL_X10, 40, 200},
    };
    for (const Case& c : cases) {
        // One-enemy cases follow the two-enemy case, so an enemy carried over would spoil the next
        // sums.
        ResetBattleState();
        gPlayerState.level = c.playerLevel;
        // Written in both directions, so the doubling of one case does not reach the next.
        gBadgeFlags[BADGE_FLAG_DOUBLE_COINS] = c.doubleCoins ? 1 : 0;
        for (size_t i = 0; i < c.foes.size(); ++i) {
            const Foe& f = c.foes[i];
            PlaceEnemy(static_cast<int>(i), f.kind, 540.0f - 80 * i, 330, 0);
            EnemySlot& e = gEnemies[i];
            e.alive = 0;
            e.level = f.level;
            e.noReward = f.noReward;
            e.charged = f.charged;
            e.stolenCoins = f.stolen;
        }
        const VictoryRewards r = ComputeVictoryRewards(c.mode);
        EXPECT_EQ(r.exp, c.exp) << c.what;
        EXPECT_EQ(r.coins, c.coins) << c.what;
    }
}

TEST_F(Victory, ExperiencePastTwoThresholdsRaisesTwoLevelsAndOpensTheLevelUpOnce) {
    PlayerState& p = gPlayerState;
    p.level = 1;
    p.nextExp = 3;
    p.coins = 100;
    const int maxHp = p.maxHp;
    PlaceEnemy(0, 0, 540, 330, 0);
    gEnemies[0].alive = 0;
    gEnemies[0].level = 50;   // 50 experience: 3 to level 2, 40 to level 3, 7 into the next
    gEnemyCount = 1;
    gDefeatedCount = 1;
    std::vector<uint32_t> script(static_cast<size_t>(game_.Frame()), 0);
    // A is down on even entries and up on odd ones, so each press is a new one whenever the screen
    // begins to listen.
    for (int i = 0; i < 1000; ++i) script.push_back(i % 2 ? 0 : PAD_A);   // the first growth is chosen
    game_.ScriptPad(script);
    // A cap against a victory that never ends: the closed window makes PumpWindowMessages return
    // nonzero, which the last check reports.
    game_.CloseAtFrame(game_.Frame() + 1000);
    RunVictory(VICTORY_REWARD_BY_ENEMIES);
    EXPECT_EQ(p.level, 3);
    // Level 3 asks for 60, and the 7 left from 50 - 3 - 40 already count towards it, so 53 remain.
    EXPECT_DOUBLE_EQ(p.nextExp, 60 - 7);
    EXPECT_EQ(p.coins, 100 + 5000);
    EXPECT_EQ(levelUpScreens_, 1);
    // Two levels were gained but only one growth of 5 is given, matching the single screen.
    EXPECT_EQ(p.maxHp, maxHp + 5);
    EXPECT_EQ(p.hp, p.maxHp);
    EXPECT_EQ(PumpWindowMessages(), 0) << "the frame cap was reached";
}

TEST_F(Victory, AVictoryWithoutALevelWalksOff) {
    PlayerState& p = gPlayerState;
    p.level = 1;
    p.nextExp = 20;
    PlaceEnemy(0, 0, 540, 330, 0);
    gEnemies[0].alive = 0;
    gEnemies[0].level = 1;
    const int start = game_.Frame();
    game_.CloseAtFrame(start + 1000);
    RunVictory(VICTORY_REWARD_BY_ENEMIES);
    EXPECT_EQ(p.level, 1);
    EXPECT_DOUBLE_EQ(p.nextExp, 19);
    EXPECT_EQ(levelUpScreens_, 0);
    // Zoom, texts in, texts sliding, count-down, texts out, walk off.
    EXPECT_EQ(game_.Frame() - start, 20 + 20 + 60 + 60 + 40 + 60);
}

// The choices stand in the order HP (+5), BP (+3), deck (+2), with the cursor starting on HP. From
// 253 the HP would reach 258 and is held at 255.
TEST_F(Victory, TheLevelUpGrowthIsTheChosenOneAndRefillsHpAndSpirit) {
    struct Case {
        const char* what;
        std::vector<uint32_t> presses;
        int maxHp;
        int expectedMaxHp, expectedBp, expectedDeck;
    } cases[] = {
        {"A takes the HP", {PAD_A}, 10, 15, 3, 2},
        {"right, then A takes the BP", {PAD_RIGHT, PAD_A}, 10, 10, 6, 2},
        {"left wraps round to the deck", {PAD_LEFT, PAD_A}, 10, 10, 3, 4},
        {"the HP stops at what a save keeps", {PAD_A}, 253, 255, 3, 2},
    };
    // Set once, so all four cases share these 2000 frames.
    game_.CloseAtFrame(game_.Frame() + 2000);
    for (const Case& c : cases) {
        PlayerState& p = gPlayerState;
        p.maxHp = c.maxHp;
        // HP and spirit start below their maximum so that the refill shows; HP must reach the new
        // maximum, such as 7 to 15 in the first case.
        p.hp = c.maxHp - 3;
        p.bpMax = 3;
        p.deckMax = 2;
        p.spiritPower = 0;
        PressFromNow(40, c.presses);
        RunLevelUp();
        EXPECT_EQ(p.maxHp, c.expectedMaxHp) << c.what;
        EXPECT_EQ(p.bpMax, c.expectedBp) << c.what;
        EXPECT_EQ(p.deckMax, c.expectedDeck) << c.what;
        EXPECT_EQ(p.hp, p.maxHp) << c.what;
        EXPECT_EQ(p.spiritPower, p.maxSpiritPower) << c.what;
        EXPECT_EQ(p.x, 140) << c.what;
    }
    EXPECT_EQ(PumpWindowMessages(), 0) << "the frame cap was reached";
}

}  // namespace
