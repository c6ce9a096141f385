// The hammer: its damage rule, the power meter, the first strike with its
// combo window, and backing out of the command.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "battle_actions/hammer.h"
#include "battle_actions/player_commands.h"
#include "harness/battle_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

constexpr uint32_t PAD_A = 16, PAD_B = 32;   // the default A and B

// The rows pin the order of the steps: the base is trunc(2 x attack x meter / 100) with the meter
// capped at 100, then come the kind's bonus, the charge's doubling, the defence and the floor of
// 0. Attack 3 at meter 75 gives 4.5, so 4. Kind 1 with attack 2 at 50, charged, against defence 1
// gives (2 + 2) x 2 - 1 = 7.
TEST(HammerDamageRule, TheMeterScalesTheAttackAndTheDefenceIsTakenOff) {
    struct Case {
        const char* what;
        uint8_t kind;
        int meter, attack, defence;
        bool charged;
        int damage;
    } cases[] = {
        {"half the meter: the attack itself", 0, 50, 1, 0, false, 1},
        {"against the same defence: nothing", 0, 50, 1, 1, false, 0},
        {"the top of the meter doubles", 0, 100, 3, 0, false, 6},
        {"past the top counts as the top", 0, 112, 3, 0, false, 6},
        {"an empty meter does nothing", 0, 0, 3, 0, false, 0},
        {"the base is truncated", 0, 75, 3, 0, false, 4},
        {"never below 0", 0, 50, 1, 9, false, 0},
        {"the charge doubles the plain hammer", 0, 50, 2, 1, true, 3},
        {"the +2 comes before the charge, the defence after", 1, 50, 2, 1, true, 7},
        {"the +5", 2, 50, 2, 1, false, 6},
        {"piercing ignores the defence", 3, 50, 2, 5, false, 2},
        {"piercing +2", 5, 50, 2, 5, false, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HammerDamage(c.kind, c.meter, c.attack, c.defence, c.charged), c.damage) << c.what;
}

class Hammer : public BattleTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        // The observer captures this fixture, so TearDown has to remove it before the fixture
        // goes.
        SetGamePathObserver([this](const std::string& path, bool found) {
            if (!found) missing_.insert(path);
        });
        // The cap counts from here and is shared by all the rows of a test's table, so a longer
        // table uses up more of it.
        game_.CloseAtFrame(game_.Frame() + 2000);   // the frame cap of every test here
        PlayerState& p = gPlayerState;
        p.x = p.homeX = 140;
        p.y = p.homeY = 314;
        p.hammerPower = 1;
        p.attackBonus = 0;
        p.commandRepeat = 0;
        p.hammerMoveCount = 0;
    }
    void TearDown() override {
        SetGamePathObserver(nullptr);
        // The message is built only when the check fails, so begin() is never read on an empty
        // set.
        EXPECT_TRUE(missing_.empty()) << "missing: " << *missing_.begin();
        EXPECT_EQ(PumpWindowMessages(), 0) << "the frame cap was reached";
        BattleTest::TearDown();
    }
    // `mask` at the given frames from now.
    void PressAt(const std::vector<int>& frames, uint32_t mask) {
        // The script is indexed by absolute frame, hence the zeros up to now. The frames must be
        // non-empty with the largest last, since back() sets the size; the 2 leaves one released
        // frame after the last press. At frame 100, presses at 1 and 3 give 105 entries with the
        // mask at 101 and 103.
        const int now = game_.Frame();
        std::vector<uint32_t> script(static_cast<size_t>(now + frames.back() + 2), 0);
        for (int f : frames) script[static_cast<size_t>(now + f)] = mask;
        game_.ScriptPad(script);
    }
    std::set<std::string> missing_;
};

// The value is 4 (f + 1) on the way up: 100 on frame 24 and the peak of 112 on frame 27. Then it
// falls 4 a frame: 108 on frame 28 and 112 - 28 x 4 = 0 on frame 55.
TEST_F(Hammer, TheMeterTakesTheValueOneStepBeyondTheLastShown) {
    struct Case {
        int pressFrame;
        int16_t meter;
    } cases[] = {{1, 8}, {24, 100}, {27, 112}, {28, 108}, {55, 0}};
    for (const Case& c : cases) {
        ResetBattleState();
        PlaceEnemy(0, 0, 540, 330);
        gTarget = 0;
        PlayerState& p = gPlayerState;
        p.x = 540 - 70;   // already in reach: no walk
        p.y = 314;
        PressAt({c.pressFrame}, PAD_A);
        EXPECT_EQ(RunHammer(), c.meter) << "press on meter frame " << c.pressFrame;
        EXPECT_EQ(p.y, 314) << "the shake leaves the player where it was";
    }
}

TEST_F(Hammer, TheFirstStrikeHitsAtHalfTheMeterAndGivesThePlayerTheTurn) {
    struct Case {
        const char* what;
        int hammerPower;
        int16_t defence, hp;
        uint8_t comboUnlocked;
        bool pressB;
        int16_t hpAfter;
        bool beaten;
        BattlePhase phase;
        int16_t links;
    } cases[] = {
        {"the hammer's power", 2, 0, 5, 0, false, 3, false, BATTLE_PHASE_PLAYER, 0},
        {"the defence takes it all", 1, 1, 5, 0, false, 5, false, BATTLE_PHASE_PLAYER, 0},
        {"the last enemy beaten leaves the phase to the victory", 3, 0, 2, 0, false, -1, true,
         BATTLE_PHASE_ACTING, 0},
        // The hammer's 2 and the chained shot's six hits of 0.375.
        {"B chains into the B shot", 2, 0, 5, 1, true, 1, false, BATTLE_PHASE_PLAYER, 1},
        {"no chain before the combo is learned", 2, 0, 5, 0, true, 3, false, BATTLE_PHASE_PLAYER, 0},
    };
    for (const Case& c : cases) {
        ResetBattleState();
        PlaceEnemy(0, 0, 540, 330, c.hp);
        gEnemies[0].defence = c.defence;
        gTarget = 0;
        // ResetBattleState leaves gPlayerState alone, so each row sets again what the row before
        // may have changed, such as the position and the chain count.
        PlayerState& p = gPlayerState;
        // This is 70 short of the enemy, already in reach, so no walk shifts the window away from
        // the scripted frames.
        p.x = 470;
        p.y = 314;
        p.hammerPower = c.hammerPower;
        p.comboUnlocked = c.comboUnlocked;
        p.spiritPower = 5;
        p.commandRepeat = 0;
        // The window opens after the 30 frames of the stance; B pressed
        // afresh every other frame through it.
        std::vector<int> frames;
        for (int f = 30; f < 60; f += 2) frames.push_back(f);
        if (c.pressB) PressAt(frames, PAD_B);
        else game_.ScriptPad({});
        RunHammerCommand(HAMMER_FIRST_STRIKE);
        // Half the meter gives the power itself, so 5 - 2 = 3. The chained row adds up to 2 + 6 x
        // 0.375 = 4.25, of which a whole 4 comes off. The beaten row ends at 2 - 3 = -1: HP is not
        // held at 0.
        EXPECT_EQ(gEnemies[0].hp, c.hpAfter) << c.what;
        EXPECT_EQ(gEnemies[0].alive == 0, c.beaten) << c.what;
        EXPECT_EQ(gEnemies[0].x, c.beaten ? 700 : 540) << c.what;
        EXPECT_EQ(gBattlePhase, c.phase) << c.what;
        EXPECT_EQ(p.commandRepeat, c.links) << c.what;
        EXPECT_EQ(p.x, 140) << c.what;
        EXPECT_EQ(p.y, 314) << c.what;
    }
}

TEST_F(Hammer, BackingOutOfTheListOrTheTargetCostsNothing) {
    static const char* const NAMES[1] = {"ハンマー+2"};
    struct Case {
        const char* what;
        uint8_t moves;
    } cases[] = {
        {"no special moves: straight to the target", 0},
        {"a list of one move", 1},
    };
    for (const Case& c : cases) {
        ResetBattleState();
        PlaceEnemy(0, 0, 540, 330, 5);
        gTarget = 0;
        PlayerState& p = gPlayerState;
        // The first row is filled in both cases; the count alone decides whether there is a list
        // to back out of.
        p.hammerMoveCount = c.moves;
        p.hammerMoveKinds[0] = 1;
        p.hammerMoveNames[0] = NAMES[0];
        const double spirit = p.spiritPower;
        const int handles = CountLiveHandles();
        std::vector<int> frames;
        // B is pressed again and again, so the test need not know on which frame the list or the
        // target choice begins to read it.
        for (int f = 1; f < 40; f += 2) frames.push_back(f);
        PressAt(frames, PAD_B);
        gBattlePhase = BATTLE_PHASE_PLAYER;
        RunHammerCommand(HAMMER_MENU);
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PLAYER) << c.what;
        EXPECT_EQ(gEnemies[0].hp, 5) << c.what;
        EXPECT_EQ(p.spiritPower, spirit) << c.what;
        EXPECT_EQ(p.x, 140) << c.what;
        EXPECT_EQ(CountLiveHandles(), handles) << c.what << ": the list window is released";
    }
}

}  // namespace
