// The first strikes of the field encounters: the thrown hammer coming
// back, the ground pound and the thrown doll, each with its damage, its
// length and the defeat of an enemy it beats; all of them give the player
// the first turn.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "battle/battle_view.h"
#include "battle_actions/player_commands.h"
#include "harness/battle_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

class FirstStrikes : public BattleTest {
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
    // A fresh battle with one enemy of `hp` and `defence` in slot 0, the
    // default target, and the player at home; no input.
    void NewCase(int16_t hp, int16_t defence, float y = 330) {
        ++generation_;
        ResetBattleState();
        PlaceEnemy(0, 0, 540, y, hp);
        gEnemies[0].defence = defence;
        gTarget = 0;
        PlayerState& p = gPlayerState;
        p.x = p.homeX = 140;
        p.y = p.homeY = 314;
        p.vx = 8;
        // The strikes give the player the turn even where the partner acts first.
        gPartnerActsFirst = 1;
        gBattlePhase = BATTLE_PHASE_PLAYER;
        game_.ScriptPad({});
        game_.CloseAtFrame(game_.Frame() + 1000);   // the frame cap of each case
    }
    // Calls `look` after each of the next `frames` flips, within this case.
    void Watch(int frames, const std::function<void()>& look) {
        const int generation = generation_;
        for (int f = 1; f <= frames; ++f)
            game_.AtFrame(game_.Frame() + f, [this, generation, look] {
                if (generation == generation_) look();
            });
    }
    void ExpectEnd(const char* what, int16_t hpAfter, bool beaten) {
        EXPECT_EQ(PumpWindowMessages(), 0) << what << ": the frame cap was reached";
        const EnemySlot& e = gEnemies[0];
        EXPECT_EQ(e.hp, hpAfter) << what;
        EXPECT_EQ(e.alive == 0, beaten) << what;
        EXPECT_EQ(e.defeatShown != 0, beaten) << what << ": the defeat has played";
        EXPECT_EQ(gDefeatedCount, beaten ? 1 : 0) << what;
        EXPECT_EQ(e.pose, 0) << what;
        EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PLAYER) << what;
        EXPECT_EQ(gPlayerState.x, 140) << what;
        EXPECT_EQ(gPlayerState.y, 314) << what;
    }
    std::set<std::string> missing_;
    int generation_ = 0;
};

TEST_F(FirstStrikes, TheBoomerangTakesTheHammersPowerOnTheWayBack) {
    struct Case {
        const char* what;
        Altitude altitude;
        int hammerPower;
        int16_t defence, hp, hpAfter;
        bool beaten;
        int frames;   // 0: not counted
    } cases[] = {
        // n frames out and n standing, then one frame of the walk home from home.
        {"on the ground: 20 and 20 frames", ALTITUDE_GROUND, 1, 0, 5, 4, false, 20 + 20 + 1},
        {"in high air: 30 and 30 frames", ALTITUDE_HIGH_AIR, 1, 0, 5, 4, false, 30 + 30 + 1},
        {"the defence equals the power: nothing", ALTITUDE_GROUND, 1, 1, 5, 5, false, 20 + 20 + 1},
        {"the attack bonus plays no part", ALTITUDE_GROUND, 3, 1, 5, 3, false, 0},
        {"the enemy beaten", ALTITUDE_GROUND, 2, 0, 2, 0, true, 0},
    };
    for (const Case& c : cases) {
        NewCase(c.hp, c.defence);
        gEnemies[0].altitude = c.altitude;
        PlayerState& p = gPlayerState;
        p.hammerPower = c.hammerPower;
        p.attackBonus = 4;
        const double spirit = p.spiritPower;
        const int start = game_.Frame();
        RunHammerCommand(HAMMER_BOOMERANG_STRIKE);
        if (c.frames) {
            EXPECT_EQ(game_.Frame() - start, c.frames) << c.what;
        }
        ExpectEnd(c.what, c.hpAfter, c.beaten);
        EXPECT_EQ(p.spiritPower, spirit) << c.what;
    }
}

TEST_F(FirstStrikes, TheGroundPoundDealsTwicePerBootsLevelPlusTwo) {
    struct Case {
        const char* what;
        uint8_t bootsLevel;
        int16_t defence, hp, dealt, hpAfter;
        bool beaten;
    } cases[] = {
        {"plain boots against defence 2: nothing", 0, 2, 5, 0, 5, false},
        {"plain boots against defence 1: one", 0, 1, 5, 1, 4, false},
        {"super boots", 1, 0, 5, 4, 1, false},
        {"ultra boots against defence 3", 2, 3, 5, 3, 2, false},
        {"the enemy beaten", 0, 0, 2, 2, 0, true},
    };
    for (const Case& c : cases) {
        // The enemy stands on the ground line, as the battle places it.
        int w = 0, h = 0;
        GetEnemyKindPictureSize(0, &w, &h);
        const float groundY = static_cast<float>(BATTLE_GROUND_Y - h / 2);
        NewCase(c.hp, c.defence, groundY);
        PlayerState& p = gPlayerState;
        p.bootsLevel = c.bootsLevel;
        p.x = gEnemies[0].x;
        p.y = gEnemies[0].y - h / 8 - 150;
        float lowest = 0;
        // The poise, the drop and the result, before the walk home.
        Watch(60, [&] { lowest = std::max(lowest, gEnemies[0].y); });
        EXPECT_EQ(RunGroundPoundFirstStrike(), c.dealt) << c.what;
        ExpectEnd(c.what, c.hpAfter, c.beaten);
        EXPECT_EQ(lowest, 340) << c.what << ": pressed flat on the ground";
        EXPECT_EQ(gEnemies[0].y, groundY) << c.what << ": back on its feet";
    }
}

TEST_F(FirstStrikes, TheDollsExplosionAndItsFallWhileTheDefeatPlays) {
    struct Case {
        const char* what;
        int rank, attack;
        uint8_t badge14;
        int16_t defence, hp, dealt, hpAfter;
        bool beaten;
        int frames;
    } cases[] = {
        // 40 frames up from the enemy at y 330 to y -150, then 38 down to
        // the partner's home at y 300.
        {"rank 0, attack 3 and two badges 14 against defence 1", 0, 3, 2, 1, 10, 4, 6, false, 40 + 38},
        {"one and a half per rank, truncated", 1, 1, 0, 0, 10, 2, 8, false, 40 + 38},
        {"ultra rank", 2, 1, 0, 0, 10, 4, 6, false, 40 + 38},
        {"the defence takes it all", 0, 1, 0, 3, 10, 0, 10, false, 40 + 38},
        // The fall goes on until the 80 frames of the defeat are over.
        {"the enemy beaten", 0, 3, 0, 0, 3, 3, 0, true, 40 + 81},
    };
    for (const Case& c : cases) {
        NewCase(c.hp, c.defence);
        gPartners[PARTNER_LORRIM].rank = c.rank;
        gPartners[PARTNER_LORRIM].attack = c.attack;
        gBadgeFlags[BADGE_FLAG_PARTNER_ATTACK_UP] = c.badge14;
        gPlayerState.currentPartner = PARTNER_LORRIM;
        gPartnerX = gEnemies[0].x;   // thrown at the enemy
        const int start = game_.Frame();
        EXPECT_EQ(RunLorrimFirstStrike(), c.dealt) << c.what;
        EXPECT_EQ(game_.Frame() - start, c.frames) << c.what;
        ExpectEnd(c.what, c.hpAfter, c.beaten);
        EXPECT_EQ(gPartnerX, gPartnerHomeX) << c.what;
        EXPECT_EQ(gPartnerY, gPartnerHomeY) << c.what;
        EXPECT_EQ(gPartnerVx, 0) << c.what;
        EXPECT_EQ(gPartnerVy, 0) << c.what;
    }
}

}  // namespace
