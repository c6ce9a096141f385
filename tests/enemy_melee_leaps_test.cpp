// The melee of the leaping, diving, fading and throwing kinds: what each
// preparation leaves for the approach, where the approach makes contact,
// which velocity survives the contact, and that no start position makes a
// script divide by zero or outlive a closed window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "battle/enemy_phase.h"
#include "battle_actions/enemy_melee_scripts.h"
#include "battle_actions/enemy_scripts.h"
#include "harness/battle_fixture.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

constexpr float HOME_Y = 330;
// The player stands at its home (140, 314).
constexpr double PLAYER_X = 140, PLAYER_Y = 314;
// No melee of these kinds takes longer, walk home included.
constexpr int MELEE_FRAME_CAP = 400;
constexpr float TOLERANCE = 1e-3f;

class EnemyMeleeLeaps : public BattleTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        PlayerState& p = gPlayerState;
        p.hp = p.maxHp = 10;
        p.defence = p.baseDefence = 0;
        p.x = p.homeX = PLAYER_X;
        p.y = p.homeY = PLAYER_Y;
        p.counterStance = 0;
        p.statuses.clear();
    }

    static EnemySlot& Enemy(int kind, float x, float y) {
        PlaceEnemy(0, kind, x, y);
        gEnemies[0].melee = 3;
        gActingEnemy = 0;
        return gEnemies[0];
    }
};

struct Motion {
    float x, y, vx, vy;
};

void ExpectMotion(const EnemySlot& e, const Motion& m) {
    EXPECT_NEAR(e.x, m.x, TOLERANCE);
    EXPECT_NEAR(e.y, m.y, TOLERANCE);
    EXPECT_NEAR(e.vx, m.vx, TOLERANCE);
    EXPECT_NEAR(e.vy, m.vy, TOLERANCE);
}

TEST_F(EnemyMeleeLeaps, EachPreparationSetsUpItsApproachAndTheApproachEndsOnTheTarget) {
    struct Case {
        const char* what;
        int kind;
        float x, y;
        int frames;            // of the preparation
        Motion prepared;       // where it stands and the approach velocity
        int windup, follow;
        float contactX, contactY;
        float afterHitVx, afterHitVy;   // checked for the kinds that set them
        bool setsAfterHit;
    } cases[] = {
        // Walk 10 steps to x 200, 18 frames of pause; the leap's arc sums
        // -15 .. +12 over 28 frames.
        {"standard leap", 0, 280, HOME_Y, 28, {200, HOME_Y, -2, -15}, 28, 20, 144, 288, 0, 0, false},
        {"kind 19 leaps the same, bouncing off at 4, -7", 19, 280, HOME_Y, 28, {200, HOME_Y, -2, -15}, 28, 20, 144,
         288, 4, -7, true},
        // 13 steps from 400 end at 296; the 38-frame arc is still 28.5 up.
        {"the long leap", 4, 400, HOME_Y, 31, {296, HOME_Y, -4, -10}, 38, 6, 144, 301.5f, 0, 0, false},
        // The shake leaves x where it was; 28 frames of -10 reach x 140.
        {"kind 8's high leap", 8, 420, HOME_Y, 40, {420, HOME_Y, -10, -30}, 28, 86, 140, 246, 0, 0, false},
        {"kind 17's high leap, at once", 17, 420, HOME_Y, 0, {420, HOME_Y, -10, -30}, 28, 28, 140, 246, 0, -24, true},
        // Reappears at y 270; 15 steps of -20 to x 150, 44 px down over them.
        {"the dive", 9, 450, HOME_Y, 40, {450, 270, -20, 44.0f / 15}, 15, 10, 150, 314, 0, 0, false},
        {"the dive from within a step of x 150 has no frames", 9, 160, HOME_Y, 40, {160, 270, -20, 0}, 0, 10, 160,
         270, 0, 0, false},
        // 40 hops of -3 end 40 px right of the player; it strikes there.
        {"the hops", 16, 300, HOME_Y, 70, {180, HOME_Y, 0, 0}, 15, 30, 180, HOME_Y, 0, 0, true},
        // Towards (180, 314): (-120, 90) at speed 16.
        {"the swoop", 40, 300, 224, 20, {300, 224, -12.8f, 9.6f}, 9, 30, 184.8f, 310.4f, 0, 0, true},
        {"the swoop straight down from x 180", 40, 180, 250, 20, {180, 250, 0, 16}, 0, 30, 180, 250, 0, 0, true},
        {"the swoop from its very target", 40, 180, 314, 20, {180, 314, -16, 0}, 0, 30, 180, 314, 0, 0, true},
        // From (800, 130): (170 - 800) / 20 - 10; a fall of 1 a frame,
        // the arc slowing by 1 a frame; the contact velocity is kept.
        {"the arc", 44, 500, HOME_Y, 40, {800, 130, -41.5f, 0}, 20, 50, 160, 320, -21.5f, 20, true},
        {"the pounce", 45, 417, HOME_Y, 20, {417, HOME_Y, -7, -24}, 31, 60, 200, HOME_Y, 0, 0, false},
        // vy = 2 (10 - 56 / 28); 20 frames of a rise of 1 a frame.
        {"the hurl", 47, 340, 258, 30, {340, 258, -10, 16}, 20, 40, 140, 388, 0, 0, false},
        // Holds 14 frames at (200, 180), then 6 steps of (-10, 20).
        {"the drop", 48, 400, HOME_Y, 40, {200, 180, -10, 20}, 20, 50, 140, 300, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnemySlot& e = Enemy(c.kind, c.x, c.y);
        const int start = game_.Frame();
        EnemyScriptFor(ENEMY_MELEE_PREPARE_SCRIPTS, c.kind)(0);
        EXPECT_EQ(game_.Frame() - start, c.frames);
        ExpectMotion(e, c.prepared);
        EXPECT_EQ(e.windupFrames, c.windup);
        EXPECT_EQ(e.followFrames, c.follow);

        const EnemyScript approach = EnemyScriptFor(ENEMY_MELEE_APPROACH_SCRIPTS, c.kind);
        for (int f = 0; f < e.windupFrames && f < MELEE_FRAME_CAP; ++f) approach(0);
        EXPECT_NEAR(e.x, c.contactX, TOLERANCE);
        EXPECT_NEAR(e.y, c.contactY, TOLERANCE);
        EXPECT_TRUE(std::isfinite(e.vx) && std::isfinite(e.vy));
        if (c.setsAfterHit) {
            EXPECT_NEAR(AfterHitVx(c.kind), c.afterHitVx, TOLERANCE);
            EXPECT_NEAR(AfterHitVy(c.kind), c.afterHitVy, TOLERANCE);
        }
    }
}

TEST_F(EnemyMeleeLeaps, AnAfterHitEntryOfAHundredKeepsThatComponentThroughTheContact) {
    struct Case {
        const char* what;
        int kind;
        float x, y;
        int firstFollowFrame;   // the flip that ends the first follow-through frame
        Motion after;           // after that frame
    } cases[] = {
        // Contact at (144, 288) with vy -2; bounces off at (4, -7).
        {"the standard leap takes both entries", 0, 280, HOME_Y, 28 + 28 + 1, {148, 281, 4, -6}},
        // Contact at (144, 301.5) falling at 9; vx -4 from the table.
        {"kind 4 keeps falling", 4, 400, HOME_Y, 31 + 38 + 1, {140, 310.5f, -4, 9.5f}},
        // Contact at (140, 388) with (-10, -4).
        {"kind 47 keeps its whole velocity", 47, 340, 258, 30 + 20 + 1, {130, 384, -10, -5}},
        // Contact at (140, 300) with (-10, 20); a fall of 1 a frame.
        {"kind 49 keeps its whole velocity", 49, 400, HOME_Y, 40 + 20 + 1, {130, 320, -9, 21}},
        {"kind 48 stops dead", 48, 400, HOME_Y, 40 + 20 + 1, {140, 300, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnemySlot& e = Enemy(c.kind, c.x, c.y);
        gPlayerState.hp = 10;
        const int start = game_.Frame();
        Motion seen{};
        game_.AtFrame(start + c.firstFollowFrame, [&] { seen = {e.x, e.y, e.vx, e.vy}; });
        EXPECT_EQ(RunEnemyMelee(), 0);
        EXPECT_LT(game_.Frame() - start, MELEE_FRAME_CAP);
        EXPECT_NEAR(seen.x, c.after.x, TOLERANCE);
        EXPECT_NEAR(seen.y, c.after.y, TOLERANCE);
        EXPECT_NEAR(seen.vx, c.after.vx, TOLERANCE);
        EXPECT_NEAR(seen.vy, c.after.vy, TOLERANCE);
        // The walk home ends on the spot.
        EXPECT_EQ(e.x, c.x);
        EXPECT_EQ(e.y, c.y);
    }
}

TEST_F(EnemyMeleeLeaps, ASwoopThatStartsAtItsTargetStrikesAtOnceAndEnds) {
    for (float y : {250.0f, static_cast<float>(PLAYER_Y)}) {
        SCOPED_TRACE(y);
        EnemySlot& e = Enemy(40, 180, y);
        gPlayerState.hp = 10;
        const int start = game_.Frame();
        EXPECT_EQ(RunEnemyMelee(), 0);
        // 20 pose frames, no approach, 30 frames of follow-through, already home.
        EXPECT_EQ(game_.Frame() - start, 50);
        EXPECT_EQ(gPlayerState.hp, 7);
        EXPECT_TRUE(std::isfinite(e.vx) && std::isfinite(e.vy));
        EXPECT_EQ(e.x, 180);
        EXPECT_EQ(e.y, y);
    }
}

TEST_F(EnemyMeleeLeaps, AThrowWithoutAWindUpFliesOnWithoutFalling) {
    struct Case {
        const char* what;
        EnemyScript script;
        int kind;
        Motion after;
    } cases[] = {
        {"the arc's approach", EnemyMeleeApproachKind44, 44, {290, 300, -9, 20}},
        {"the drop's follow-through", EnemyMeleeFollowKind48, 49, {290, 300, -9, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnemySlot& e = Enemy(c.kind, 300, 280);
        e.windupFrames = 0;
        e.vx = -10;
        e.vy = 20;
        gEnemyMotion.frame = 0;
        c.script(0);
        ExpectMotion(e, c.after);
    }
    // The arc leaves its velocity for after the contact.
    EXPECT_EQ(AfterHitVx(44), -9);
    EXPECT_EQ(AfterHitVy(44), 20);
}

// A closed window ends the preparation where it is, and with it the melee:
// no approach, no contact.
struct CloseCase {
    int kind;
    int closeAfter;   // frames into the preparation
};

class EnemyMeleeLeapsClosed : public EnemyMeleeLeaps, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(EnemyMeleeLeapsClosed, AClosedWindowEndsTheMeleeAtOnce) {
    const CloseCase c = GetParam();
    Enemy(c.kind, 400, HOME_Y);
    const int start = game_.Frame();
    game_.CloseAtFrame(start + c.closeAfter);
    EXPECT_EQ(RunEnemyMelee(), 0);
    EXPECT_EQ(game_.Frame() - start, c.closeAfter);
    EXPECT_EQ(gPlayerState.hp, 10);
}

INSTANTIATE_TEST_SUITE_P(EveryLoopShape, EnemyMeleeLeapsClosed,
                         ::testing::Values(CloseCase{4, 5},     // the walk in
                                           CloseCase{48, 25},   // the fade, after the kick
                                           CloseCase{16, 45}),  // the rest after the hops
                         [](const ::testing::TestParamInfo<CloseCase>& info) {
                             return "Kind" + std::to_string(info.param.kind) + "After" +
                                    std::to_string(info.param.closeAfter);
                         });

}  // namespace
