// The enemies' B and C volleys, flown with a scripted pad: the damage per
// bullet, the graze and its length, the release schedules, a schedule too
// short for its bullets, volleys without bullets, and what the pillar, the
// substitute and the red and purple fields do to them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_setup.h"
#include "battle/enemy_phase.h"
#include "harness/battle_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

constexpr float ENEMY_X = 400;
constexpr float ENEMY_Y = 314;
// The aimed volleys' hop and shooting pose come before the flight.
constexpr int AIMED_SET_UP_FRAMES = 16 + 30;
// No volley of these tests takes longer (set-up included).
constexpr int VOLLEY_FRAME_CAP = 300;
// The first bullet of an aimed volley from x 400 reaches the player at
// x 140 on this flight frame (12 px a frame, the hit box reaching 26 px).
constexpr int FIRST_HIT_FRAME = 20;

enum class Shot { B, C };

class VolleyDriver : public BattleTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        ResetButtonEdgeDetector();
        PlayerState& p = gPlayerState;
        p.hp = p.maxHp = 40;
        p.defence = p.baseDefence = 0;
        p.x = p.homeX = 140;
        p.y = p.homeY = 314;
        p.counterStance = 0;
        p.grazeWindow = 30;
        p.statuses.clear();
    }

    // An aimed shooter (kind 0) in slot 0 with n bullets of `power` in the
    // volley `shot` and the given release frames.
    static EnemySlot& Shooter(Shot shot, int n, double power, std::vector<int16_t> schedule, int kind = 0) {
        PlaceEnemy(0, kind, ENEMY_X, ENEMY_Y);
        EnemySlot& e = gEnemies[0];
        if (shot == Shot::B) {
            e.bShotHits = static_cast<uint8_t>(n);
            e.bShotPower = power;
            e.bShotSchedule = std::move(schedule);
        } else {
            e.cShotHits = static_cast<uint8_t>(n);
            e.cShotPower = power;
            e.cShotSchedule = std::move(schedule);
        }
        return e;
    }

    // A presses on these flight frames (1 the first) of an aimed volley
    // started now.
    void PressAOnFlightFrames(const std::vector<int>& frames) {
        const int base = game_.Frame() + AIMED_SET_UP_FRAMES - 1;
        std::vector<uint32_t> pad;
        for (int f : frames) {
            if (static_cast<int>(pad.size()) <= base + f) pad.resize(static_cast<size_t>(base + f + 1), 0);
            pad[static_cast<size_t>(base + f)] = BUTTON_A;
        }
        game_.ScriptPad(pad);
    }

    // `action` after each flight frame 1..frames of an aimed volley started
    // now, with the flight frame.
    void AfterFlightFrames(int setUpFrames, int frames, const std::function<void(int)>& action) {
        const int base = game_.Frame() + setUpFrames;
        for (int k = 1; k <= frames; ++k) game_.AtFrame(base + k, [action, k] { action(k); });
    }

    // One volley of slot 0; the HP it cost.
    int VolleyCost(Shot shot) {
        const int hp = gPlayerState.hp;
        const int start = game_.Frame();
        gActingEnemy = 0;
        EXPECT_EQ(shot == Shot::B ? RunEnemyBShot() : RunEnemyCShot(), 0);
        EXPECT_LT(game_.Frame() - start, VOLLEY_FRAME_CAP);
        EXPECT_TRUE(gEnemyVolley.x.empty());
        return hp - gPlayerState.hp;
    }
};

TEST_F(VolleyDriver, EveryBulletCostsItsPowerUnlessAGrazeWasPressedBeforeTheFirstHit) {
    // Four bullets of 3, leaving on frames 1, 2, 4, 6 and hitting from frame
    // 20 on, two frames apart.
    struct Case {
        const char* what;
        std::vector<int> presses;
        bool noGraze;
        int cost;
    } cases[] = {
        {"no graze", {}, false, 12},
        {"an early graze covers the whole volley", {5}, false, 0},
        {"a graze on the frame before the first hit", {FIRST_HIT_FRAME - 1}, false, 0},
        {"a graze after the first hit is refused", {FIRST_HIT_FRAME + 1}, false, 12},
        {"a second press does not graze again", {1, 40}, false, 0},
        {"the no-graze status refuses the graze", {5}, true, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shooter(Shot::B, 4, 3, {2, 4, 6});
        gPlayerState.statuses.clear();
        if (c.noGraze) gPlayerState.statuses.push_back({STATUS_NO_GRAZE, 3});
        gPlayerState.hp = 40;
        PressAOnFlightFrames(c.presses);
        EXPECT_EQ(VolleyCost(Shot::B), c.cost);
        EXPECT_EQ(gPlayerState.x, gPlayerState.homeX);
        EXPECT_EQ(gPlayerState.y, gPlayerState.homeY);
    }
}

TEST_F(VolleyDriver, HalfDamageHalvesTheSumWithThePowerOfTheVolleyFired) {
    // B power 6, C power 10, attack bonus 2, defence 1.
    struct Case {
        const char* what;
        Shot shot;
        bool halfDamage;
        double bPower, cPower;
        int cost;
    } cases[] = {
        {"B in full", Shot::B, false, 6, 10, 7},
        {"B halved", Shot::B, true, 6, 10, 3},
        {"C in full", Shot::C, false, 6, 10, 11},
        {"C halved", Shot::C, true, 6, 10, 5},
        // (2 + 5) / 2 - 1 = 2.5: a fraction costs a whole point.
        {"a halved odd sum costs the fraction whole", Shot::C, true, 6, 5, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceEnemy(0, 0, ENEMY_X, ENEMY_Y);
        EnemySlot& e = gEnemies[0];
        e.attackBonus = 2;
        e.bShotHits = e.cShotHits = 1;
        e.bShotPower = c.bPower;
        e.cShotPower = c.cPower;
        gPlayerState.defence = 1;
        gPlayerState.hp = 40;
        gPlayerState.statuses.clear();
        if (c.halfDamage) gPlayerState.statuses.push_back({STATUS_HALF_DAMAGE, 3});
        EXPECT_EQ(VolleyCost(c.shot), c.cost);
    }
}

TEST_F(VolleyDriver, AGrazeKeepsThePlayerImmuneForItsWindowFromThePressFrame) {
    // A single bullet is held on the player from the frame after the press:
    // it lands on the first frame the graze no longer covers.
    constexpr int PRESS = 5;
    for (int window : {30, 60}) {
        SCOPED_TRACE(window);
        Shooter(Shot::B, 1, 3, {});
        gPlayerState.grazeWindow = static_cast<int16_t>(window);
        gPlayerState.hp = 40;
        PressAOnFlightFrames({PRESS});
        int landedOn = 0;
        AfterFlightFrames(AIMED_SET_UP_FRAMES, PRESS + window + 5, [&](int k) {
            EnemyVolley& v = gEnemyVolley;
            if (v.x.size() != 1) return;
            if (k == PRESS) {
                v.x[0] = gPlayerState.homeX - 10;
                v.y[0] = gPlayerState.homeY - 10;
                v.vx[0] = v.vy[0] = 0;
            }
            if (k > PRESS && landedOn == 0 && v.x[0] < -50) landedOn = k;
        });
        EXPECT_EQ(VolleyCost(Shot::B), 3);
        EXPECT_EQ(landedOn, PRESS + window);
    }
}

TEST_F(VolleyDriver, KindTwentysChargedFanReleasesOneTwoOneTwoTwentyFramesApart) {
    EnemySlot& e = Shooter(Shot::C, 8, 1, BulletSchedule(20, true, 8), 20);
    e.charged = 1;
    // The high hop of the fan is 15 frames.
    std::vector<int> released(1, 0);
    AfterFlightFrames(15, 100, [&](int k) {
        if (static_cast<int>(released.size()) == k) released.push_back(gEnemyVolley.released);
    });
    VolleyCost(Shot::C);
    EXPECT_EQ(e.charged, 0);
    ASSERT_GE(released.size(), 82u);
    // Two leave at once, then the schedule's frames.
    EXPECT_EQ(released[1], 2);
    std::vector<std::pair<int, int>> steps;
    for (size_t k = 2; k < released.size(); ++k)
        if (released[k] != released[k - 1]) steps.emplace_back(static_cast<int>(k), released[k] - released[k - 1]);
    const std::vector<std::pair<int, int>> expected = {{20, 1}, {40, 2}, {60, 1}, {80, 2}};
    EXPECT_EQ(steps, expected);
}

// Holds a mended fault: bullets the schedule never releases would keep the
// volley going for ever; they count as out.
TEST_F(VolleyDriver, AScheduleTooShortForItsBulletsEndsWithTheBulletsItReleased) {
    struct Case {
        const char* what;
        int n;
        std::vector<int16_t> schedule;
        int bullets;   // that reach the player
    } cases[] = {
        {"one entry for five bullets", 5, {3}, 2},
        {"no entries", 3, {}, 1},
        {"an entry 0 is never reached", 3, {0, 5}, 1},
        {"more entries than bullets release no more", 3, {2, 4, 6, 8, 10}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shooter(Shot::B, c.n, 2, c.schedule);
        gPlayerState.hp = 40;
        const int start = game_.Frame();
        EXPECT_EQ(VolleyCost(Shot::B), 2 * c.bullets);
        // The bullets are out some 40 frames after the last one left.
        EXPECT_LT(game_.Frame() - start, AIMED_SET_UP_FRAMES + 80);
    }
}

// Holds a mended fault: a volley without bullets would never end; it is
// never rolled.
TEST_F(VolleyDriver, AVolleyWithoutBulletsIsNeverRolled) {
    struct Case {
        const char* what;
        int bHits, cHits;
        int cost;
    } cases[] = {
        {"neither volley has bullets: the enemy does nothing", 0, 0, 0},
        {"only the C volley has bullets: it is the one fired", 0, 1, 5},
        {"only the B volley has bullets: it is the one fired", 1, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlaceEnemy(0, 0, ENEMY_X, ENEMY_Y);
        EnemySlot& e = gEnemies[0];
        e.melee = 0;
        e.bShotPower = 2;
        e.cShotPower = 5;
        e.bShotHits = static_cast<uint8_t>(c.bHits);
        e.cShotHits = static_cast<uint8_t>(c.cHits);
        gPlayerState.hp = 40;
        const int start = game_.Frame();
        RunEnemyPhase();
        EXPECT_LT(game_.Frame() - start, VOLLEY_FRAME_CAP);
        EXPECT_EQ(40 - gPlayerState.hp, c.cost);
        if (c.cost == 0) {
            EXPECT_EQ(game_.Frame(), start);
        }
    }
}

TEST_F(VolleyDriver, ThePillarTheSubstituteAndTheRedFieldKeepTheVolleyOffTheHp) {
    // Four bullets of 3 that all reach their target: 12 in all.
    struct Case {
        const char* what;
        int pillar;   // its durability when it stands, else 0
        bool substitute, redField;
        int durability;   // afterwards
        bool pillarStands;
    } cases[] = {
        {"the pillar takes the whole volley", 20, false, false, 8, true},
        {"the pillar falls once its durability is below 1, and may go below 0", 5, false, false, -7, false},
        {"the substitute is hit in the player's place", 0, true, false, 0, false},
        {"no bullet counts while the red field stands", 0, false, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleState();
        Shooter(Shot::B, 4, 3, {2, 4, 6});
        gPillarUp = c.pillar > 0;
        gPillarDurability = c.pillar;
        gSubstitute = c.substitute;
        gRedField = c.redField;
        gPlayerState.hp = 40;
        EXPECT_EQ(VolleyCost(Shot::B), 0);
        EXPECT_EQ(gPillarDurability, c.durability);
        EXPECT_EQ(gPillarUp != 0, c.pillarStands);
    }
}

TEST_F(VolleyDriver, ThePurpleFieldMakesAboutHalfTheVolleysMissWhole) {
    int missed = 0, hit = 0;
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        ResetBattleState();
        Shooter(Shot::B, 4, 3, {2, 4, 6});
        gPurpleField = 1;
        gPlayerState.hp = 40;
        SeedRandom(seed);
        const int cost = VolleyCost(Shot::B);
        EXPECT_TRUE(cost == 0 || cost == 12) << "a volley misses whole or hits whole: " << cost;
        (cost == 0 ? missed : hit) += 1;
    }
    EXPECT_GT(missed, 1);
    EXPECT_GT(hit, 1);
}

}  // namespace
