// The ghosts' actions: the summons filling hidden slots (the first
// battle's left of the neighbour, the second's beside the summoner), the
// hop of a new ghost, and the merge into one big ghost: its speech pages
// turned by fresh presses of A, the slots, HP and size it ends with, and
// the scene ending when the window closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_actions/boss_attacks.h"
#include "field/field_view.h"
#include "harness/battle_fixture.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr int GHOST_KIND = 23;
constexpr int SECOND_GHOST_KIND = 38;
// The battles' layout: 64 px ghosts in low air, the rightmost at x 540,
// 84 px apart.  The first stage's bank has no ghost pictures: they measure
// the default 64 px, as the generated ones do.
constexpr float GHOST_Y = 360 - 32 - 20;
constexpr float GHOST_X[4] = {288, 372, 456, 540};
constexpr int ACTION_FRAME_CAP = 600;

class GhostAttacks : public BattleTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        ResetButtonEdgeDetector();
        PlayerState& p = gPlayerState;
        p.hp = p.maxHp = 20;
        p.x = p.homeX = 140;
        p.y = p.homeY = 314;
        p.battlePose = 0;
    }

    // Ghosts of `kind` in slots 0..3, alive where `alive` has an 'L',
    // hidden elsewhere.
    static void Layout(int kind, const char* alive) {
        ResetBattleState();
        for (int i = 0; i < 4; ++i) {
            PlaceEnemy(i, kind, GHOST_X[i], GHOST_Y, 10);
            gEnemies[i].melee = 3;
            if (alive[i] != 'L') {
                gEnemies[i].alive = 0;
                gEnemies[i].defeatShown = 1;
            }
        }
    }

    int FramesOf(void (*action)()) {
        const int start = game_.Frame();
        game_.CloseAtFrame(start + ACTION_FRAME_CAP);
        action();
        const int frames = game_.Frame() - start;
        EXPECT_LT(frames, ACTION_FRAME_CAP);
        return frames;
    }

    // Single presses of A on these frames from now.
    void PressAOn(const std::vector<int>& frames, int heldFrom = -1, int heldTo = -2) {
        const int base = game_.Frame();
        std::vector<uint32_t> pad(static_cast<size_t>(base + ACTION_FRAME_CAP), 0);
        for (int f : frames) pad[static_cast<size_t>(base + f)] = BUTTON_A;
        for (int f = heldFrom; f <= heldTo; ++f) pad[static_cast<size_t>(base + f)] = BUTTON_A;
        game_.ScriptPad(pad);
    }
};

// ---------------------------------------------------------------------------
// The summons
// ---------------------------------------------------------------------------
TEST_F(GhostAttacks, TheFirstGhostCallsOneIntoTheHighestHiddenSlotLeftOfItsNeighbour) {
    struct Case {
        const char* alive;   // slots 0..3 before
        int slot;            // the new ghost's; -1 none
    } cases[] = {
        {"---L", 2}, {"L--L", 2}, {"-L-L", 2}, {"L-LL", 1}, {"-LLL", 0}, {"LLL-", -1}, {"LLLL", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alive);
        Layout(GHOST_KIND, c.alive);
        gActingEnemy = 3;
        const int frames = FramesOf(GhostSummon);
        if (c.slot < 0) {
            // No room in slots 0..2: nothing is shown or changed.
            EXPECT_EQ(frames, 0);
            for (int i = 0; i < 4; ++i) EXPECT_EQ(gEnemies[i].alive, c.alive[i] == 'L' ? 1 : 0) << i;
            continue;
        }
        // 30 frames of trembling, the 20-frame hop, a 10-frame hold.
        EXPECT_EQ(frames, 60);
        const EnemySlot& ghost = gEnemies[c.slot];
        EXPECT_EQ(ghost.alive, 1);
        EXPECT_EQ(ghost.kind, GHOST_KIND);
        // The generated enemy list's ghost: 10 HP.
        EXPECT_EQ(ghost.hp, 10);
        EXPECT_TRUE(ghost.bShotSchedule.empty());
        EXPECT_TRUE(ghost.cShotSchedule.empty());
        EXPECT_EQ(ghost.x, gEnemies[c.slot + 1].x - 84);
        EXPECT_EQ(ghost.homeX, ghost.x);
        EXPECT_EQ(ghost.y, gEnemies[3].y);
        for (int i = 0; i < 4; ++i)
            if (i != c.slot) {
                EXPECT_EQ(gEnemies[i].alive, c.alive[i] == 'L' ? 1 : 0) << i;
            }
    }
}

TEST_F(GhostAttacks, ANewGhostHopsOverFromItsSummoner) {
    Layout(GHOST_KIND, "---L");
    gActingEnemy = 3;
    const EnemySlot& ghost = gEnemies[2];
    const int start = game_.Frame();
    float startX = 0, midX = 0, midY = 0;
    game_.AtFrame(start + 30, [&] { startX = gEnemies[3].x; });
    // On hop frame j it moves j - 10 px down: after ten frames 55 px up.
    game_.AtFrame(start + 40, [&] {
        midX = ghost.x;
        midY = ghost.y;
    });
    FramesOf(GhostSummon);
    EXPECT_NEAR(midX, (startX + ghost.homeX) / 2, 1e-3);
    EXPECT_FLOAT_EQ(midY, GHOST_Y - 55);

    // The battle's opening calls twice: three ghosts stand in a row.
    FramesOf(GhostSummon);
    ASSERT_EQ(gEnemies[1].alive, 1);
    EXPECT_EQ(gEnemies[1].x, gEnemies[2].x - 84);
    EXPECT_EQ(gEnemies[1].y, GHOST_Y);
    EXPECT_EQ(gEnemies[0].alive, 0);
}

TEST_F(GhostAttacks, TheSecondGhostCallsOneNextToItselfBelowItsSlotFirst) {
    struct Case {
        const char* alive;
        int summoner;
        int slot;         // -1 none
        int offset;       // the new one's x from the summoner's, in steps of 84
    } cases[] = {
        {"---L", 3, 2, -1}, {"L-LL", 3, 1, -2}, {"-LLL", 3, 0, -3}, {"LL-L", 1, 2, 1},
        {"L--L", 0, 1, 1},  {"-L-L", 1, 0, -1}, {"LLLL", 3, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.alive) + " from slot " + std::to_string(c.summoner));
        Layout(SECOND_GHOST_KIND, c.alive);
        gActingEnemy = static_cast<uint8_t>(c.summoner);
        // The summoner floats higher than the ground line puts a ghost.
        gEnemies[c.summoner].y = gEnemies[c.summoner].homeY = 250;
        const int frames = FramesOf(SecondGhostSummon);
        if (c.slot < 0) {
            EXPECT_EQ(frames, 0);
            continue;
        }
        EXPECT_EQ(frames, 60);
        const EnemySlot& ghost = gEnemies[c.slot];
        EXPECT_EQ(ghost.alive, 1);
        EXPECT_EQ(ghost.kind, SECOND_GHOST_KIND);
        // The generated enemy list's second ghost: 10 HP.
        EXPECT_EQ(ghost.hp, 10);
        EXPECT_EQ(ghost.x, gEnemies[c.summoner].x + 84.0f * static_cast<float>(c.offset));
        EXPECT_EQ(ghost.homeX, ghost.x);
        EXPECT_EQ(ghost.y, 250);
    }
}

// ---------------------------------------------------------------------------
// The merge
// ---------------------------------------------------------------------------
TEST_F(GhostAttacks, TheGhostsFuseIntoOneBigGhostThatGrowsWithTheirNumber) {
    // The ghost's attack picture as a flat square, so its size can be read
    // off the screen.
    constexpr uint32_t COLOUR = 0x20E040;
    FrameList& attack = gView.enemyEffectFrames[GHOST_KIND * ENEMY_LISTS_EACH + 0];
    const FrameList saved = attack;
    const int square = FlatPicture(64, 64, COLOUR);
    attack = {square};

    struct Case {
        const char* alive;
        int16_t hp;
        int32_t melee;
        double scale;
    } cases[] = {
        {"LLLL", 40, 10, 3.4},
        {"-LL-", 20, 6, 2.2},
        {"L-LL", 30, 8, 2.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alive);
        Layout(GHOST_KIND, c.alive);
        gDefeatedCount = 1;
        gEnemies[1].statuses.push_back({STATUS_POISON, 2});
        PressAOn({10, 20, 30});
        const int start = game_.Frame();
        // Half its scaled height above the ground line, 20 px up.
        const double half = 32 * c.scale;
        const double homeY = 360 - half - 20;
        float waitingY = 0;
        game_.AtFrame(start + 31 + 40 + 70, [&] { waitingY = gEnemies[0].y; });
        bool leftIn = false, leftOut = false, bottomIn = false, bottomOut = false;
        game_.AtFrame(start + 201, [&] {
            const int y = static_cast<int>(homeY);
            leftIn = Rgb(game_.Pixel(static_cast<int>(480 - half + 3), y)) == COLOUR;
            leftOut = Rgb(game_.Pixel(static_cast<int>(480 - half - 3), y)) == COLOUR;
            bottomIn = Rgb(game_.Pixel(480, 340 - 3)) == COLOUR;
            bottomOut = Rgb(game_.Pixel(480, 340 + 3)) == COLOUR;
        });
        // Three pages, 40 frames of rising, 70 of waiting, 60 of the drop.
        EXPECT_EQ(FramesOf(GhostBattleIntro), 31 + 40 + 70 + 60);

        EXPECT_EQ(gEnemyCount, 1);
        EXPECT_EQ(gDefeatedCount, 0);
        const EnemySlot& big = gEnemies[0];
        EXPECT_EQ(big.alive, 1);
        EXPECT_EQ(big.defeatShown, 0);
        EXPECT_EQ(big.hp, c.hp);
        EXPECT_EQ(big.maxHp, c.hp);
        EXPECT_EQ(big.melee, c.melee);
        EXPECT_EQ(big.defence, 2);
        EXPECT_EQ(big.x, 480);
        EXPECT_EQ(big.homeX, 480);
        EXPECT_FLOAT_EQ(big.homeY, static_cast<float>(homeY));
        EXPECT_FLOAT_EQ(big.y, static_cast<float>(homeY));
        EXPECT_TRUE(big.statuses.empty());
        EXPECT_EQ(waitingY, -400);
        for (int i = 1; i < 4; ++i) {
            EXPECT_EQ(gEnemies[i].alive, 0) << i;
            EXPECT_TRUE(gEnemies[i].statuses.empty()) << i;
        }
        EXPECT_TRUE(leftIn);
        EXPECT_FALSE(leftOut);
        EXPECT_TRUE(bottomIn);
        EXPECT_FALSE(bottomOut);
    }
    attack = saved;
    ReleaseHandle(square);
}

TEST_F(GhostAttacks, EachSpeechPageWaitsForAFreshPressOfA) {
    struct Case {
        const char* what;
        std::vector<int> presses;
        int heldFrom, heldTo;
        std::vector<int> confirms;   // frames the confirm sound starts on
    } cases[] = {
        {"three presses", {10, 20, 30}, -1, -2, {11, 21, 31}},
        {"a press held on does not turn the next page", {40, 50}, 10, 25, {11, 41, 51}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layout(GHOST_KIND, "LLLL");
        PressAOn(c.presses, c.heldFrom, c.heldTo);
        const int start = game_.Frame();
        std::vector<int> confirms;
        for (int f = 1; f < 100; ++f)
            game_.AtFrame(start + f, [&, f] {
                if (IsSoundPlaying(gSoundBank.confirmSound)) confirms.push_back(f);
                StopSoundHandle(gSoundBank.confirmSound);
            });
        const int frames = FramesOf(GhostBattleIntro);
        EXPECT_EQ(confirms, c.confirms);
        EXPECT_EQ(frames, c.confirms.back() + 40 + 70 + 60);
        EXPECT_EQ(gEnemyCount, 1);
    }
}

TEST_F(GhostAttacks, AClosedWindowEndsTheSpeechBeforeAnyGhostFuses) {
    Layout(GHOST_KIND, "LLLL");
    PressAOn({10});
    const int start = game_.Frame();
    game_.CloseAtFrame(start + 15);
    GhostBattleIntro();
    EXPECT_EQ(game_.Frame() - start, 15);
    EXPECT_EQ(gEnemyCount, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(gEnemies[i].alive, 1) << i;
        EXPECT_EQ(gEnemies[i].y, GHOST_Y) << i;
    }
}

}  // namespace
