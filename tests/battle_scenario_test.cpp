// Whole battles from the field's entry, played by a pilot that reads the
// battle as a player would and presses buttons on its own frames: the
// hammer wins, the melee wins, and the guard halves the melee's bite.
//
// The foe is kind 0 rewritten in a copy of the generated game: level 1,
// HP 2, melee 3, no shots, defence 0, against a new game's player (level 1,
// HP 10, defence 0, the plain hammer).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "battle/battle_entry.h"
#include "field/field_battle.h"
#include "harness/battle_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"

namespace {

constexpr uint32_t PAD_A = 16;   // the default A
constexpr uint32_t PAD_C = 64;   // the default C
constexpr int FRAME_CAP = 8000;

// The generated game with kind 0 as the fixture foe.
const std::string& FixtureGame() {
    static const std::string folder = [] {
        const std::string copy = HeadlessGame::GeneratedGameCopy("battle-scenario");
        const std::string path = copy + "/Data/EnemyList.txt";
        std::ifstream in(path, std::ios::binary);
        std::stringstream whole;
        whole << in.rdbuf();
        std::string text = whole.str();
        // Line 1 holds the column titles; line 2 is kind 0.
        const size_t first = text.find('\n') + 1, second = text.find('\n', first);
        text.replace(first, second - first, "Fixture 1 2 3 0 0 0 0 0 0");
        std::ofstream(path, std::ios::binary) << text;
        return copy;
    }();
    return folder;
}

// What the pilot does in the enemy's turn.
enum class Guard { NEVER, AT_CONTACT };

// Presses A on every other frame of the player's turn, so that each menu,
// target choice and meter sees a fresh A at once; or, with `meterFrame`,
// lets the meter rise that many frames before pressing.  On the partner's
// turn it charges.  In the enemies'
// turn it keeps off the buttons, or guards once per leap as the leaping
// foe comes within a few frames of the player.
class Pilot {
public:
    Pilot(int meterFrame, Guard guard) : meterFrame_(meterFrame), guard_(guard) {}

    // The same pad for every read within one frame.
    uint32_t Read() {
        const int frame = GetFlipCount();
        if (frame != frame_) {
            frame_ = frame;
            pad_ = Decide();
        }
        return pad_;
    }

    std::vector<int> hpAtEnemyTurns;

private:
    uint32_t Decide() {
        const PlayerState& p = gPlayerState;
        if (gBattlePhase == BATTLE_PHASE_ENEMY) {
            if (!inEnemyTurn_) hpAtEnemyTurns.push_back(p.hp);
            inEnemyTurn_ = true;
            guarded_ = guarded_ && gEnemies[0].x < LEAP_START_X;
            if (guard_ == Guard::AT_CONTACT && !guarded_ && gEnemies[0].x <= GUARD_X) {
                guarded_ = true;
                return PAD_A;
            }
            return 0;
        }
        inEnemyTurn_ = false;
        // The partner charges (Left held, then C), which passes its turn.
        if (gBattlePhase == BATTLE_PHASE_PARTNER) return frame_ % 2 ? PAD_LEFT | PAD_C : PAD_LEFT;
        // The meter runs while the player stands still where the walk ended.
        const bool swinging = gBattlePhase == BATTLE_PHASE_ACTING && p.x > p.homeX;
        if (swinging && meterFrame_ > 0) {
            stillFrames_ = p.x == lastX_ ? stillFrames_ + 1 : 0;
            lastX_ = p.x;
            return stillFrames_ == meterFrame_ ? PAD_A : 0;
        }
        stillFrames_ = 0;
        lastX_ = p.x;
        return frame_ % 2 ? PAD_A : 0;
    }

    // The foe leaps from about x 200 at 2 px a frame and meets the player
    // at about x 140: at x 152 the contact is six frames away.
    static constexpr float LEAP_START_X = 200, GUARD_X = 152;
    int meterFrame_;
    Guard guard_;
    int frame_ = -1;
    uint32_t pad_ = 0;
    int stillFrames_ = 0;
    double lastX_ = 0;
    bool inEnemyTurn_ = false;
    bool guarded_ = false;
};

class BattleScenario : public BattleTest {
protected:
    BattleScenario() : BattleTest(FixtureGame()) {}
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        // The fixture loaded the battle pictures; the battle loads its own.
        gBattleView.FreeBattleGraphics();
        game_.CloseAtFrame(game_.Frame() + FRAME_CAP);
    }
    uint8_t Fight(Pilot& pilot) {
        SetScriptedPad([&pilot] { return pilot.Read(); });
        const uint8_t result = RunBattle(0, ENCOUNTER_TOUCH);
        EXPECT_EQ(PumpWindowMessages(), 0) << "the frame cap was reached";
        return result;
    }
};

TEST_F(BattleScenario, TheHammerAtTheTopOfTheMeterWinsWithTheRewards) {
    const int coins = gPlayerState.coins;
    ASSERT_EQ(gPlayerState.nextExp, 20);
    // The meter rises 4 a frame: its 25th frame reads 100, twice the
    // hammer's power of 1, which beats the foe's 2 HP.
    Pilot pilot(25, Guard::NEVER);
    EXPECT_EQ(Fight(pilot), BATTLE_WON);
    EXPECT_EQ(gEnemies[0].hp, 0);
    EXPECT_TRUE(pilot.hpAtEnemyTurns.empty()) << "the foe never acted";
    // Level 1 against level 1: 1 exp; 100 coins a level.
    EXPECT_EQ(gPlayerState.nextExp, 19);
    EXPECT_EQ(gPlayerState.coins, coins + 100);
    EXPECT_EQ(gPlayerState.level, 1);
}

TEST_F(BattleScenario, AMeterPressedAtOnceLetsTheMeleeWinOnItsFourthTurn) {
    Pilot pilot(0, Guard::NEVER);
    EXPECT_EQ(Fight(pilot), BATTLE_LOST);
    EXPECT_EQ(gPlayerState.hp, 0);
    // 3 a hit: 10, 7, 4, 1 when each enemy turn began.
    EXPECT_EQ(pilot.hpAtEnemyTurns, (std::vector<int>{10, 7, 4, 1}));
    EXPECT_EQ(gEnemies[0].hp, 2);
}

TEST_F(BattleScenario, AGuardAtContactTakesOneOffEveryHit) {
    Pilot pilot(0, Guard::AT_CONTACT);
    EXPECT_EQ(Fight(pilot), BATTLE_LOST);
    EXPECT_EQ(pilot.hpAtEnemyTurns, (std::vector<int>{10, 8, 6, 4, 2}));
}

TEST_F(BattleScenario, AFieldEnemyTouchedAndBeatenStaysBeatenAndThePlayerStandsWhereHeWas) {
    ASSERT_FALSE(gWorld.fieldEnemies.empty());
    gWorld.fieldEnemies[0].state = 1;
    gPlayerState.x = 300;
    gPlayerState.y = 200;
    Pilot pilot(25, Guard::NEVER);
    SetScriptedPad([&pilot] { return pilot.Read(); });
    EXPECT_EQ(StartFieldBattle(0, ENCOUNTER_TOUCH), BATTLE_WON);
    EXPECT_EQ(PumpWindowMessages(), 0) << "the frame cap was reached";
    EXPECT_EQ(gWorld.fieldEnemies[0].state, 0);
    EXPECT_TRUE(gWorld.defeatedEnemies.Has(gWorld.world, gWorld.area, 0));
    EXPECT_EQ(gPlayerState.x, 300);
    EXPECT_EQ(gPlayerState.y, 200);
    EXPECT_EQ(gPlayerState.nextExp, 19);
}

}  // namespace
