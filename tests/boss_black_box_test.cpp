// The black box's actions: the hops and the leap of its jump attack, the
// guard window at its edges and the damage of the landing, and the book it
// sends out into the highest free slot (never without one).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_actions/boss_attacks.h"
#include "harness/battle_fixture.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr int BOOK_KIND = 9;
constexpr int BOX_KIND = 11;
constexpr int BOX_SLOT = 3;
// The box's battle layout: its 96 px sprite on the ground at the right
// edge, the 64 px books (low air) lined up left of it, 20 px apart.  The
// first stage's bank has no pictures of either: every enemy measures the
// default 64 px, as the generated books do.
constexpr float BOX_X = 540, BOX_Y = 360 - 48;
constexpr float BOOK_Y = 360 - 32 - 20;
constexpr float BOOK_X[3] = {272, 356, 440};
// The guard window opens after 40 hop, 30 pause, 20 leap and 15 hover
// frames.
constexpr int WINDOW_FROM = 105;
// No run of either action comes near this.
constexpr int ACTION_FRAME_CAP = 600;

class BlackBoxAttacks : public BattleTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        ResetButtonEdgeDetector();
        PlayerState& p = gPlayerState;
        p.hp = p.maxHp = 20;
        p.defence = 2;
        p.x = p.homeX = 140;
        p.y = p.homeY = 314;
        p.counterStance = 0;
        p.statuses.clear();
        Layout("---");
    }

    // The box in slot 3; the books of slots 0..2 alive where `books` has
    // an 'L', hidden elsewhere.
    static void Layout(const char* books) {
        ResetBattleState();
        for (int i = 0; i < 3; ++i) {
            PlaceEnemy(i, BOOK_KIND, BOOK_X[i], BOOK_Y, 7);
            if (books[i] != 'L') {
                gEnemies[i].alive = 0;
                gEnemies[i].defeatShown = 1;
            }
        }
        PlaceEnemy(BOX_SLOT, BOX_KIND, BOX_X, BOX_Y, 30);
        gEnemies[BOX_SLOT].melee = 7;
        gActingEnemy = BOX_SLOT;
    }

    // Runs `action`, returning the frames it took.
    int FramesOf(void (*action)()) {
        const int start = game_.Frame();
        game_.CloseAtFrame(start + ACTION_FRAME_CAP);
        action();
        const int frames = game_.Frame() - start;
        EXPECT_LT(frames, ACTION_FRAME_CAP);
        return frames;
    }
};

// ---------------------------------------------------------------------------
// The jump attack
// ---------------------------------------------------------------------------
TEST_F(BlackBoxAttacks, TheBoxHopsBouncesWithTheJumpSoundAndLeapsOntoThePlayer) {
    const EnemySlot& box = gEnemies[BOX_SLOT];
    const int start = game_.Frame();
    std::vector<int> jumpSounds;
    float peakY = 0, landedY = 0, hopEndX = 0, leapX = 0, leapY = 0;
    for (int f = 1; f <= 40; ++f)
        game_.AtFrame(start + f, [&, f] {
            if (IsSoundPlaying(gSoundBank.jumpSound)) jumpSounds.push_back(f);
            StopSoundHandle(gSoundBank.jumpSound);
            if (f == 10) peakY = box.y;
            if (f == 21) landedY = box.y;
            if (f == 40) hopEndX = box.x;
        });
    game_.AtFrame(start + 90, [&] {
        leapX = box.x;
        leapY = box.y;
    });
    const int frames = FramesOf(BlackBoxJumpAttack);

    // Up 10 + 9 + ... + 1 = 55 px in ten frames, back down on the 21st.
    EXPECT_EQ(peakY, BOX_Y - 55);
    EXPECT_EQ(landedY, BOX_Y);
    EXPECT_EQ(jumpSounds, std::vector<int>{21});
    EXPECT_EQ(hopEndX, BOX_X - 40 * 6);
    // The leap rises 20 + 19 + ... + 1 = 210 px and ends over the player.
    EXPECT_FLOAT_EQ(leapX, 140);
    EXPECT_FLOAT_EQ(leapY, BOX_Y - 210);
    // The hit of 5 (7 - 1 - 2 + 1) and its pause; the hop home from x 140
    // to 540 at 6 px a frame takes 67 frames.
    EXPECT_EQ(gPlayerState.hp, 15);
    EXPECT_EQ(frames, 40 + 30 + 20 + 15 + 15 + 30 + 15 + 67);
    EXPECT_EQ(box.x, BOX_X);
    EXPECT_EQ(box.y, BOX_Y);
    EXPECT_EQ(gPlayerState.x, 140);
}

TEST_F(BlackBoxAttacks, TheLandingIsGuardedOnlyByAPressInTheWindowsLastNineFrames) {
    // Melee 7 against defence 2: 7 - 2 - 2 + 1 = 4 guarded, 7 - 1 - 2 + 1
    // = 5 not.  A press holds the guard for nine frames.
    struct Case {
        const char* what;
        int from, to;   // A held on these window frames (from > to: never)
        bool guarded;
    } cases[] = {
        {"no press", 1, 0, false},
        {"pressed on window frame 5: over before the contact", 5, 5, false},
        {"pressed on window frame 6: still held at the contact", 6, 6, true},
        {"pressed on the last frame", 14, 14, true},
        {"held from the hover into the window: no fresh press", -5, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Layout("---");
        gPlayerState.hp = 20;
        const int base = game_.Frame() + WINDOW_FROM;
        std::vector<uint32_t> pad;
        for (int w = c.from; w <= c.to; ++w) {
            pad.resize(static_cast<size_t>(base + w + 1), 0);
            pad[static_cast<size_t>(base + w)] = BUTTON_A;
        }
        game_.ScriptPad(pad);
        FramesOf(BlackBoxJumpAttack);
        EXPECT_EQ(gPlayerState.hp, c.guarded ? 16 : 15);
        EXPECT_EQ(gEnemies[BOX_SLOT].x, BOX_X);
        EXPECT_EQ(gEnemies[BOX_SLOT].y, BOX_Y);
    }
}

// ---------------------------------------------------------------------------
// The book summon
// ---------------------------------------------------------------------------
TEST_F(BlackBoxAttacks, ABookGoesIntoTheHighestFreeSlotAndNeverWithoutOne) {
    struct Case {
        const char* books;   // slots 0..2 before, 'L' alive
        int slot;            // where the new book goes; -1 nowhere
    } cases[] = {
        {"---", 2}, {"LL-", 2}, {"L-L", 1}, {"-LL", 0}, {"LLL", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.books);
        Layout(c.books);
        // A beaten book's leftovers, which the new one must not keep.
        if (c.slot >= 0) {
            gEnemies[c.slot].hp = -3;
            gEnemies[c.slot].statuses.push_back({STATUS_POISON, 2});
        }
        const int frames = FramesOf(BlackBoxSummonBook);
        if (c.slot < 0) {
            EXPECT_EQ(frames, 0);
            continue;
        }
        // The lid opens for 30 frames, the book flies 20 and the box holds 30.
        EXPECT_EQ(frames, 80);
        const EnemySlot& book = gEnemies[c.slot];
        EXPECT_EQ(book.alive, 1);
        EXPECT_EQ(book.defeatShown, 0);
        EXPECT_EQ(book.kind, BOOK_KIND);
        // The generated enemy list's book: 7 HP.
        EXPECT_EQ(book.hp, 7);
        EXPECT_EQ(book.maxHp, 7);
        EXPECT_TRUE(book.statuses.empty());
        EXPECT_EQ(book.bShotSchedule, (std::vector<int16_t>{8, 16, 24, 32, 40}));
        EXPECT_EQ(book.cShotSchedule, (std::vector<int16_t>{10, 20, 30}));
        EXPECT_EQ(book.pose, 0);
        // The other books are as they were.
        for (int i = 0; i < 3; ++i)
            if (i != c.slot) {
                EXPECT_EQ(gEnemies[i].alive, c.books[i] == 'L' ? 1 : 0) << i;
            }
    }
}

TEST_F(BlackBoxAttacks, ABookBetweenTwoStandsLeftOfTheRightOneTwentyPixelsApart) {
    Layout("L-L");
    // Slot 2's book stands out of its column: the new one goes by its sprite.
    gEnemies[2].x = 450;
    FramesOf(BlackBoxSummonBook);
    const EnemySlot& book = gEnemies[1];
    ASSERT_EQ(book.alive, 1);
    // 450 - (32 + 32 + 20); on the ground line, 20 px up for its low air.
    EXPECT_EQ(book.x, 450 - 84);
    EXPECT_EQ(book.homeX, 450 - 84);
    EXPECT_EQ(book.y, BOOK_Y);
    EXPECT_EQ(book.homeY, BOOK_Y);
    EXPECT_EQ(gEnemies[0].x, BOOK_X[0]);
}

}  // namespace
