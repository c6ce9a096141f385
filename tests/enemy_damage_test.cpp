// Damage to enemies: the HP a hit takes, the hit display, and the walks
// home after an attack.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/enemy_damage.h"
#include "field/field_view.h"
#include "harness/battle_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

// Exercises what a hit does to an enemy slot and what follows it: the HP and defeat count, the
// pixels of the hit display, then the walks home of player and partner. The state is global, so
// each case resets the battle, places its enemies, sets the fields it varies, makes one call and
// reads the globals or the drawn frame back. The two walking tests also measure elapsed frames and
// set a window close as their cap.
constexpr uint32_t BLACK = 0x000000, RED = 0xFF0000, BLUE = 0x0000FF, GREY = 0x808080;

class EnemyDamage : public BattleTest {
protected:
    void SetUp() override {
        // A fatal failure in the base set-up ends this one here, before pictures go into a view
        // that may not be ready.
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        // Kind 0's hit picture is 40 x 60; the bubble and the Nice stamp
        // are flat, so a pixel tells where each was drawn.
        gView.enemyFrames[0 * ENEMY_LISTS_EACH + ENEMY_FRAMES_DAMAGE] = {FlatPicture(40, 60, GREY)};
        // The width of 57 decides the right-edge case below: 583 + 57 = 640.
        gView.numberBubble = FlatPicture(57, 40, BLUE);
        gView.ratingStamps[1] = FlatPicture(30, 30, RED);
    }
    uint32_t At(int x, int y) const { return Rgb(game_.Pixel(x, y)); }
};

// HP is not clamped at 0: 2 HP less 9 leaves -7. The count goes up only when a hit takes a living
// enemy to 0 or below, so the slot with alive 0 still loses HP (0 to -3) but adds nothing to it.
TEST_F(EnemyDamage, AHitTakesHpAndCountsTheEnemyBeatenOnce) {
    struct Case {
        const char* what;
        int16_t hp, alive;
        uint8_t evaded;
        int16_t amount;
        int16_t hpAfter, aliveAfter;
        int defeated;
    } cases[] = {
        {"a hit", 5, 1, 0, 3, 2, 1, 0},
        {"down to 0 beats it", 5, 1, 0, 5, 0, 0, 1},
        {"past 0 beats it", 2, 1, 0, 9, -7, 0, 1},
        {"an enemy already beaten is not counted again", 0, 0, 0, 3, -3, 0, 0},
        {"an evaded attack takes nothing", 5, 1, 1, 9, 5, 1, 0},
        {"0 takes nothing", 5, 1, 0, 0, 5, 1, 0},
        {"a negative amount never heals", 5, 1, 0, -4, 5, 1, 0},
    };
    for (const Case& c : cases) {
        ResetBattleState();
        PlaceEnemy(0, 0, 400, 330, c.hp);
        gEnemies[0].alive = c.alive;
        // Set after the reset, so that the reset cannot undo the case's value.
        gAttackEvaded = c.evaded;
        DamageEnemy(0, c.amount);
        EXPECT_EQ(gEnemies[0].hp, c.hpAfter) << c.what;
        EXPECT_EQ(gEnemies[0].alive, c.aliveAfter) << c.what;
        EXPECT_EQ(gDefeatedCount, c.defeated) << c.what;
    }
}

TEST_F(EnemyDamage, TheHitShowsItsStampAndItsNumberInABubbleThatKeepsOnTheScreen) {
    struct Case {
        const char* what;
        float x;
        uint8_t evaded, rating;
        bool stamp;
        int bubbleX;   // the bubble's left edge, or -1 for none
    } cases[] = {
        // The stamp is centred at (x - 20 - 60, y - 20 - 60), the bubble's
        // top-left at (x + 20, y - 30 - 50).
        {"a rated hit", 300, 0, 1, true, 320},
        {"an evaded hit shows the stamp without a number", 300, 1, 1, true, -1},
        {"near the right edge the bubble stays at 583", 600, 0, 0, false, 583},
    };
    for (const Case& c : cases) {
        ResetBattleState();
        PlaceEnemy(0, 0, c.x, 300);
        gAttackEvaded = c.evaded;
        // Wipes the previous case's stamp and bubble, which would otherwise be read as this one's.
        ClearDrawTarget();
        ShowEnemyHit(0, 7, c.rating);
        // The stamp's centre, 20 + 60 left of the enemy: x 300 gives 220, well inside a stamp 30
        // px wide.
        const int sx = static_cast<int>(c.x) - 80;
        EXPECT_EQ(At(sx, 220), c.stamp ? RED : BLACK) << c.what;
        if (c.bubbleX < 0) {
            // With x 300 this reads pixel 322, which would be blue if a bubble had been drawn from
            // 320.
            EXPECT_EQ(At(static_cast<int>(c.x) + 22, 222), BLACK) << c.what;
        } else {
            EXPECT_EQ(At(c.bubbleX + 1, 222), BLUE) << c.what;
            // Blue one pixel inside the left edge and black one pixel outside pin the bubble's
            // position exactly. For x 600 the unclamped edge would be 620, so 584 would stay
            // black.
            EXPECT_EQ(At(c.bubbleX - 1, 222), BLACK) << c.what;
        }
    }
    // A beaten enemy shows nothing.
    ResetBattleState();
    PlaceEnemy(0, 0, 300, 300);
    gEnemies[0].alive = 0;
    ClearDrawTarget();
    ShowEnemyHit(0, 7, 1);
    EXPECT_EQ(At(220, 220), BLACK);
    EXPECT_EQ(At(321, 222), BLACK);
}

// The limits are the distance at 8 px a frame plus one: 160 / 8 + 1 = 21 from x 300, 40 / 8 + 1 =
// 6 from x 100. A speed of 0 or one pointing away gets the same 21, so the walk has to find its
// own direction.
TEST_F(EnemyDamage, ThePlayerWalksHomeFromEitherSideWhileTheBeatenShowTheirDefeat) {
    struct Case {
        const char* what;
        double x, vx;
        int maxFrames;
    } cases[] = {
        {"already home: one frame", 140, -8, 1},
        {"from the right", 300, -8, 21},
        {"from the right, the speed pointing away", 300, 8, 21},
        {"from the right without a speed", 300, 0, 21},
        {"from the left", 100, -8, 6},
    };
    // A plain enemy's defeat: 30 frames shaking, 20 flipping over, 30 in
    // smoke, finished on the frame after.
    constexpr int DEFEAT_FRAMES = 81;
    // One cap serves all ten runs: the walks take at most 70 frames together and the five defeats
    // 405, well below 2000.
    game_.CloseAtFrame(game_.Frame() + 2000);   // the frame cap of the whole test
    for (bool beaten : {false, true})
        for (const Case& c : cases) {
            ResetBattleState();
            PlaceEnemy(0, 0, 540, 330);
            // Enemy 1 has 0 HP in both passes; only the beaten pass clears alive and sets the
            // count, and only there may its defeat be shown.
            PlaceEnemy(1, 0, 460, 330, 0);
            if (beaten) {
                gEnemies[1].alive = 0;   // beaten by the attack; its defeat is still to show
                gDefeatedCount = 1;
            }
            PlayerState& p = gPlayerState;
            p.homeX = 140;
            p.x = c.x;
            p.vx = c.vx;
            const int start = game_.Frame();
            FinishPlayerAttack();
            EXPECT_EQ(p.x, 140) << c.what;
            EXPECT_GE(game_.Frame() - start, 1) << c.what;
            // Exactly 81, even with a 21-frame walk, means that walk and defeat run side by side;
            // one after the other would take longer.
            if (beaten) EXPECT_EQ(game_.Frame() - start, DEFEAT_FRAMES) << c.what;
            else EXPECT_LE(game_.Frame() - start, c.maxFrames) << c.what;
            EXPECT_EQ(gEnemies[1].defeatShown, beaten ? 1 : 0) << c.what;
            EXPECT_EQ(gEnemies[0].defeatShown, 0) << c.what;
            // Showing the defeat must not count the enemy a second time.
            EXPECT_EQ(gDefeatedCount, beaten ? 1 : 0) << c.what;
        }
}

TEST_F(EnemyDamage, ThePartnerComesHomeOnBothAxes) {
    struct Case {
        const char* what;
        float x, y, vx, vy;
    } cases[] = {
        {"from the right", 300, 300, 0, 0},
        {"from above without a falling speed", 60, 200, 0, 0},
        {"from above rising", 60, 200, 0, -5},
        {"from the left and below", 20, 340, 0, 12},
    };
    game_.CloseAtFrame(game_.Frame() + 1000);
    for (const Case& c : cases) {
        ResetBattleState();
        PlaceEnemy(0, 0, 540, 330);
        gPartnerX = c.x;
        gPartnerY = c.y;
        gPartnerVx = c.vx;
        gPartnerVy = c.vy;
        const int start = game_.Frame();
        FinishPartnerAttack();
        // Both axes must land exactly on the home position, whichever of them arrives first and
        // whatever speed the partner started with.
        EXPECT_EQ(gPartnerX, gPartnerHomeX) << c.what;
        EXPECT_EQ(gPartnerY, gPartnerHomeY) << c.what;
        EXPECT_LE(game_.Frame() - start, 40) << c.what;
    }
}

}  // namespace
