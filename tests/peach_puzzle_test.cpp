// The peach puzzle: its clear rules on wells built by hand, the mouse drag,
// a long pause, retries from the game over, and whole games under scripted
// input.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "menus/menus.h"
#include "menus/peach_puzzle.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/config.h"
#include "shell/globals.h"

namespace {

// The default buttons: A, B, D, L and START.
constexpr uint32_t A = 0x10, B = 0x20, D = 0x80, L = 0x400, START = 0x1000;

// A well from its bottom rows, given top to bottom and ending at row 15:
// '.' empty, '1'..'5' a colour.  No hole: these wells are for the mouse.
PeachPuzzle WellOf(const std::vector<std::string>& rows, PuzzleClearRule rule) {
    PeachPuzzle p;
    p.clearRule = rule;
    p.controlMode = PUZZLE_CONTROL_MOUSE;
    p.vanishTime = rule == PUZZLE_RULE_LINKED ? 300 : 30;
    p.vanishSize = 5;
    const int top = PUZZLE_WELL_HEIGHT - static_cast<int>(rows.size());
    for (size_t r = 0; r < rows.size(); ++r)
        for (int x = 0; x < PUZZLE_WELL_WIDTH; ++x) {
            const char c = rows[r][static_cast<size_t>(x)];
            p.well[x][top + static_cast<int>(r)] = c == '.' ? 0 : static_cast<uint8_t>(c - '0');
        }
    return p;
}

std::string Row(const PeachPuzzle& p, int y) {
    std::string row;
    for (int x = 0; x < PUZZLE_WELL_WIDTH; ++x) row += p.well[x][y] == 0 ? '.' : static_cast<char>('0' + p.well[x][y]);
    return row;
}

struct Removal {
    int n, chain, score, gauge;
    bool operator==(const Removal&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Removal& r) {
    return out << "{n " << r.n << ", chain " << r.chain << ", score " << r.score << ", gauge " << r.gauge << "}";
}

struct Settled {
    std::vector<Removal> removals;
    int firstRemovalFrame = 0;
};

// Frames of the well alone: a drop step while anything falls, a resolve,
// an ignite where asked, then every cell's vanish timer, as the drawing
// advances them.  Ends after the first resolve that finds nothing falling,
// blinking or removed.
Settled Settle(PeachPuzzle& p, int igniteAtFrame = 0) {
    Settled out;
    for (int frame = 1; frame <= 2000; ++frame) {
        p.MarkFallingCells();
        if (p.fallingAny) p.StepFallingCells();
        p.ResolvePuzzleClears();
        if (p.removedCount > 0) {
            out.removals.push_back({p.removedCount, p.chain, p.score, p.rushGauge});
            if (out.firstRemovalFrame == 0) out.firstRemovalFrame = frame;
        }
        if (frame == igniteAtFrame) p.Ignite();
        bool marked = false;
        for (int x = 0; x < PUZZLE_WELL_WIDTH; ++x)
            for (int y = 0; y < PUZZLE_WELL_HEIGHT; ++y) {
                p.AdvanceVanishTimers(x, y);
                marked = marked || p.vanishMark[x][y];
            }
        p.MarkFallingCells();
        if (!marked && !p.fallingAny && p.removedCount == 0) return out;
    }
    ADD_FAILURE() << "the well never settled";
    return out;
}

}  // namespace

TEST(PeachPuzzleRules, ClearsScoreChainsAndFillTheGauge) {
    const int simple = 30 + 33 + 1, linked = 300 + 33 + 1;  // blink, explode, then the next resolve
    struct Case {
        const char* name;
        PuzzleClearRule rule;
        bool rushing;
        std::vector<std::string> rows;
        int igniteAt;
        int firstRemovalFrame;
        std::vector<Removal> removals;
        std::string bottomAfter;
    } cases[] = {
        {"five on the floor", PUZZLE_RULE_SIMPLE, false, {"11111234"}, 0, simple, {{5, 1, 50, 200}}, ".....234"},
        {"six at once", PUZZLE_RULE_SIMPLE, false, {"11111123"}, 0, simple, {{6, 1, 80, 400}}, "......23"},
        // Each link leaves peaches falling, so the chain goes on through it.
        {"a chain of three",
         PUZZLE_RULE_SIMPLE,
         false,
         {"..4.....",
          "..333...",
          ".22223..",
          "11111234"},
         0,
         simple,
         {{5, 1, 50, 200}, {5, 2, 150, 600}, {5, 3, 350, 1200}},
         "..4....4"},
        // Counted only once it has landed: five steps later than on the floor.
        {"a falling peach",
         PUZZLE_RULE_SIMPLE,
         false,
         {"....1...", "........", "........", "........", "........", "1111.234"},
         0,
         simple + 4,
         {{5, 1, 50, 200}},
         ".....234"},
        {"rush: four, no gauge", PUZZLE_RULE_SIMPLE, true, {"1111.234"}, 0, simple, {{4, 1, 40, 20000}}, ".....234"},
        // A fresh peach lands on the group while it blinks.
        {"simple: a fresh peach does not join",
         PUZZLE_RULE_SIMPLE,
         false,
         {"1.......", "........", "........", "........", "........", "........", "........", "........",
          "........", "........", "11111234"},
         0,
         simple,
         {{5, 1, 50, 200}},
         "1....234"},
        {"linked: a fresh peach joins and explodes with it",
         PUZZLE_RULE_LINKED,
         false,
         {"1.......", "........", "........", "........", "........", "........", "........", "........",
          "........", "........", "11111234"},
         0,
         linked,
         {{6, 1, 80, 400}},
         ".....234"},
        {"linked, left to blink", PUZZLE_RULE_LINKED, false, {"11111234"}, 0, linked, {{5, 1, 50, 200}}, ".....234"},
        {"linked, ignited", PUZZLE_RULE_LINKED, false, {"11111234"}, 1, 33 + 1, {{5, 1, 50, 200}}, ".....234"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PeachPuzzle p = WellOf(c.rows, c.rule);
        if (c.rushing) {
            p.rush = 1;
            p.vanishSize = 4;
            p.rushGauge = 20000;
        }
        const Settled s = Settle(p, c.igniteAt);
        EXPECT_EQ(s.removals, c.removals);
        EXPECT_EQ(s.firstRemovalFrame, c.firstRemovalFrame);
        EXPECT_EQ(Row(p, PUZZLE_WELL_HEIGHT - 1), c.bottomAfter);
        EXPECT_EQ(p.chain, 0) << "the chain ends once nothing falls or blinks";
    }
}

TEST(PeachPuzzleRules, AClearOfTheWholeWellKeepsEveryColumn) {
    // Linked and ignited, a well of one colour goes at once: 128 peaches.
    PeachPuzzle p = WellOf(std::vector<std::string>(16, "11111111"), PUZZLE_RULE_LINKED);
    const Settled s = Settle(p, 1);
    ASSERT_EQ(s.removals.size(), 1u);
    EXPECT_EQ(s.removals[0].n, 128);
    // ((128 - 5 + 1) x (128 - 5) + 128) x 10; the gauge (0 + 124 x 2) x 100.
    EXPECT_EQ(s.removals[0].score, 153800);
    EXPECT_EQ(s.removals[0].gauge, 24800);
    ASSERT_GE(p.clearedColumns.size(), 128u);
    EXPECT_EQ(p.clearedColumns[127], 7);
    EXPECT_EQ(p.clearedRow, 15);
}

TEST(PeachPuzzleRules, TheStartingRowsHaveNoNeighboursOfOneColour) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        SeedRandom(seed);
        PeachPuzzle p;
        p.controlMode = PUZZLE_CONTROL_SLIDE;
        p.ResetPuzzleBoard();
        for (int y = 0; y < PUZZLE_WELL_HEIGHT; ++y)
            for (int x = 0; x < PUZZLE_WELL_WIDTH; ++x) {
                const int v = p.well[x][y];
                if (y < 10) {
                    EXPECT_EQ(v, 0);
                    continue;
                }
                if (x == 4 && y == 13) {
                    EXPECT_EQ(v, PUZZLE_HOLE) << "the hole under the cursor";
                    continue;
                }
                EXPECT_TRUE(v >= 1 && v <= 5);
                if (x > 0) {
                    EXPECT_NE(v, p.well[x - 1][y]) << x << "," << y;
                }
                if (y > 10) {
                    EXPECT_NE(v, p.well[x][y - 1]) << x << "," << y;
                }
            }
        EXPECT_EQ(p.vanishSize, 5);
        EXPECT_EQ(p.vanishTime, 30);
    }
}

// ---------------------------------------------------------------------------
// With a window: input, clocks and screens
// ---------------------------------------------------------------------------
class PeachPuzzleTest : public ::testing::Test {
protected:
    PeachPuzzleTest() : game_(HeadlessGame::GeneratedGame(), 7) {}

    void SetUp() override {
        ASSERT_TRUE(game_.Started());
        gConfig = DefaultConfig();
        gSoundBank = SoundBank();
        gPeachPuzzle = PeachPuzzle();
    }
    // The handles belong to the game this test started.
    void TearDown() override { gPeachPuzzle = PeachPuzzle(); }

    // A well with no two neighbours of one colour, full from row 10 down.
    static void FillWithoutGroups(PeachPuzzle& p) {
        for (int x = 0; x < PUZZLE_WELL_WIDTH; ++x)
            for (int y = 0; y < PUZZLE_WELL_HEIGHT; ++y)
                p.well[x][y] = y < 10 ? 0 : static_cast<uint8_t>((x + 2 * y) % 5 + 1);
    }

    HeadlessGame game_;
};

TEST_F(PeachPuzzleTest, AMouseDragCarriesThePeachFromCellToCell) {
    PeachPuzzle& p = gPeachPuzzle;
    p.controlMode = PUZZLE_CONTROL_MOUSE;
    p.ResetPuzzleBoard();
    FillWithoutGroups(p);
    p.well[6][15] = 0;  // the peaches above it fall and cannot be taken
    PeachPuzzle before = p;
    const auto at = [](int x, int y, int buttons = 1) { return MouseState{buttons, 232 + 24 * x, 62 + 24 * y}; };
    game_.ScriptMouse({
        at(2, 15),                 // pressed on (2,15)
        at(3, 15),                 // dragged right
        at(3, 14),                 // and up
        at(3, 14, 0),              // released
        {1, 220, 62 + 24 * 5},     // on the well's left edge: outside it
        at(6, 14, 0), at(6, 14),   // pressed on a falling peach
        at(5, 14),                 // dragged left: it stays
    });
    for (int frame = 0; frame < 8; ++frame) {
        p.ReadPuzzleInput();
        FlipScreen();
    }
    const uint8_t dragged = before.well[2][15];
    EXPECT_EQ(p.well[3][14], dragged);
    EXPECT_EQ(p.well[2][15], before.well[3][15]);
    EXPECT_EQ(p.well[3][15], before.well[3][14]);
    EXPECT_EQ(p.well[6][14], before.well[6][14]) << "a falling peach is not dragged";
    EXPECT_EQ(p.well[5][14], before.well[5][14]);
    EXPECT_EQ(p.cursorX, 5);
    EXPECT_EQ(p.cursorY, 14);
    for (int x = 0; x < PUZZLE_WELL_WIDTH; ++x)
        for (int y = 0; y < 14; ++y) EXPECT_EQ(p.well[x][y], before.well[x][y]) << x << "," << y;
}

TEST_F(PeachPuzzleTest, APauseOfOverHalfAMinuteCatchesUpInOneStep) {
    PeachPuzzle& p = gPeachPuzzle;
    static int skipped;  // milliseconds the pause adds to the fake clock
    skipped = 0;
    SetClockSource([] { return GetFlipCount() * 1000 / 60 + skipped; });
    p.controlMode = PUZZLE_CONTROL_SLIDE;
    p.ResetPuzzleBoard();
    p.rush = 1;
    p.vanishSize = 4;
    p.rushGauge = 30000;
    // START at frame 3 pauses; while paused the clock leaps 33.5 s; A closes.
    std::vector<uint32_t> pads(20, 0);
    pads[3] = START;
    game_.AtFrame(5, [&] { skipped += 33500; });
    pads[6] = pads[7] = A;
    game_.ScriptPad(pads);
    const auto frame = [&] {
        p.ReadPuzzleInput();
        p.UpdatePuzzleClocks();
        FlipScreen();
    };
    while (game_.Frame() < 3) frame();
    const int levelBefore = p.level;
    frame();  // the pause, then the first update after it
    EXPECT_GE(game_.Frame(), 7);
    EXPECT_GT(p.frameDelta, 33500);
    EXPECT_GT(p.elapsed, 33500);
    EXPECT_EQ(p.level, levelBefore + 1) << "one level step however long the pause";
    EXPECT_EQ(p.rush, 0) << "the pause drains the gauge";
    EXPECT_EQ(p.vanishSize, 5);
    EXPECT_EQ(p.spawnClock, 0) << "a drop came";
    EXPECT_EQ(p.fallClock, 0);
    EXPECT_EQ(p.quitRequested, 0);
    // Play goes on at its usual pace, and the A that closed the pause does
    // not act again.
    frame();
    EXPECT_GT(p.frameDelta, 0);
    EXPECT_LT(p.frameDelta, 100);
    EXPECT_EQ(p.prevPad & A, A);
}

// ---------------------------------------------------------------------------
// Whole visits under scripted input
// ---------------------------------------------------------------------------
namespace {

// Presses keys as the screens come: from the title into a simple game with
// the slide control; L held through play (drops at full speed) with a move
// now and then; at each game over either A held through the wait (a retry)
// or back to the title and `keys` As for the key waits, then down and A on
// the title, whose cursor stands on its first row again, for "ゲーム終了".
// With `backOut` the last retry's choice is left with B instead: a down
// for the key wait, then down and A on the title.  A key that ends a wait
// is not taken by the title as well.
class PuzzleDriver {
public:
    PuzzleDriver(int retries, int keys, bool backOut = false) : retries_(retries), keys_(keys), backOut_(backOut) {
        Press(2, A);   // title: 1P
        Press(40, A);  // simple
        Press(46, A);  // slide
    }

    uint32_t Pad() {
        const int frame = GetFlipCount();
        const bool over = gPeachPuzzle.gameOver != 0;
        if (over && !inGameOver_) {
            ++gameOvers_;
            if (gameOvers_ < retries_ || (gameOvers_ == retries_ && !backOut_)) {
                Hold(frame + 2, frame + 135, A);  // the menu's first frame takes it
                Press(frame + 170, A);
                Press(frame + 176, A);
            } else if (gameOvers_ == retries_) {
                Hold(frame + 2, frame + 135, A);
                Press(frame + 170, B);  // back out of the retried choice
                lookAt_ = frame + 190;
                Press(frame + 196, PAD_DOWN);  // the key wait
                Press(frame + 202, PAD_DOWN);
                Press(lastKey_ = frame + 208, A);
            } else {
                Press(frame + 130, PAD_DOWN);
                Press(frame + 136, A);  // back to the title
                for (int k = 0; k < keys_; ++k) Press(frame + 142 + 6 * k, A);
                Press(frame + 142 + 6 * keys_, PAD_DOWN);
                Press(lastKey_ = frame + 148 + 6 * keys_, A);
            }
        }
        if (frame == lookAt_) choiceStillShown_ = ModeRowsShown();
        inGameOver_ = over;
        uint32_t pad = 0;
        for (const Key& k : pressed_)
            if (frame >= k.from && frame < k.to) pad |= k.mask;
        if (!over && frame > 46 && gameOvers_ <= retries_) {
            pad |= L;
            static constexpr uint32_t MOVES[4] = {PAD_LEFT, PAD_UP, PAD_RIGHT, PAD_DOWN};
            if (frame % 6 < 2) pad |= MOVES[frame / 6 % 4];
        }
        return pad;
    }
    int GameOvers() const { return gameOvers_; }
    // The frame of the key meant for "ゲーム終了".
    int LastKey() const { return lastKey_; }
    // Whether, 20 frames after the B that left the retried choice, the
    // screen still showed the choice's third and fourth rows (the title has
    // two rows).
    bool ChoiceStillShown() const { return choiceStillShown_; }

private:
    struct Key {
        int from, to;
        uint32_t mask;
    };
    void Press(int frame, uint32_t mask) { Hold(frame, frame + 2, mask); }
    void Hold(int from, int to, uint32_t mask) { pressed_.push_back({from, to, mask}); }
    static bool ModeRowsShown() {
        std::vector<uint32_t> screen;
        if (!ReadBackBuffer(screen)) return false;
        for (int y = 260; y < 310; ++y)
            for (int x = 270; x < 520; ++x)
                if (Rgb(screen[static_cast<size_t>(y * SCREEN_WIDTH + x)]) == 0xFFFFFF) return true;
        return false;
    }

    int retries_;
    int keys_;
    bool backOut_;
    int gameOvers_ = 0;
    int lastKey_ = 0;
    int lookAt_ = -1;
    bool choiceStillShown_ = false;
    bool inGameOver_ = false;
    std::vector<Key> pressed_;
};

constexpr int VISIT_FRAME_CAP = 6000;

struct Visit {
    int score = 0;
    int gameOvers = 0;
    bool windowOpen = false;
    int endFrame = 0;   // the flip count when the visit returned
    int lastKey = 0;    // the driver's key for "ゲーム終了"
    bool choiceStillShown = false;
};

// One visit from RunPeachPuzzle under `pad`, with a clock four times as
// fast as the frames (each frame is 250 ms of play), so that games end soon.
Visit PlayVisit(uint32_t seed, const std::function<uint32_t()>& pad) {
    HeadlessGame game(HeadlessGame::GeneratedGame(), seed);
    if (!game.Started()) return {};
    gConfig = DefaultConfig();
    gSoundBank = SoundBank();
    gPeachPuzzle = PeachPuzzle();
    SetClockSource([] { return GetFlipCount() * 250; });
    SetScriptedPad(pad);
    game.CloseAtFrame(VISIT_FRAME_CAP);
    Visit v;
    v.score = RunPeachPuzzle();
    v.windowOpen = PumpWindowMessages() == 0;
    v.endFrame = GetFlipCount();
    EXPECT_EQ(CountLiveHandles(), 0) << "the puzzle releases what it loaded";
    SetScriptedPad(nullptr);
    gPeachPuzzle = PeachPuzzle();
    return v;
}

Visit PlayVisit(uint32_t seed, int retries, int keys = 1, bool backOut = false) {
    PuzzleDriver driver(retries, keys, backOut);
    Visit v = PlayVisit(seed, [&] { return driver.Pad(); });
    v.gameOvers = driver.GameOvers();
    v.lastKey = driver.LastKey();
    v.choiceStillShown = driver.ChoiceStillShown();
    return v;
}

}  // namespace

TEST(PeachPuzzleVisit, EachGameOverLeftWithARetryWaitsForAKeyBeforeTheTitle) {
    // Every game over waits for a key on its way back to the title, the
    // ones left with a retry too, once the choice and the games played
    // inside them have ended: after three retries the title comes on the
    // fourth key.  The title then stands on its first row and takes no key
    // of the waits: a title shown sooner takes an A of them for "1Pモード",
    // one that kept the game over's row or took the last wait's A would end
    // the visit early, and one shown later takes the down as a wait; none
    // ends the visit on the last key.
    const struct {
        const char* name;
        int retries, keys;
        int gameOvers;
    } cases[] = {
        {"no retry: one key", 0, 1, 1},
        {"one retry: two keys", 1, 2, 2},
        {"three retries: four keys", 3, 4, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Visit v = PlayVisit(3, c.retries, c.keys);
        EXPECT_EQ(v.gameOvers, c.gameOvers);
        EXPECT_TRUE(v.windowOpen) << "the visit ran to the frame cap";
        EXPECT_EQ(v.endFrame, v.lastKey) << "the title took the last key";
    }
    {
        // B from the retried choice goes back into the game over that
        // retried, which waits for its key: the choice stays on screen
        // until then.
        SCOPED_TRACE("B from the retried choice");
        const Visit v = PlayVisit(3, 1, 0, true);
        EXPECT_EQ(v.gameOvers, 1);
        EXPECT_TRUE(v.choiceStillShown) << "the title was already drawn";
        EXPECT_TRUE(v.windowOpen) << "the visit ran to the frame cap";
        EXPECT_EQ(v.endFrame, v.lastKey);
    }
}

TEST(PeachPuzzleVisit, AGameUnderTheSameInputAndSeedScoresTheSame) {
    // Seed 11's game clears some peaches before the well fills.
    const Visit first = PlayVisit(11, 0);
    const Visit second = PlayVisit(11, 0);
    ASSERT_TRUE(first.windowOpen);
    EXPECT_EQ(first.gameOvers, 1);
    EXPECT_GT(first.score, 0) << "the scripted game clears something";
    EXPECT_EQ(second.score, first.score);
}

TEST(PeachPuzzleVisit, BackFromTheControlChoiceAndQuitFromThePauseLeadToTheTitle) {
    std::vector<uint32_t> pads(400, 0);
    const auto press = [&](size_t frame, uint32_t key) { pads[frame] = pads[frame + 1] = key; };
    press(2, A);          // title: 1P; the choice waits 30 frames
    press(40, A);         // simple
    press(46, B);         // back, from the control step: to the title
    press(52, A);         // title: 1P again
    press(90, A);         // simple (were B to go to the first step, this would start a game)
    press(96, A);         // slide: the game, its countdown to about frame 180
    press(200, START);
    press(206, PAD_DOWN);
    press(212, PAD_DOWN);  // on the last row already: stays
    press(218, A);         // "タイトルに戻る"
    press(224, A);         // the title's cursor is back on "1Pモード": the choice again
    press(262, B);         // back to the title
    press(268, PAD_DOWN);
    press(274, A);         // "ゲーム終了"
    const Visit v = PlayVisit(2, [&] {
        const size_t frame = static_cast<size_t>(GetFlipCount());
        return frame < pads.size() ? pads[frame] : 0u;
    });
    EXPECT_TRUE(v.windowOpen) << "the visit ran to the frame cap";
    EXPECT_EQ(v.endFrame, 274);
}
