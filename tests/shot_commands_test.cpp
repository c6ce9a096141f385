// The player's B and C shots: the combo's weakening per link, the B shot's
// six hits and its path, the C shot's fan and firing height, the window
// that chains the C shot onto the B shot, and who applies a chain's damage.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle_actions/player_commands.h"
#include "battle_actions/shots.h"
#include "harness/battle_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

TEST(ShotHitDamage, EachLinkOfTheComboIsAQuarterWeaker) {
    struct Case {
        const char* what;
        int links, attackBonus;
        double power;
        int defence;
        double damage;
    } cases[] = {
        {"an attack of its own: the power", 0, 0, 0.5, 0, 0.5},
        {"the second link: three quarters", 1, 0, 0.5, 0, 0.375},
        {"the third link: half", 2, 0, 0.5, 0, 0.25},
        {"half the attack bonus is added", 0, 3, 0.5, 0, 2.0},
        {"the factor scales the bonus too", 1, 2, 1.0, 0, 1.5},
        {"the defence comes off after the factor", 1, 2, 1.0, 1, 0.5},
        {"never below 0", 0, 0, 0.5, 1, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ShotHitDamage(c.links, c.attackBonus, c.power, c.defence), c.damage) << c.what;
}

TEST(CShotFan, TenBulletsFanOutByTheirAnglesAndSpeeds) {
    // speed x (cos, sin) of the angle, y downwards.
    const double expected[C_SHOT_BULLETS][2] = {
        {12.8025, 2.2574},  {13.9233, 1.4634},  {13.9915, 0.4886},  {13.9915, -0.4886}, {13.9233, -1.4634},
        {12.8025, -2.2574}, {11.9343, -1.2543}, {11.9927, -0.4188}, {11.9927, 0.4188},  {11.9343, 1.2543},
    };
    for (int i = 0; i < C_SHOT_BULLETS; ++i) {
        const ShotVelocity v = CShotBulletVelocity(i);
        EXPECT_NEAR(v.vx, expected[i][0], 1e-3) << "bullet " << i;
        EXPECT_NEAR(v.vy, expected[i][1], 1e-3) << "bullet " << i;
    }
    for (int outside : {-1, C_SHOT_BULLETS}) {
        EXPECT_EQ(CShotBulletVelocity(outside).vx, 0) << outside;
        EXPECT_EQ(CShotBulletVelocity(outside).vy, 0) << outside;
    }
}

class Shots : public BattleTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        SetGamePathObserver([this](const std::string& path, bool found) {
            if (!found) missing_.insert(path);
        });
    }
    void TearDown() override {
        ++generation_;
        SetGamePathObserver(nullptr);
        EXPECT_TRUE(missing_.empty()) << "missing: " << *missing_.begin();
        BattleTest::TearDown();
    }
    // A fresh battle with the player at home, five spirit, the new game's
    // shot powers (0.5), the combo learned and the partner having acted
    // (so the turn goes to the enemies without the swap).
    void NewCase() {
        ++generation_;   // what earlier cases watch no longer runs
        ResetBattleState();
        PlayerState& p = gPlayerState;
        p.x = p.homeX = 140;
        p.y = p.homeY = 314;
        p.spiritPower = 5;
        p.attackBonus = 0;
        p.bShotPower = p.cShotPower = 0.5;
        p.comboUnlocked = 1;
        p.commandRepeat = 0;
        gPartnerActsFirst = 1;
        game_.CloseAtFrame(game_.Frame() + 1500);   // the frame cap of each case
    }
    // The pad from now: `presses` frame -> mask, 0 between.
    void Script(const std::map<int, uint32_t>& presses) {
        const int now = game_.Frame();
        std::vector<uint32_t> script(static_cast<size_t>(now + (presses.empty() ? 0 : presses.rbegin()->first) + 2), 0);
        for (const auto& [frame, mask] : presses) script[static_cast<size_t>(now + frame)] = mask;
        game_.ScriptPad(script);
    }
    // Calls `look` after the flip `frames` from now, within this case.
    void At(int frames, const std::function<void()>& look) {
        const int generation = generation_;
        game_.AtFrame(game_.Frame() + frames, [this, generation, look] {
            if (generation == generation_) look();
        });
    }
    // The same after each of the next `frames` flips.
    void Watch(int frames, const std::function<void()>& look) {
        for (int f = 1; f <= frames; ++f) At(f, look);
    }
    void ExpectNotCapped(const char* what) {
        EXPECT_EQ(PumpWindowMessages(), 0) << what << ": the frame cap was reached";
    }

    uint32_t A() const { return static_cast<uint32_t>(gConfig.buttonA); }
    uint32_t B() const { return static_cast<uint32_t>(gConfig.buttonB); }
    uint32_t C() const { return static_cast<uint32_t>(gConfig.buttonC); }
    std::set<std::string> missing_;
    int generation_ = 0;
};

TEST_F(Shots, TheBShotHitsSixTimesEveryThirdFrameAndAppliesTheSum) {
    struct Case {
        const char* what;
        int8_t attackBonus;
        double power;
        int16_t defence, hp;
        uint8_t discount;
        float perHit;
        int16_t hpAfter;
        double spiritAfter;
    } cases[] = {
        {"six hits of half a point", 0, 0.5, 0, 5, 0, 0.5f, 2, 4.0},
        {"the defence takes every hit", 0, 0.5, 1, 5, 0, 0.0f, 5, 4.0},
        {"half the attack bonus per hit", 2, 0.5, 0, 12, 0, 1.5f, 3, 4.0},
        {"the defence per hit", 2, 1.0, 1, 10, 0, 1.0f, 4, 4.0},
        {"badge 25 takes half a point off the cost", 0, 0.5, 0, 5, 1, 0.5f, 2, 4.5},
    };
    for (const Case& c : cases) {
        NewCase();
        PlaceEnemy(0, 0, 540, 330, c.hp);
        gEnemies[0].defence = c.defence;
        PlayerState& p = gPlayerState;
        p.attackBonus = c.attackBonus;
        p.bShotPower = c.power;
        gBadgeFlags[BADGE_FLAG_PLAYER_DISCOUNT] = c.discount;
        std::vector<float> trace;
        Watch(200, [&] {
            if (gPendingDamage[0] > 0) trace.push_back(gPendingDamage[0]);
        });
        Script({{1, A()}});   // confirms the target
        RunBShotCommand();
        ExpectNotCapped(c.what);
        // The hits climb by one hit every third frame, six times; the
        // window then shows the sum for its 30 frames.
        std::vector<float> expected;
        if (c.perHit > 0) {
            for (int j = 0; j < 18; ++j) expected.push_back(c.perHit * static_cast<float>(j / 3 + 1));
            for (int k = 0; k < 30; ++k) expected.push_back(c.perHit * 6);
        }
        EXPECT_EQ(trace, expected) << c.what;
        EXPECT_EQ(gEnemies[0].hp, c.hpAfter) << c.what;
        EXPECT_EQ(gPendingDamage[0], 0) << c.what << ": applied and cleared";
        EXPECT_DOUBLE_EQ(p.spiritPower, c.spiritAfter) << c.what;
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY) << c.what;
    }
}

TEST_F(Shots, TheBShotAsTheSecondLinkIsAQuarterWeakerAndLeavesItsDamageToTheChain) {
    NewCase();
    PlaceEnemy(0, 0, 540, 330, 5);
    gTarget = 0;
    gPlayerState.commandRepeat = 1;   // as the hammer's window leaves it
    Script({});
    RunBShotCommand();
    ExpectNotCapped("second link");
    // Six hits of 0.375 make 2.25, gathered for the hammer that started the
    // chain to apply.
    EXPECT_EQ(gEnemies[0].hp, 5);
    EXPECT_FLOAT_EQ(gPendingDamage[0], 2.25f);
    EXPECT_EQ(gPlayerState.commandRepeat, 1);
}

TEST_F(Shots, WithoutBadgeSixTheFirstEnemyInThePathTakesTheShot) {
    struct Case {
        const char* what;
        uint8_t badge;
        Altitude bystanderAltitude;
        int16_t bystanderHp, chosenHp;
    } cases[] = {
        {"the enemy in front takes it", 0, ALTITUDE_GROUND, 2, 5},
        {"high air is no way round", 0, ALTITUDE_HIGH_AIR, 2, 5},
        {"badge 6 passes it by", 1, ALTITUDE_GROUND, 5, 2},
    };
    for (const Case& c : cases) {
        NewCase();
        PlaceEnemy(0, 0, 400, 314, 5);   // level with the muzzle, in the way
        gEnemies[0].altitude = c.bystanderAltitude;
        PlaceEnemy(1, 0, 540, 314, 5);
        gBadgeFlags[BADGE_FLAG_BSHOT_AID] = c.badge;
        Script({{1, PAD_RIGHT}, {3, A()}});   // the cursor to the second enemy
        RunBShotCommand();
        ExpectNotCapped(c.what);
        EXPECT_EQ(gEnemies[0].hp, c.bystanderHp) << c.what;
        EXPECT_EQ(gEnemies[1].hp, c.chosenHp) << c.what;
    }
}

TEST_F(Shots, ABShotWithNoSlopeToAimByStillEnds) {
    struct Case {
        const char* what;
        float x, y;
        int16_t hpAfter;
    } cases[] = {
        {"the target right at the muzzle: a level shot hits it", 140 + 50, 314, 2},
        {"the target behind the player: the shot flies off the screen", 100, 200, 5},
    };
    for (const Case& c : cases) {
        NewCase();
        PlaceEnemy(0, 0, c.x, c.y, 5);
        Script({{1, A()}});
        RunBShotCommand();
        ExpectNotCapped(c.what);
        EXPECT_EQ(gEnemies[0].hp, c.hpAfter) << c.what;
        EXPECT_DOUBLE_EQ(gPlayerState.spiritPower, 4) << c.what;
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY) << c.what;
    }
}

TEST_F(Shots, AHammerChainAppliesTheBShotsHitsOnAnEnemyInItsPath) {
    NewCase();
    // The hammer's target stands right behind another enemy, which the
    // chained B shot meets first.
    PlaceEnemy(0, 0, 500, 330, 5);
    PlaceEnemy(1, 0, 540, 330, 5);
    gTarget = 1;
    PlayerState& p = gPlayerState;
    p.x = 540 - 70;
    p.hammerPower = 2;
    std::map<int, uint32_t> presses;
    for (int f = 30; f < 60; f += 2) presses[f] = B();   // through the hammer's window
    Script(presses);
    RunHammerCommand(HAMMER_FIRST_STRIKE);
    ExpectNotCapped("hammer chain");
    EXPECT_EQ(p.commandRepeat, 1);
    EXPECT_EQ(gEnemies[1].hp, 3) << "the hammer's 2";
    EXPECT_EQ(gEnemies[0].hp, 3) << "six hits of 0.375: 2";
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PLAYER);
}

TEST_F(Shots, CChainsOntoTheBShotOnlyWithinItsWindow) {
    // The enemy stands where the shot's first step lands, so the flight
    // shows no frame: after the confirm on frame 1 come the 10 frames of
    // the aim and the 18 of the hits, and the window reads frames 29 to 58.
    struct Case {
        const char* what;
        int pressFrame;
        double spirit;
        uint8_t comboUnlocked;
        bool chained;
    } cases[] = {
        {"the last frame of the hits", 28, 5, 1, false},
        {"the window's first frame", 29, 5, 1, true},
        {"the window's last frame", 58, 5, 1, true},
        {"after the window", 59, 5, 1, false},
        {"less than one point of spirit left", 29, 1.5, 1, false},
        {"the combo not learned", 29, 5, 0, false},
    };
    for (const Case& c : cases) {
        NewCase();
        PlaceEnemy(0, 0, 140 + 50 + 12, 314, 50);
        PlayerState& p = gPlayerState;
        p.spiritPower = c.spirit;
        p.comboUnlocked = c.comboUnlocked;
        Script({{1, A()}, {c.pressFrame, C()}});
        RunBShotCommand();
        ExpectNotCapped(c.what);
        EXPECT_EQ(p.commandRepeat, c.chained ? 1 : 0) << c.what;
        EXPECT_DOUBLE_EQ(p.spiritPower, c.spirit - (c.chained ? 2 : 1)) << c.what;
        EXPECT_EQ(p.y, 314) << c.what;
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY) << c.what;
    }
}

TEST_F(Shots, TheCShotFiresFromTheHeightOfTheHopWhereAIsPressed) {
    // The hop starts at 15 px per frame and slows by 1: after hop frame n
    // the player stands 15 (n + 1) - n (n + 1) / 2 above home, and back
    // down after frame 30 a new hop starts on frame 32.
    struct Case {
        int hopFrame;
        double y;
    } cases[] = {{2, 272}, {14, 194}, {15, 194}, {30, 314}, {31, 314}, {32, 299}};
    for (const Case& c : cases) {
        NewCase();
        PlaceEnemy(0, 0, 540, 330, 50);
        double firedFrom = 0;
        // The confirm on frame 1, and hop frame n reads frame 1 + n; the
        // next frame is the first of the aim.
        At(1 + c.hopFrame + 1, [&] { firedFrom = gPlayerState.y; });
        Script({{1, A()}, {1 + c.hopFrame, A()}});
        RunCShotCommand();
        ExpectNotCapped("hop");
        EXPECT_EQ(firedFrom, c.y) << "A on hop frame " << c.hopFrame;
        EXPECT_EQ(gPlayerState.y, 314) << "back home after the shot";
        EXPECT_DOUBLE_EQ(gPlayerState.spiritPower, 4) << c.hopFrame;
    }
}

TEST_F(Shots, BDuringTheHopBacksOutForNothing) {
    NewCase();
    PlaceEnemy(0, 0, 540, 330, 5);
    Script({{1, A()}, {6, B()}});
    RunCShotCommand();
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PLAYER);
    EXPECT_EQ(gPlayerState.y, 314);
    EXPECT_DOUBLE_EQ(gPlayerState.spiritPower, 5);
    EXPECT_EQ(gEnemies[0].hp, 5);
}

TEST_F(Shots, EachCBulletStrikesTheFirstEnemyItMeetsOnce) {
    struct Case {
        const char* what;
        float nearX, nearY;
        bool enemyBehind;
        int16_t nearHpAfter, farHpAfter;
    } cases[] = {
        // Fired level from home: on their first step all ten bullets are
        // inside an enemy standing there, and none flies on to the one behind.
        {"ten hits of half a point", 140 + 50 + 13, 314, true, 20 - 5, 20},
        // High above the fan nothing is met; the flight ends when every
        // bullet has left the right edge.
        {"nothing in the fan", 540, 100, false, 20, 20},
    };
    for (const Case& c : cases) {
        NewCase();
        PlaceEnemy(0, 0, c.nearX, c.nearY, 20);
        if (c.enemyBehind) PlaceEnemy(1, 0, 540, 314, 20);
        Script({{1, A()}, {1 + 30, A()}});   // the hop is home again on its frame 30
        RunCShotCommand();
        ExpectNotCapped(c.what);
        EXPECT_EQ(gEnemies[0].hp, c.nearHpAfter) << c.what;
        if (c.enemyBehind) {
            EXPECT_EQ(gEnemies[1].hp, c.farHpAfter) << c.what;
        }
        for (int s = 0; s < 2; ++s) EXPECT_EQ(gPendingDamage[s], 0) << c.what;
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_ENEMY) << c.what;
    }
}

}  // namespace
