// The counter attacks of the stance cards, answered through the enemies' own
// attacks: stance 1 against a volley, stance 2 against a melee, stance 4
// against both, twice, and the damage each deals against defence 1.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "battle/card_gauge.h"
#include "battle/enemy_phase.h"
#include "field/item_records.h"
#include "harness/battle_fixture.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

constexpr int ENEMY_HP = 20;
// The skill values of skill level 1: the stance 1 and 2 strikes 6, the
// badge-strengthened stance 4 blow 6 + 4.
constexpr double STRIKE = 6;
constexpr double BOOST = 6;
// No counter takes longer (the stance 4 one with its cut-in included).
constexpr int COUNTER_FRAME_CAP = 700;

// A volley's hop and shooting pose before the flight (the aimed kind 0).
constexpr int AIMED_SET_UP_FRAMES = 16 + 30;
// The leap's walk and pause before its wind-up.
constexpr int LEAP_WINDUP_FROM = 10 + 18;

class CardCounters : public BattleTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        ResetButtonEdgeDetector();
        PlayerState& p = gPlayerState;
        p.hp = p.maxHp = 40;
        p.defence = p.baseDefence = 0;
        p.x = p.homeX = 140;
        p.y = p.homeY = 314;
        p.grazeWindow = 30;
        p.statuses.clear();
        p.badges.clear();
        gSkillCardValues[2] = STRIKE;
        gSkillCardValues[4] = BOOST;
        gActingEnemy = 0;
    }

    // Slot 0: a charged enemy of kind 0 with defence 1, a melee of 3 and a
    // B volley of four bullets of 3.
    static EnemySlot& Attacker(float x, float y) {
        PlaceEnemy(0, 0, x, y, ENEMY_HP);
        EnemySlot& e = gEnemies[0];
        e.defence = e.baseDefence = 1;
        e.charged = 1;
        e.melee = 3;
        e.bShotHits = 4;
        e.bShotPower = 3;
        e.bShotSchedule = {2, 4, 6};
        return e;
    }

    void PressAAt(int frameFromNow) {
        std::vector<uint32_t> pad(static_cast<size_t>(game_.Frame() + frameFromNow + 1), 0);
        pad.back() = BUTTON_A;
        game_.ScriptPad(pad);
    }

    // A B volley from x 400 with the graze pressed on its fifth flight
    // frame; false when it took too long.
    bool Volley() {
        Attacker(400, 314);
        PressAAt(AIMED_SET_UP_FRAMES + 4);
        const int start = game_.Frame();
        RunEnemyBShot();
        return game_.Frame() - start < COUNTER_FRAME_CAP;
    }

    // A leap from x 280 with the guard pressed on its fifth wind-up frame.
    bool Melee() {
        Attacker(280, 330);
        PressAAt(LEAP_WINDUP_FROM + 4);
        const int start = game_.Frame();
        RunEnemyMelee();
        return game_.Frame() - start < COUNTER_FRAME_CAP;
    }

    static void ExpectCountered(int damage) {
        const EnemySlot& e = gEnemies[0];
        EXPECT_EQ(e.hp, ENEMY_HP - damage);
        EXPECT_EQ(e.charged, 0);
        EXPECT_EQ(e.y, e.homeY);
        EXPECT_EQ(gPlayerState.hp, 40) << "the countered attack never lands";
        EXPECT_EQ(gPlayerState.x, 140);
        EXPECT_EQ(gPlayerState.y, 314);
    }
};

TEST_F(CardCounters, EachStanceStrikesBackThroughTheAttackItAnswers) {
    struct Case {
        const char* what;
        uint8_t stance;
        bool volley;
        int damage;
        uint8_t stanceAfter;
    } cases[] = {
        {"stance 1 strikes back at a volley: 6 - 1", 1, true, 5, 1},
        {"stance 2 dashes into a melee: 6 - 1, dealt by the knock-back", 2, false, 5, 2},
        {"stance 4 against a melee: 8 - 1", 4, false, 7, 3},
        {"stance 4 against a volley", 4, true, 7, 3},
        {"the second answer of stance 4 ends it", 3, false, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gPlayerState.counterStance = c.stance;
        ASSERT_TRUE(c.volley ? Volley() : Melee());
        ExpectCountered(c.damage);
        EXPECT_EQ(gPlayerState.counterStance, c.stanceAfter);
    }
}

TEST_F(CardCounters, StanceFourAnswersTwoAttacksAndTheThirdLands) {
    gPlayerState.counterStance = 4;
    ASSERT_TRUE(Melee());
    EXPECT_EQ(gPlayerState.counterStance, 3);
    EXPECT_EQ(gEnemies[0].hp, ENEMY_HP - 7);
    ASSERT_TRUE(Volley());
    EXPECT_EQ(gPlayerState.counterStance, 0);
    ASSERT_TRUE(Melee());
    // The guard pressed early does not hold: the leap's 3 lands in full.
    EXPECT_EQ(gPlayerState.hp, 37);
    EXPECT_EQ(gEnemies[0].hp, ENEMY_HP);
}

TEST_F(CardCounters, TheStanceFourBlowDependsOnTheBadgeAndNeverHeals) {
    struct Case {
        const char* what;
        bool badge;
        int defence;
        int damage;
    } cases[] = {
        {"8 less the defence", false, 1, 7},
        {"with badge 34: the skill value + 4 less the defence", true, 1, 9},
        {"a defence above the blow deals nothing", false, 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnemySlot& e = Attacker(300, 330);
        e.defence = static_cast<int16_t>(c.defence);
        gPlayerState.badges.clear();
        if (c.badge) {
            BadgeRecord badge;
            badge.id = 34;
            badge.equipped = 1;
            gPlayerState.badges.push_back(badge);
        }
        gPlayerState.counterStance = 4;
        EXPECT_EQ(CounterAny(0), 0);
        EXPECT_EQ(e.hp, ENEMY_HP - c.damage);
        EXPECT_EQ(gPlayerState.x, 140);
    }
}

TEST_F(CardCounters, ADashAtAnEnemyItCannotReachEndsAndTheCounterFinishes) {
    // The dash never points down: an enemy far below the player is never
    // reached.
    for (const bool any : {false, true}) {
        SCOPED_TRACE(any ? "stance 4" : "stance 2");
        Attacker(300, 600);
        gPlayerState.x = 140;
        gPlayerState.y = 314;
        const int start = game_.Frame();
        EXPECT_EQ(any ? CounterAny(0) : CounterMelee(), 0);
        EXPECT_LT(game_.Frame() - start, COUNTER_FRAME_CAP);
        EXPECT_FALSE(std::isnan(gPlayerState.x));
        EXPECT_FALSE(std::isnan(gPlayerState.y));
        EXPECT_EQ(gEnemies[0].charged, 0);
    }
}

}  // namespace
