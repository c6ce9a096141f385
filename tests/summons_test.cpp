// The summoner's call for help, on the harness's fake clock: one summon
// runs over twelve calls (hits) and a pause of more than half a second
// starts the next; the new enemy flies in from slot 3 and takes part only
// at the end.  A summon keeps the battle's counts true: it never lets a
// battle be won while the summoned enemy stands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/enemy_damage.h"
#include "battle/summons.h"
#include "harness/battle_fixture.h"
#include "platform/platform.h"
#include "shell/globals.h"

namespace {

static_assert(SUMMONER_KIND == 47);
constexpr int DOLL_KIND = 48;
constexpr float SUMMONER_X = 540, SUMMONER_Y = 300;
// The generated doll: 64 x 64 pictures, on the ground, 6 HP, melee 3,
// defence 0.
constexpr float DOLL_HOME_Y = 360 - 32;
constexpr float SLOT_0_HOME_X = 317;

class Summons : public BattleTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        LoadStage(5, 1);   // the world whose pictures hold the summoner and its dolls
        gBossState = BossState();
        gBossState.summonClock = game_.Clock() - 1000;
    }

    // Lets `ms` milliseconds pass on the fake clock (whole frames).
    void Pass(int ms) {
        const int until = game_.Clock() + ms;
        while (game_.Clock() < until) FlipScreen();
    }

    // The summoner in slot 3 and hidden dolls in slots 0..2, four in use.
    static void LupineBattle() {
        for (int slot = 0; slot < 3; ++slot) Hidden(slot);
        PlaceEnemy(3, SUMMONER_KIND, SUMMONER_X, SUMMONER_Y, 120);
    }
    static void Hidden(int slot) {
        PlaceEnemy(slot, DOLL_KIND, 100.0f + 60 * static_cast<float>(slot), 200);
        gEnemies[slot].alive = 0;
        gEnemies[slot].defeatShown = 1;
    }
    static void Calls(int n) {
        for (int i = 0; i < n; ++i) SummonEnemy(3);
    }
};

TEST_F(Summons, FourLivingEnemiesInTheFirstFourSlotsGetNoHelp) {
    LupineBattle();
    for (int slot = 0; slot < 3; ++slot) PlaceEnemy(slot, DOLL_KIND, 300.0f + 60 * static_cast<float>(slot), 328);
    Hidden(4);   // a free slot further on is not used
    const BossState before = gBossState;
    Calls(3);
    EXPECT_EQ(gEnemies[4].alive, 0);
    EXPECT_EQ(gEnemies[4].x, 100 + 60 * 4);
    EXPECT_EQ(gBossState.summonStep, before.summonStep);
    EXPECT_EQ(gBossState.summonClock, before.summonClock);
    EXPECT_EQ(gEnemyCount, 5);
}

TEST_F(Summons, ADollForSlot0FliesFromSlot3ToX317AndJoinsOnTheTwelfthCall) {
    LupineBattle();
    EnemySlot& doll = gEnemies[0];
    doll.hp = -3;
    doll.statuses.push_back({STATUS_POISON, 2});
    doll.bShotSchedule = {4, 8};
    doll.cShotSchedule = {5};
    doll.charged = 1;
    doll.noReward = 1;
    doll.attackBonus = 2;
    gPendingDamage[0] = 6;

    SummonEnemy(3);
    EXPECT_EQ(gBossState.summonSlot, 0);
    EXPECT_EQ(doll.kind, DOLL_KIND);
    EXPECT_EQ(doll.alive, 0);
    EXPECT_EQ(doll.defeatShown, 0);
    EXPECT_EQ(doll.hp, 6);
    EXPECT_EQ(doll.maxHp, 6);
    EXPECT_EQ(doll.melee, 3);
    EXPECT_EQ(doll.baseDefence, 0);
    EXPECT_TRUE(doll.statuses.empty());
    EXPECT_TRUE(doll.bShotSchedule.empty());
    EXPECT_TRUE(doll.cShotSchedule.empty());
    EXPECT_EQ(gPendingDamage[0], 0);
    // Kept from the slot's last enemy.
    EXPECT_EQ(doll.charged, 1);
    EXPECT_EQ(doll.noReward, 1);
    EXPECT_EQ(doll.attackBonus, 2);
    // One twelfth of the way from the summoner.
    EXPECT_EQ(doll.homeX, SLOT_0_HOME_X);
    EXPECT_EQ(doll.homeY, DOLL_HOME_Y);
    EXPECT_FLOAT_EQ(doll.x, SUMMONER_X + (SLOT_0_HOME_X - SUMMONER_X) / 12);
    EXPECT_FLOAT_EQ(doll.y, SUMMONER_Y + (DOLL_HOME_Y - SUMMONER_Y) / 12);

    // Calls under half a second apart carry the flight on.
    for (int call = 2; call <= 11; ++call) {
        Pass(400);
        SummonEnemy(3);
        EXPECT_EQ(doll.alive, 0) << "call " << call;
    }
    Pass(400);
    SummonEnemy(3);
    EXPECT_EQ(doll.alive, 1);
    EXPECT_EQ(doll.x, SLOT_0_HOME_X);
    EXPECT_EQ(doll.y, DOLL_HOME_Y);
    // Later hits of the same attack move and revive nothing.
    doll.alive = 0;
    Calls(3);
    EXPECT_EQ(doll.alive, 0);
    EXPECT_EQ(doll.x, SLOT_0_HOME_X);
}

TEST_F(Summons, AnInterruptedSummonWaitsUnfinishedAndAPauseStartsAfresh) {
    LupineBattle();
    Calls(5);
    EXPECT_EQ(gEnemies[0].alive, 0);
    // A pause: the half-flown doll is put at its home and summoned again
    // from the start, as the first free slot.
    Pass(600);
    SummonEnemy(3);
    EXPECT_EQ(gBossState.summonSlot, 0);
    EXPECT_EQ(gBossState.summonStep, 1);
    Calls(10);
    EXPECT_EQ(gEnemies[0].alive, 0);
    SummonEnemy(3);
    EXPECT_EQ(gEnemies[0].alive, 1);

    // The next pause starts a new summon in the next free slot, right of
    // slot 0: 317 + 32 + 32 + 20.
    Pass(600);
    SummonEnemy(3);
    EXPECT_EQ(gBossState.summonSlot, 1);
    EXPECT_EQ(gEnemies[1].homeX, SLOT_0_HOME_X + 84);
    EXPECT_EQ(gEnemies[1].alive, 0);
    Calls(11);
    EXPECT_EQ(gEnemies[1].alive, 1);
}

TEST_F(Summons, ASummonKeepsTheBattlesCountsTrue) {
    struct Case {
        const char* what;
        void (*arrange)();
        int slot;                      // where the doll comes
        int countBefore, countAfter;
        int defeatedBefore, defeatedAfter;
    } cases[] = {
        {"into a beaten enemy's slot: its defeat is taken back",
         [] {
             PlaceEnemy(0, DOLL_KIND, 317, 328, 1);
             PlaceEnemy(1, SUMMONER_KIND, 420, 300, 120);
             DamageEnemy(0, 5);
         },
         0, 2, 2, 1, 0},
        {"into a hidden slot, never counted", [] { LupineBattle(); }, 0, 4, 4, 0, 0},
        {"past the enemies in use: the count grows",
         [] { PlaceEnemy(0, SUMMONER_KIND, 420, 300, 120); }, 1, 1, 2, 0, 0},
        {"an enemy an earlier battle left past the count takes no part",
         [] {
             PlaceEnemy(1, DOLL_KIND, 500, 328);
             gEnemyCount = 0;
             PlaceEnemy(0, SUMMONER_KIND, 420, 300, 120);
         },
         1, 1, 2, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleState();
        gBossState = BossState();
        gBossState.summonClock = game_.Clock() - 1000;
        c.arrange();
        EXPECT_EQ(gEnemyCount, c.countBefore);
        EXPECT_EQ(gDefeatedCount, c.defeatedBefore);
        Calls(11);
        EXPECT_EQ(gBossState.summonSlot, c.slot);
        // Until it joins, the battle is as it was.
        EXPECT_EQ(gEnemyCount, c.countBefore);
        EXPECT_EQ(gDefeatedCount, c.defeatedBefore);
        SummonEnemy(3);
        EXPECT_EQ(gEnemies[c.slot].alive, 1);
        EXPECT_EQ(gEnemyCount, c.countAfter);
        EXPECT_EQ(gDefeatedCount, c.defeatedAfter);
        if (c.slot == 0 && c.countBefore == 4) continue;   // the boss battle counts by its slots
        // Beating every other enemy does not win the battle while it stands.
        for (int slot = 0; slot < gEnemyCount; ++slot)
            if (slot != c.slot) DamageEnemy(slot, 999);
        EXPECT_LT(gDefeatedCount, gEnemyCount);
        DamageEnemy(c.slot, 999);
        EXPECT_EQ(gDefeatedCount, gEnemyCount);
    }
}

}  // namespace
