// The cards with an action command: backing out, the laser's seven beams,
// the quake's nice window, the mashed strikes reaching their target
// whatever the last command left in the speed, and the armour break.
#include <gtest/gtest.h>

#include <vector>

#include "battle/battle_types.h"
#include "battle/card_effects.h"
#include "battle/statuses.h"
#include "harness/card_fixture.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

class CardActionEffects : public CardTest {};

TEST_F(CardActionEffects, BackingOutOfTheTargetPaysNothingAndDrawsNoMore) {
    struct Case {
        int8_t card;
        CardEffect effect;
    } cases[] = {{1, CardRangeLaser}, {3, CardMashStrike}, {5, CardQuakeMeter}, {12, CardArmourBreak}};
    for (const Case& c : cases) {
        StartRow(100);
        PlaceEnemy(0, 0, 540, 330, 10);
        ScriptPresses({{1, BUTTON_B}});
        const int start = game_.Frame();
        EXPECT_EQ(Play(c.card, c.effect), -1) << "card " << int{c.card};
        EXPECT_EQ(game_.Frame() - start, 1) << "card " << int{c.card} << ": only the target choice was shown";
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PLAYER) << "card " << int{c.card};
        EXPECT_EQ(gPlayerState.spiritPower, SPIRIT) << "card " << int{c.card};
        EXPECT_EQ(gEnemies[0].hp, 10) << "card " << int{c.card};
        EXPECT_EQ(gPlayerState.x, HOME_X) << "card " << int{c.card};
        EXPECT_EQ(gPlayerState.y, HOME_Y) << "card " << int{c.card};
    }
}

// Fixed when the spread has swept out and back to nothing (its 101st frame
// draws the range of the 100th), the range is a flat 30 px band at the
// player's height: all seven beams cross an enemy standing at that height.
TEST_F(CardActionEffects, TheLaserFixedWithNoSpreadHitsAnEnemyAtThePlayersHeightSevenTimes) {
    struct Case {
        const char* what;
        double perBeam;   // gSkillCardValues entry 0
        int16_t defence;
        int16_t hpAfter;
    } cases[] = {
        {"skill level 0: 7 x 0.8", 0.8, 0, 10 - 5},
        {"skill level 2 against defence 1: 7 x 0.6", 1.6, 1, 10 - 4},
        {"defence above the beam: nothing", 0.8, 1, 10},
    };
    for (const Case& c : cases) {
        StartRow(400);
        gSkillCardValues[0] = c.perBeam;
        PlaceEnemy(0, 0, 540, 314, 10);
        gEnemies[0].defence = c.defence;
        PlaceEnemy(1, 0, 400, 150, 10);   // far above the band
        ScriptPresses({{1, BUTTON_A}, {1 + 101, BUTTON_A}});
        EXPECT_EQ(Play(1, CardRangeLaser), 0) << c.what;
        EXPECT_EQ(gEnemies[0].hp, c.hpAfter) << c.what;
        EXPECT_EQ(gEnemies[1].hp, 10) << c.what;
        EXPECT_EQ(gPlayerState.spiritPower, SPIRIT - 1) << c.what;
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY) << c.what;
    }
}

// The meter shows 2, 4, 6, ... from its first frame, and a press takes the
// value one step beyond the last one shown: the press on meter frame i
// takes 2 (i + 1).
TEST_F(CardActionEffects, TheQuakeIsNiceWhenTheMeterStopsFrom52To60) {
    struct Case {
        int meterFrame;
        int value;
        int16_t hpAfter;   // 5 (skill level 0) against defence 1, one less unless nice
    } cases[] = {{24, 50, 10 - 3}, {25, 52, 10 - 4}, {29, 60, 10 - 4}, {30, 62, 10 - 3}};
    for (const Case& c : cases) {
        StartRow(300);
        gSkillCardValues[1] = 5;
        PlaceEnemy(0, 0, 540, 330, 10);
        gEnemies[0].defence = 1;
        PlaceEnemy(1, 0, 400, 200, 10);
        gEnemies[1].altitude = ALTITUDE_HIGH_AIR;
        ScriptPresses({{1, BUTTON_A}, {1 + c.meterFrame, BUTTON_A}});
        EXPECT_EQ(Play(5, CardQuakeMeter), 0) << "meter " << c.value;
        EXPECT_EQ(gEnemies[0].hp, c.hpAfter) << "meter " << c.value;
        EXPECT_EQ(gEnemies[1].hp, 10) << "meter " << c.value << ": the quake does not reach the air";
        EXPECT_EQ(gEnemies[0].y, 330) << "meter " << c.value;
        EXPECT_EQ(gPlayerState.y, HOME_Y) << "meter " << c.value;
        EXPECT_EQ(gPartnerY, gPartnerHomeY) << "meter " << c.value;
        EXPECT_EQ(gPlayerState.spiritPower, SPIRIT - 1) << "meter " << c.value;
    }
}

// A hammer leaves the player's speed pointing home; the strikes must still
// walk up to the enemy, and the walk home must end.  A is pressed afresh on
// every other frame: the walk takes 42 frames, so the 150 frames of
// mashing see 74 presses, 37 HP at 0.5 a press (1.5 against defence 1);
// after the jump onto a knocked-down enemy it is 74 or 75, 37 either way.
TEST_F(CardActionEffects, TheStrikesReachTheirTargetWhateverTheLastCommandLeftInTheSpeed) {
    struct Case {
        const char* what;
        double speedBefore;
        Altitude altitude;
        float y;
        bool walks;
    } cases[] = {
        {"after a hammer", -8, ALTITUDE_GROUND, 330, true},
        {"standing still", 0, ALTITUDE_GROUND, 330, true},
        // Knocked down out of the high air, it is still up there.
        {"onto a knocked-down enemy and back down", -8, ALTITUDE_KNOCKED_DOWN, 230, false},
    };
    for (const Case& c : cases) {
        StartRow(800);
        gSkillCardValues[3] = 1.5;
        PlaceEnemy(0, 0, 540, c.y, 100);
        gEnemies[0].defence = 1;
        gEnemies[0].altitude = c.altitude;
        gPlayerState.vx = c.speedBefore;
        std::vector<std::pair<int, uint32_t>> presses;
        for (int f = 1; f < 600; f += 2) presses.push_back({f, BUTTON_A});
        ScriptPresses(presses);
        double lowest = 0, highest = 0;
        TrackPlayerX(700, lowest, highest);
        EXPECT_EQ(Play(3, CardMashStrike), 0) << c.what;
        EXPECT_EQ(gEnemies[0].hp, 100 - 37) << c.what;
        if (c.walks) {
            EXPECT_GE(highest, 540 - 70) << c.what << ": walked up to the enemy";
            EXPECT_GE(lowest, HOME_X) << c.what << ": never walked away";
        }
        EXPECT_EQ(gPlayerState.x, HOME_X) << c.what;
        EXPECT_EQ(gPlayerState.y, HOME_Y) << c.what;
        EXPECT_EQ(gPlayerState.spiritPower, SPIRIT - 1) << c.what;
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY) << c.what;
    }
}

TEST_F(CardActionEffects, TheArmourBreakTakesNoHpAndBreaksTheArmourForThreeTurns) {
    StartRow(400);
    PlaceEnemy(0, 0, 540, 330, 10);
    gEnemies[0].defence = 1;
    ScriptPresses({{1, BUTTON_A}});
    EXPECT_EQ(Play(12, CardArmourBreak), 0);
    EXPECT_EQ(gEnemies[0].hp, 10);
    const auto held = EnemyStatusIndex(0, STATUS_ARMOUR_BREAK);
    ASSERT_TRUE(held.has_value());
    EXPECT_EQ(gEnemies[0].statuses[*held].turns, 3);
    EXPECT_EQ(gPlayerState.spiritPower, SPIRIT);
    EXPECT_EQ(gPlayerState.x, HOME_X);
    EXPECT_EQ(gPlayerState.y, HOME_Y) << "the shake leaves her where she stood";
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY);
}

}  // namespace
