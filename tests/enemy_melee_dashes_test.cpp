// The melee of the dashing, spinning, standing, thieving, warping and
// exploding kinds: what each preparation leaves for the approach, the
// lunge, the thief's escape, the explosions, the dive from right above the
// player and a window closed in the middle.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "battle/enemy_phase.h"
#include "battle_actions/enemy_melee_scripts.h"
#include "battle_actions/enemy_scripts.h"
#include "harness/battle_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr float ENEMY_Y = 330;
constexpr double PLAYER_Y = 314;
// No preparation or melee here takes longer.
constexpr int MELEE_FRAME_CAP = 300;

class EnemyMeleeDashes : public BattleTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        ResetButtonEdgeDetector();
        PlayerState& p = gPlayerState;
        p.hp = p.maxHp = 10;
        p.defence = p.baseDefence = 0;
        p.x = p.homeX = 140;
        p.y = PLAYER_Y;
        p.homeY = static_cast<int>(PLAYER_Y);
        p.counterStance = 0;
        p.statuses.clear();
    }

    static EnemySlot& Place(int kind, float x) {
        PlaceEnemy(0, kind, x, ENEMY_Y);
        gEnemies[0].melee = 3;
        gActingEnemy = 0;
        return gEnemies[0];
    }

    // The kind's preparation from its table; the frames it showed.
    int Prepare(int kind) {
        const EnemyScript prepare = EnemyScriptFor(ENEMY_MELEE_PREPARE_SCRIPTS, kind);
        EXPECT_NE(prepare, nullptr);
        if (!prepare) return -1;
        const int start = game_.Frame();
        prepare(0);
        return game_.Frame() - start;
    }

    int Melee() {
        const int start = game_.Frame();
        EXPECT_EQ(RunEnemyMelee(), 0);
        const int frames = game_.Frame() - start;
        EXPECT_LT(frames, MELEE_FRAME_CAP);
        return frames;
    }
};

TEST_F(EnemyMeleeDashes, EachPreparationLeavesItsApproachFromWhereTheEnemyStands) {
    struct Case {
        const char* what;
        int kind;
        float x0;
        int frames;     // shown by the preparation
        float x;        // where it stands for the approach
        int windup, follow;
        float vx, vy;
        float afterVx, afterVy;   // the kind's bounce off the player
        bool resetsFrame;
    } cases[] = {
        // 40 frames of shaking (back where it started), then 16 px steps
        // to about x 150: trunc(300 / 16) = 18.
        {"the dasher", 2, 450, 40, 450, 18, 21, -16, 0, 4, -10, false},
        {"a dasher that starts with no bounce of its own", 23, 300, 40, 300, 9, 21, -16, 0, 4, -10, false},
        {"a dasher without pictures", 56, 300, 40, 300, 9, 21, -16, 0, 4, -10, false},
        {"a dasher right at x 150 strikes at once", 2, 150, 40, 150, 0, 21, -16, 0, 4, -10, false},
        {"the hanging dasher", 25, 450, 40, 450, 18, 21, -16, 0, 4, -10, false},
        {"a hanging dasher without pictures", 57, 450, 40, 450, 18, 21, -16, 0, 4, -10, false},
        // 27 steps of 8 to x 234, then trunc(84 / 16) = 5.
        {"the thief with nothing stolen", 18, 450, 27, 234, 5, 21, -16, 0, 4, -10, false},
        // 40 turns, then 24 px steps: trunc(300 / 24) = 12.
        {"the spinner", 34, 450, 40, 450, 12, 21, -24, 0, 4, -10, false},
        {"the kind that spins like it", 39, 300, 40, 300, 6, 21, -24, 0, 4, -10, false},
        {"the fast spinner", 35, 450, 40, 450, 10, 21, -30, 0, 4, -10, false},
        {"the exploding dasher", 38, 450, 40, 450, 18, 40, -16, 0, 4, -10, true},
        // 29 steps to x 218.
        {"the lunger", 24, 450, 29, 218, 56, 30, 0, 0, 0, 0, true},
        // 32 steps to x 194.
        {"the kicker", 28, 450, 32, 194, 32, 30, 0, 0, 0, 0, true},
        {"another kicker", 31, 450, 32, 194, 32, 30, 0, 0, 0, 0, true},
        // 27 steps to x 234, then 40 frames of shaking up and down.
        {"the slasher", 33, 450, 67, 234, 10, 30, 0, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnemySlot& e = Place(c.kind, c.x0);
        gEnemyMotion.frame = 7;
        EXPECT_EQ(Prepare(c.kind), c.frames);
        EXPECT_EQ(e.x, c.x);
        EXPECT_EQ(e.y, ENEMY_Y);
        EXPECT_EQ(e.windupFrames, c.windup);
        EXPECT_EQ(e.followFrames, c.follow);
        EXPECT_EQ(e.vx, c.vx);
        EXPECT_EQ(e.vy, c.vy);
        EXPECT_EQ(AfterHitVx(c.kind), c.afterVx);
        EXPECT_EQ(AfterHitVy(c.kind), c.afterVy);
        EXPECT_EQ(gEnemyMotion.frame, c.resetsFrame ? 0 : 7);
    }
}

TEST_F(EnemyMeleeDashes, TheWalkerWalksLowThenLeapsOnAnOddRollAndDashesOnAnEvenOne) {
    bool leapt = false, dashed = false;
    for (int i = 0; i < 12; ++i) {
        // Three steps of 4 px from x 250 bring it to x 238, below the
        // player's feet.
        EnemySlot& e = Place(10, 250);
        EXPECT_EQ(Prepare(10), 3);
        EXPECT_EQ(e.x, 238);
        EXPECT_EQ(e.y, PLAYER_Y + 15);
        EXPECT_EQ(e.vx, -4);
        EXPECT_EQ(e.followFrames, 40);
        if (e.vy == -15) {
            EXPECT_EQ(e.windupFrames, 28);
            leapt = true;
        } else {
            EXPECT_EQ(e.vy, 0);
            EXPECT_EQ(e.windupFrames, 20);
            dashed = true;
        }
    }
    EXPECT_TRUE(leapt);
    EXPECT_TRUE(dashed);

    // The approach never takes it below the player's feet.
    EnemySlot& e = Place(10, 238);
    e.y = 340;
    e.vx = -4;
    e.vy = 3;
    EnemyMeleeApproachKind10(0);
    EXPECT_EQ(e.x, 234);
    EXPECT_EQ(e.y, PLAYER_Y + 15);
    EXPECT_EQ(e.vy, 4);
}

TEST_F(EnemyMeleeDashes, AThiefThatStoleRunsOffWithTheCoinsAndCountsAsBeatenWithoutReward) {
    EnemySlot& e = Place(18, 450);
    PlaceEnemy(1, 0, 520, ENEMY_Y);
    gActingEnemy = 0;
    e.charged = 1;
    e.stolenCoins = 300;
    // A hop of 11 frames (back down where it started), then 60 frames of
    // running 16 px to the right; no wind-up, no contact.
    EXPECT_EQ(Melee(), 11 + 60);
    EXPECT_EQ(e.x, 450 + 60 * 16);
    EXPECT_EQ(e.y, ENEMY_Y);
    EXPECT_EQ(e.alive, 0);
    EXPECT_EQ(e.defeatShown, 1);
    EXPECT_EQ(e.noReward, 1);
    EXPECT_EQ(gDefeatedCount, 1);
    EXPECT_EQ(gPlayerState.hp, 10);
    EXPECT_EQ(gEnemies[1].alive, 1);
}

TEST_F(EnemyMeleeDashes, TheLungerLungesFortyPixelsOnItsLastWindupFrameOnly) {
    // Already at x 220: no walk.
    EnemySlot& e = Place(24, 220);
    EXPECT_EQ(Prepare(24), 0);
    ASSERT_EQ(e.windupFrames, 56);
    for (int frame = 1; frame <= 56; ++frame) {
        EnemyMeleeApproachKind24(0);
        ASSERT_EQ(e.x, frame < 56 ? 220 : 180) << "frame " << frame;
        ASSERT_EQ(e.y, ENEMY_Y);
    }
}

TEST_F(EnemyMeleeDashes, TheExplodingKindsAreGoneAfterTheirFollowThrough) {
    struct Case {
        const char* what;
        int kind;
        float x0;
    } cases[] = {
        {"the walker", 10, 250},
        {"the exploding dasher", 38, 450},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetBattleState();
        EnemySlot& e = Place(c.kind, c.x0);
        gPlayerState.hp = 10;
        const int frames = Melee();
        // The exploding dasher: 40 frames of shaking, 18 of the dash, 40 of
        // the explosion.
        if (c.kind == 38) {
            EXPECT_EQ(frames, 40 + 18 + 40);
            EXPECT_EQ(gEnemyMotion.frame, 40);
        }
        EXPECT_EQ(e.alive, 0);
        EXPECT_EQ(e.defeatShown, 1);
        EXPECT_EQ(gDefeatedCount, 1);
        EXPECT_EQ(gPlayerState.hp, 7);
    }
}

TEST_F(EnemyMeleeDashes, TheWarperDivesAtThePlayerAndFromRightAboveDropsStraightDown) {
    // The one-shot slot holds a sound before and after, so that the count
    // of live handles shows a picture kept by mistake.
    PlaySoundFile(".\\SE\\Sasen.wav");
    const int handles = CountLiveHandles();
    bool fromAbove = false, fromRight = false;
    for (int i = 0; i < 12 && !(fromAbove && fromRight); ++i) {
        EnemySlot& e = Place(36, 450);
        EXPECT_EQ(Prepare(36), 30);
        EXPECT_EQ(e.y, -200);
        EXPECT_EQ(e.followFrames, 22);
        EXPECT_EQ(AfterHitVx(36), 4);
        EXPECT_EQ(AfterHitVy(36), -10);
        if (e.x == 140) {
            // 514 px straight down to the aim point (140, 314).
            fromAbove = true;
            EXPECT_EQ(e.vx, 0);
            EXPECT_EQ(e.vy, 25);
            EXPECT_EQ(e.windupFrames, 20);
            for (int f = 0; f < e.windupFrames; ++f) EnemyMeleeApproachKind36(0);
            EXPECT_EQ(e.x, 140);
            EXPECT_EQ(e.y, 300);
        } else {
            // From (600, -200): 460 left and 514 down, 689.78 px.
            fromRight = true;
            EXPECT_EQ(e.x, 600);
            EXPECT_NEAR(e.vx, -16.672, 1e-3);
            EXPECT_NEAR(e.vy, 18.629, 1e-3);
            EXPECT_EQ(e.windupFrames, 27);
        }
    }
    EXPECT_TRUE(fromAbove);
    EXPECT_TRUE(fromRight);
    PlaySoundFile(".\\SE\\Sasen.wav");
    EXPECT_EQ(CountLiveHandles(), handles);
}

TEST_F(EnemyMeleeDashes, AClosedWindowEndsEveryPreparationAtOnce) {
    EnemySlot& e = Place(2, 450);
    game_.CloseAtFrame(game_.Frame() + 3);
    EXPECT_EQ(Prepare(2), 3);
    for (int kind : {2, 10, 18, 24, 25, 28, 33, 34, 35, 36, 38}) {
        SCOPED_TRACE(kind);
        Place(kind, 450);
        e.charged = 1;
        EXPECT_EQ(Prepare(kind), 0);
    }
    Place(2, 450);
    EXPECT_EQ(Melee(), 0);
    EXPECT_EQ(gPlayerState.hp, 10);
    EXPECT_EQ(gEnemyActionPicture, 0);
}

}  // namespace
