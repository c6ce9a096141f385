// The status displays: what each changes and how long it shows; and the
// one status lookup that answers alike for the player and the enemies.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "battle/enemy_damage.h"
#include "battle/statuses.h"
#include "harness/battle_fixture.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

// No display here runs anywhere near this long; a loop that does not end
// is cut off by the closed window and fails its frame count.
constexpr int FRAME_CAP = 2000;

// Puts the player at home with full HP and no bonuses or statuses, so whatever a test reads
// afterwards came from the display it ran. A display plays to its end inside one call; FramesOf
// measures it by the frame counter while the test compares the figures in gEnemies and
// gPlayerState.
class StatusDisplays : public BattleTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        PlayerState& p = gPlayerState;
        p.x = p.homeX;
        p.hp = p.maxHp = 10;
        p.defence = p.baseDefence = 0;
        p.attackBonus = p.defenceBonus = 0;
        p.statuses.clear();
    }
    // The frames `display` takes.
    int FramesOf(const std::function<void()>& display) {
        // The closing frame is an absolute number, so each call sets it anew from the current
        // frame and a table of cases can call this many times.
        const int start = game_.Frame();
        game_.CloseAtFrame(start + FRAME_CAP);
        display();
        return game_.Frame() - start;
    }
};

TEST_F(StatusDisplays, BurnTakesOneHpWhateverTheEntriesAndShowsTheDefeats) {
    // Measured rather than written as a number, because the burn display's expected length
    // contains it. It has to run before an enemy is placed or beaten, or a defeat would lengthen
    // it.
    const int walkHome = FramesOf(FinishPlayerAttack);   // nothing beaten, the player at home
    struct Case {
        const char* what;
        int burns;
        int16_t hp, alive;
        int16_t hpAfter, aliveAfter;
        int defeated;
        int frames;   // -1: more than 13 + 40 plus the walk home (a defeat plays)
    } cases[] = {
        {"one burn", 1, 5, 1, 4, 1, 0, 13 + 40 + walkHome},
        {"two burns still 1", 2, 5, 1, 4, 1, 0, 13 + 40 + walkHome},
        {"burnt down at 1 HP", 1, 1, 1, 0, 0, 1, -1},
        {"no burn shows nothing", 0, 5, 1, 5, 1, 0, 0},
        {"a beaten enemy does not burn", 1, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The burnt-down case leaves one defeat counted and the case after it expects 0, so no
        // case may inherit the battle of the one before.
        ResetBattleState();
        PlaceEnemy(0, 0, 450, 300, c.hp);
        // HP and alive are separate fields. The last case needs both at 0 with a burn entry still
        // listed: the slot must be skipped, with no HP below 0, no second defeat and no frame
        // spent.
        gEnemies[0].alive = c.alive;
        // The entries are pushed straight into the list, since ApplyEnemyStatus renews an entry
        // instead of adding a second one. Two entries still cost 1 HP together: 5 becomes 4, not
        // 3.
        for (int i = 0; i < c.burns; ++i) gEnemies[0].statuses.push_back({STATUS_BURN, 2});
        const int frames = FramesOf(ApplyBurnDamage);
        EXPECT_EQ(gEnemies[0].hp, c.hpAfter) << c.what;
        EXPECT_EQ(gEnemies[0].alive, c.aliveAfter) << c.what;
        EXPECT_EQ(gDefeatedCount, c.defeated) << c.what;
        EXPECT_EQ(gEnemies[0].pose, 0) << c.what;
        if (c.frames >= 0) {
            EXPECT_EQ(frames, c.frames) << c.what;
        } else {
            // The length of a defeat is not pinned here; it only has to add frames to the plain
            // burn and finish before the cap.
            EXPECT_GT(frames, 13 + 40 + walkHome) << c.what;
            EXPECT_LT(frames, FRAME_CAP) << c.what;
            EXPECT_EQ(gEnemies[0].defeatShown, 1) << c.what;
        }
    }
}

TEST_F(StatusDisplays, HealingCapsAtMaximumHpAndRegenerationHealsOnlyLivingKind49) {
    // Three slots of max HP 10: kind 0 at 3, a beaten kind 49 at 0, a
    // living kind 49 at 9.
    struct Case {
        const char* what;
        std::function<void()> display;
        // HP by slot after the display. Healing all by 4 gives 3 + 4 = 7, 0 + 4 = 4 and 9 + 4 = 13
        // cut to 10; regeneration passes over slot 0 for its kind and slot 1 because it is beaten.
        int16_t hp[3];
        int frames;
    } cases[] = {
        {"heal all, the beaten too", [] { HealEnemies(4, ALL_ENEMIES); }, {7, 4, 10}, 70},
        {"any value with bit 7 is all", [] { HealEnemies(4, 0xFF); }, {7, 4, 10}, 70},
        {"heal one", [] { HealEnemies(4, 0); }, {7, 0, 9}, 70},
        {"regenerate", [] { RegenEnemies(4); }, {3, 0, 10}, 70},
    };
    for (const Case& c : cases) {
        ResetBattleState();
        PlaceEnemy(0, 0, 300, 300, 10);
        PlaceEnemy(1, 49, 400, 300, 10);
        PlaceEnemy(2, 49, 500, 300, 10);
        // HP is lowered only after placing with 10, so that the maximum stays 10 and there is room
        // to heal.
        gEnemies[0].hp = 3;
        gEnemies[1].hp = 0;
        gEnemies[1].alive = 0;
        gEnemies[2].hp = 9;
        EXPECT_EQ(FramesOf(c.display), c.frames) << c.what;
        for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(gEnemies[slot].hp, c.hp[slot]) << c.what << " slot " << slot;
    }
}

TEST_F(StatusDisplays, RegenerationWithoutALivingKind49ShowsNothing) {
    PlaceEnemy(0, 49, 400, 300, 10);
    gEnemies[0].hp = 0;
    gEnemies[0].alive = 0;
    // Living and wounded but of another kind, while slot 0 has the right kind and is beaten:
    // neither slot meets both conditions.
    PlaceEnemy(1, 0, 500, 300, 10);
    gEnemies[1].hp = 2;
    EXPECT_EQ(FramesOf([] { RegenEnemies(4); }), 0);
    EXPECT_EQ(gEnemies[1].hp, 2);
}

TEST_F(StatusDisplays, DamageToThePlayerStopsAtZeroAndShowsFor60Frames) {
    struct Case {
        int16_t hp, amount, hpAfter;
    } cases[] = {{10, 3, 7}, {2, 5, 0}, {4, 0, 4}, {4, -3, 4}};
    // An amount of 0 or below leaves HP alone, so -3 does not heal, yet the display still runs its
    // full 60 frames.
    for (const Case& c : cases) {
        gPlayerState.hp = c.hp;
        EXPECT_EQ(FramesOf([&] { DamagePlayer(c.amount); }), 60) << c.amount;
        EXPECT_EQ(gPlayerState.hp, c.hpAfter) << c.amount;
    }
}

TEST_F(StatusDisplays, EnemyBuffsSkipTheArmourBrokenForDefence) {
    struct Case {
        const char* what;
        bool isDefence;
        uint8_t target;
        int frames;
        int16_t defence[2], attackBonus[2];
    } cases[] = {
        // Slot 0 is armour-broken (defence 0), slot 1 has defence 1.
        {"defence on the broken one alone: nothing", true, 0, 0, {0, 1}, {0, 0}},
        {"defence on all: only the other", true, ALL_ENEMIES, 70, {0, 3}, {0, 0}},
        {"attack on the broken one", false, 0, 70, {0, 1}, {2, 0}},
    };
    for (const Case& c : cases) {
        ResetBattleState();
        PlaceEnemy(0, 0, 400, 300);
        PlaceEnemy(1, 0, 500, 300);
        gEnemies[0].statuses.push_back({STATUS_ARMOUR_BREAK, 3});
        // The base is set along with the value, so slot 1 starts with no raise in force; a buff of
        // 2 then gives 1 + 2 = 3.
        gEnemies[1].defence = gEnemies[1].baseDefence = 1;
        const int handles = CountLiveHandles();
        EXPECT_EQ(FramesOf([&] { BuffEnemies(c.isDefence, c.target, 2, 3); }), c.frames) << c.what;
        // At most as many, not exactly as many: a handle from earlier that is let go during the
        // display is no failure.
        EXPECT_LE(CountLiveHandles(), handles) << c.what << ": the picture and the sound are released";
        for (int slot = 0; slot < 2; ++slot) {
            EXPECT_EQ(gEnemies[slot].defence, c.defence[slot]) << c.what << " slot " << slot;
            EXPECT_EQ(gEnemies[slot].attackBonus, c.attackBonus[slot]) << c.what << " slot " << slot;
        }
        // The armour break bars the entry itself, not just its effect on defence.
        EXPECT_FALSE(EnemyHasStatus(0, STATUS_DEFENCE_UP)) << c.what;
    }
}

TEST_F(StatusDisplays, PlayerBuffAddsTheStatusAndShowsFor70Frames) {
    EXPECT_EQ(FramesOf([] { BuffPlayer(true, 0, 2, 3); }), 70);
    EXPECT_TRUE(PlayerHasStatus(STATUS_DEFENCE_UP));
    EXPECT_EQ(gPlayerState.defence, 2);
    // The second buff goes through the attack branch; its amount of 1 lands in attackBonus.
    EXPECT_EQ(FramesOf([] { BuffPlayer(false, 0, 1, 3); }), 70);
    EXPECT_TRUE(PlayerHasStatus(STATUS_ATTACK_UP));
    EXPECT_EQ(gPlayerState.attackBonus, 1);
}

TEST_F(StatusDisplays, AFlippingEnemyMoves100PixelsAndMakesItsNewPlaceItsHome) {
    // A seed whose first roll flips (above 5000 of 0..10000).
    uint32_t seed = 1;
    for (;; ++seed) {
        SeedRandom(seed);
        // The loop ends at the first seed whose opening roll is high enough; it has no limit of
        // its own.
        if (RandomUpTo(10000) > 5000) break;
    }
    constexpr float GROUND = 320;   // the ground line less half the picture
    PlaceEnemy(0, 25, 450, GROUND - 12);
    gEnemies[0].altitude = ALTITUDE_LOW_AIR;
    PlaceEnemy(1, 0, 520, GROUND);
    // The search has already drawn from this seed, so it is set again to make the flip receive
    // that same first roll.
    SeedRandom(seed);
    EXPECT_EQ(FramesOf(FlipEnemyAltitudes), 30);
    EXPECT_EQ(gEnemies[0].altitude, ALTITUDE_HIGH_AIR);
    EXPECT_FLOAT_EQ(gEnemies[0].y, GROUND - 112);
    EXPECT_FLOAT_EQ(gEnemies[0].homeY, GROUND - 112);
    EXPECT_FLOAT_EQ(gEnemies[1].y, GROUND) << "other kinds stay";

    // The same seed gives the same roll, so the enemy flips again, this time downwards: 320 - 112
    // = 208 goes back to 320 - 12 = 308.
    SeedRandom(seed);
    FramesOf(FlipEnemyAltitudes);
    EXPECT_EQ(gEnemies[0].altitude, ALTITUDE_LOW_AIR);
    EXPECT_FLOAT_EQ(gEnemies[0].homeY, GROUND - 12);
}

TEST_F(StatusDisplays, TheOneLookupAgreesWithBothFinds) {
    struct Case {
        std::vector<StatusEntry> list;
        std::optional<size_t> index;   // of STATUS_BURN
    } cases[] = {
        {{{STATUS_BURN, 2}}, 0},
        {{{STATUS_POISON, 2}, {STATUS_BURN, 2}}, 1},
        {{{STATUS_POISON, 2}}, std::nullopt},
        {{}, std::nullopt},
    };
    PlaceEnemy(0, 0, 450, 300);
    // Both sides get the same list, so one expected index serves for the enemy and the player.
    for (const Case& c : cases) {
        gEnemies[0].statuses = c.list;
        gPlayerState.statuses = c.list;
        EXPECT_EQ(EnemyStatusIndex(0, STATUS_BURN), c.index);
        EXPECT_EQ(PlayerStatusIndex(STATUS_BURN), c.index);
        EXPECT_EQ(EnemyHasStatus(0, STATUS_BURN), c.index.has_value());
        EXPECT_EQ(PlayerHasStatus(STATUS_BURN), c.index.has_value());
        // The older finds: 0-based or 255, and 1-based or 0.
        EXPECT_EQ(FindEnemyStatus(0, STATUS_BURN), c.index ? *c.index : 255);
        // With poison first and burn second the index is 1: the enemy find answers 1 and this one
        // 2. Mixing the two conventions would read the wrong entry.
        EXPECT_EQ(FindPlayerStatus(STATUS_BURN), c.index ? static_cast<int>(*c.index) + 1 : 0);
    }
    // One past the last slot and one before the first: the lookup must answer no for both.
    EXPECT_FALSE(EnemyHasStatus(ENEMY_SLOT_COUNT, STATUS_BURN));
    EXPECT_FALSE(EnemyHasStatus(-1, STATUS_BURN));
}

}  // namespace
