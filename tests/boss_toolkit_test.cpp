// The boss attack toolkit: the guard window and its counter, the direct
// hit with the pillar and the pinch badge, the aftermath's star and pause,
// the spell title's resting place, and the summon into a hidden slot.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "battle/enemy_damage.h"
#include "battle_actions/boss_toolkit.h"
#include "harness/battle_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

namespace fs = std::filesystem;

// The 250 ms pause passes as 15 frames of the test clock.
constexpr int PAUSE_FRAMES = 15;
constexpr int BOOK_KIND = 9;

class BossToolkit : public BattleTest {
protected:
    BossToolkit() = default;
    explicit BossToolkit(const std::string& folder) : BattleTest(folder) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        PlayerState& p = gPlayerState;
        p.hp = p.maxHp = 20;
        p.defence = 3;
        p.x = p.homeX = 140;
        p.y = p.homeY = 314;
        p.counterStance = 0;
        p.statuses.clear();
    }

    // A press of A on these frames from now.
    void PressAOn(const std::vector<int>& frames) {
        const int base = game_.Frame();
        std::vector<uint32_t> pad;
        for (int f : frames) {
            if (static_cast<int>(pad.size()) <= base + f) pad.resize(static_cast<size_t>(base + f + 1), 0);
            pad[static_cast<size_t>(base + f)] = BUTTON_A;
        }
        game_.ScriptPad(pad);
    }

    static ActionHit GuardedHit(bool guarded) {
        ActionHit hit;
        if (guarded) {
            hit.guardResult = 3;
            CloseGuardWindow(hit);
        }
        return hit;
    }
};

// ---------------------------------------------------------------------------
// The guard window
// ---------------------------------------------------------------------------
TEST_F(BossToolkit, TheLastFrameOfTheWindowDecidesTheGuard) {
    // A press holds the guard for its own frame and the eight after it.
    struct Case {
        const char* what;
        std::vector<int> presses;
        bool guarded;
    } cases[] = {
        {"no press", {}, false},
        {"pressed six frames before the end", {6}, true},
        {"pressed on the last frame", {14}, true},
        {"pressed nine frames before the end: passed", {5}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActionHit hit;
        PressAOn(c.presses);
        std::vector<int16_t> poses;
        EXPECT_EQ(RunGuardWindow(hit, 15, [&](int, int16_t pose) { poses.push_back(pose); }), WindowEnd::Done);
        ASSERT_EQ(poses.size(), 15u);
        EXPECT_EQ(hit.Guarded(), c.guarded);
        EXPECT_EQ(hit.rating, c.guarded ? RATING_NICE : 0);
        EXPECT_EQ(hit.hurtPose, c.guarded ? ACTION_POSE_GUARD : ACTION_POSE_STAND);
        for (int f : c.presses) EXPECT_EQ(poses[static_cast<size_t>(f)], ACTION_POSE_GUARD);
    }
}

TEST_F(BossToolkit, ACounteredGuardEndsTheWindowAtOnceWithNothingDone) {
    gPlayerState.counterStance = 4;
    PressAOn({3});
    ActionHit hit;
    int drawn = 0;
    EXPECT_EQ(RunGuardWindow(hit, 15, [&](int, int16_t) { ++drawn; }), WindowEnd::Countered);
    EXPECT_EQ(drawn, 3);
    EXPECT_EQ(hit.countered, 1);
    EXPECT_FALSE(hit.Guarded());
    EXPECT_EQ(hit.damage, 0);
    EXPECT_EQ(gPlayerState.hp, 20);
}

// ---------------------------------------------------------------------------
// The direct hit
// ---------------------------------------------------------------------------
TEST_F(BossToolkit, ADirectHitTakesStrengthLessGuardLessDefencePlusOne) {
    // Defence 3, 20 HP.
    struct Case {
        const char* what;
        int strength;
        bool guarded;
        bool pillar;
        int durability;
        int damage, hp, durabilityAfter;
        bool pillarAfter;
        int16_t hurtPose;
        uint8_t firstFrame;
    } cases[] = {
        {"guarded 5: 5 - 2 - 3 + 1", 5, true, false, 0, 1, 19, 0, false, ACTION_POSE_GUARD, 0},
        {"unguarded 5: 5 - 1 - 3 + 1", 5, false, false, 0, 2, 18, 0, false, ACTION_POSE_HURT, 1},
        {"a hit that comes to 0", 3, false, false, 0, 0, 20, 0, false, ACTION_POSE_STAND, 0},
        {"a hit below 0 does not heal", 1, false, false, 0, 0, 20, 0, false, ACTION_POSE_STAND, 0},
        {"the pillar takes it instead of the HP", 6, false, true, 5, 3, 20, 2, true, ACTION_POSE_HURT, 1},
        {"the pillar falls at 0", 6, false, true, 3, 3, 20, 0, false, ACTION_POSE_HURT, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gPlayerState.hp = 20;
        gPillarUp = c.pillar;
        gPillarDurability = c.durability;
        ActionHit hit = GuardedHit(c.guarded);
        ApplyDirectHit(hit, c.strength);
        EXPECT_EQ(hit.damage, c.damage);
        EXPECT_EQ(gPlayerState.hp, c.hp);
        EXPECT_EQ(gPillarDurability, c.durabilityAfter);
        EXPECT_EQ(gPillarUp != 0, c.pillarAfter);
        EXPECT_EQ(hit.hurtPose, c.hurtPose);
        EXPECT_EQ(hit.firstFrame, c.firstFrame);
    }
}

TEST_F(BossToolkit, InAPinchBadgeThreeDodgesHalfOfTheGuardedDirectHits) {
    // Strength 5 against defence 3: 1 guarded, 2 not.  The pinch is 30 %
    // of 20 HP, that is 6 HP or fewer.
    struct Case {
        const char* what;
        int hp;
        bool guarded;
        std::function<bool(int)> roll;   // RandomUpTo(999)
        int damage;
        uint8_t rating;
    } cases[] = {
        {"a roll of 500 or more dodges", 6, true, [](int r) { return r >= 500; }, 0, RATING_PERFECT_GUARD},
        {"a roll below 500 does not", 6, true, [](int r) { return r < 500; }, 1, RATING_NICE},
        {"out of the pinch nothing is rolled", 7, true, [](int r) { return r >= 500; }, 1, RATING_NICE},
        {"an unguarded hit is never dodged", 6, false, [](int r) { return r >= 500; }, 2, 0},
    };
    gBadgeFlags[BADGE_FLAG_PINCH_DODGE] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gPlayerState.hp = c.hp;
        uint32_t seed = 1;
        for (;; ++seed) {
            ASSERT_LT(seed, 1000u);
            SeedRandom(seed);
            if (c.roll(RandomUpTo(999))) break;
        }
        SeedRandom(seed);
        ActionHit hit = GuardedHit(c.guarded);
        ApplyDirectHit(hit, 5);
        EXPECT_EQ(hit.damage, c.damage);
        EXPECT_EQ(hit.rating, c.rating);
        EXPECT_EQ(gPlayerState.hp, c.hp - c.damage);
    }
}

// ---------------------------------------------------------------------------
// The aftermath
// ---------------------------------------------------------------------------
TEST_F(BossToolkit, AHitOfNothingShowsTheStarSoundsOnceAndSkipsThePause) {
    struct Case {
        const char* what;
        int strength;
        bool countered;
        int frames;
    } cases[] = {
        {"no damage: the star, no pause", 3, false, 20},
        {"damage: the pause", 5, false, 20 + PAUSE_FRAMES},
        {"damage but countered: no pause", 5, true, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gPlayerState.hp = 20;
        ActionHit hit;
        ApplyDirectHit(hit, c.strength);
        hit.countered = c.countered;
        const int start = game_.Frame();
        // The sound is stopped after the first frame: a later start would
        // leave it playing.
        bool soundedFirst = false;
        game_.AtFrame(start + 1, [&] {
            soundedFirst = IsSoundPlaying(gSoundBank.noDamageSound) != 0;
            StopSoundHandle(gSoundBank.noDamageSound);
        });
        EXPECT_TRUE(RunAftermath(hit, 20, AftermathLook(), {}));
        PauseAfterHit(hit);
        EXPECT_EQ(game_.Frame() - start, c.frames);
        const bool star = c.strength == 3;
        EXPECT_EQ(soundedFirst, star);
        EXPECT_FALSE(IsSoundPlaying(gSoundBank.noDamageSound));
        if (star) {
            // Ten frames up and left, then it stays.
            EXPECT_NEAR(hit.star.offsetX, -27.5, 1e-3);
            EXPECT_NEAR(hit.star.offsetY, -38.5, 1e-3);
        }
        StopSoundHandle(gSoundBank.noDamageSound);
    }
}

// ---------------------------------------------------------------------------
// The spell title
// ---------------------------------------------------------------------------
TEST_F(BossToolkit, ASpellTitleComesToRestWithItsRightEndAt620AndTheCutInAtTheScreensEdge) {
    // The title shows for 60 frames, its line at y 80.
    constexpr int FRAMES = 60, TITLE_Y = 80;
    for (int width : {0, 150, 200, 480, 1200}) {
        SCOPED_TRACE(width);
        EXPECT_EQ(SpellTitleX(FRAMES - 1, width) + width, 620);
        // It comes in from x 820 whatever its width.
        EXPECT_EQ(SpellTitleX(0, width), 820);
    }
    // The cut-in slides 40 px a frame until its right edge is the screen's.
    EXPECT_EQ(CutInX(3, 300), 520);
    EXPECT_EQ(CutInX(8, 300), 340);
    EXPECT_EQ(CutInX(FRAMES - 1, 300) + 300, 640);
    struct Fade {
        int frame, alpha;
    } fades[] = {{0, 255}, {29, 255}, {30, 240}, {44, 16}, {45, 0}, {59, 0}};
    for (const Fade& f : fades) EXPECT_EQ(CutInAlpha(f.frame), f.alpha) << f.frame;

    // On screen: a 300 x 100 cut-in at rest on its bottom line 390.
    constexpr uint32_t COLOUR = 0x00FF00;
    const int cutIn = FlatPicture(300, 100, COLOUR);
    const int start = game_.Frame();
    uint32_t inside = 0, leftOf = 0, corner = 0;
    // Frame 20: at rest (x 340, top 290), still opaque.
    game_.AtFrame(start + 21, [&] {
        inside = Rgb(game_.Pixel(345, 295));
        leftOf = Rgb(game_.Pixel(335, 295));
        corner = Rgb(game_.Pixel(639, 389));
    });
    // The last frame: the title's rightmost and topmost pixels in its own
    // colour (the line's top is y 80; its glyphs start a little below).
    int rightmost = -1, topmost = SCREEN_HEIGHT;
    game_.AtFrame(start + FRAMES, [&] {
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x)
                if (Rgb(game_.Pixel(x, y)) == 0x9696FFu) {
                    rightmost = std::max(rightmost, x);
                    topmost = std::min(topmost, y);
                }
    });
    SpellTitle title;
    title.text = "Spell";
    title.cutIn = cutIn;
    EXPECT_TRUE(RunSpellTitle(title, {}));
    EXPECT_EQ(game_.Frame() - start, FRAMES);
    EXPECT_EQ(inside, COLOUR);
    EXPECT_NE(leftOf, COLOUR);
    EXPECT_EQ(corner, COLOUR);
    EXPECT_LT(rightmost, 620);
    EXPECT_GE(rightmost, 600);
    EXPECT_GE(topmost, TITLE_Y);
    EXPECT_LT(topmost, TITLE_Y + 10);
    ReleaseHandle(cutIn);
    StopSoundFile();
}

// ---------------------------------------------------------------------------
// The summon
// ---------------------------------------------------------------------------
TEST_F(BossToolkit, TheSummonSearchesFromSlotTwoDownAndNeedsARow) {
    struct Case {
        const char* alive;   // slots 0..3, 'L' living
        int slot;
    } cases[] = {
        {"LL-L", 2}, {"L-LL", 1}, {"-LLL", 0}, {"---L", 2}, {"LLL-", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alive);
        ResetBattleState();
        for (int i = 0; i < 4; ++i) {
            PlaceEnemy(i, BOOK_KIND, 200.0f + 100 * static_cast<float>(i), 300);
            gEnemies[i].alive = c.alive[i] == 'L';
        }
        EXPECT_EQ(FindHiddenSlot(), c.slot);
    }
    // A kind without a row, or a slot outside the table, summons nothing.
    ResetBattleState();
    PlaceEnemy(2, BOOK_KIND, 400, 300);
    PlaceEnemy(1, BOOK_KIND, 300, 300);
    gEnemies[1].alive = 0;
    gEnemies[1].defeatShown = 1;
    EXPECT_FALSE(SummonIntoSlot(1, ENEMY_KIND_COUNT));
    EXPECT_FALSE(SummonIntoSlot(ENEMY_SLOT_COUNT, BOOK_KIND));
    EXPECT_EQ(gEnemies[1].alive, 0);
    EXPECT_EQ(gEnemies[1].defeatShown, 1);
    EXPECT_EQ(gEnemies[1].kind, BOOK_KIND);
}

// Holds a mended fault: a summon into a beaten slot, or past the slots in
// use, left the counts wrong (a win with an enemy standing, an enemy nobody
// could reach); the counts follow the summon.
TEST_F(BossToolkit, ABossSummonKeepsTheBattlesCountsTrue) {
    // Into a beaten book's slot: its defeat is taken back.
    ResetBattleState();
    PlaceEnemy(0, BOOK_KIND, 300, 300, 1);
    PlaceEnemy(1, BOOK_KIND, 400, 300);
    DamageEnemy(0, 5);
    ASSERT_EQ(gDefeatedCount, 1);
    ASSERT_TRUE(SummonIntoSlot(0, BOOK_KIND));
    EXPECT_EQ(gDefeatedCount, 0);
    EXPECT_EQ(gEnemyCount, 2);
    // Past the enemies in use: the count grows to include it.
    ASSERT_TRUE(SummonIntoSlot(3, BOOK_KIND));
    EXPECT_EQ(gEnemyCount, 4);
    EXPECT_EQ(gDefeatedCount, 0);
}

TEST_F(BossToolkit, ASummonedBookStandsLeftOfItsRightHandNeighbourAndFliesThere) {
    ResetBattleState();
    for (int i = 0; i < 4; ++i) PlaceEnemy(i, BOOK_KIND, 200.0f + 100 * static_cast<float>(i), 300);
    EnemySlot& book = gEnemies[1];
    book.alive = 0;
    book.defeatShown = 1;
    book.hp = -2;
    book.statuses.push_back({STATUS_POISON, 2});
    gPendingDamage[1] = 4;
    ASSERT_TRUE(SummonIntoSlot(1, BOOK_KIND, {8, 16, 24, 32, 40}, {10, 20, 30}));
    // The generated list's book: 7 HP, defence 0, low air; 64 px pictures.
    EXPECT_EQ(book.alive, 1);
    EXPECT_EQ(book.defeatShown, 0);
    EXPECT_EQ(book.hp, 7);
    EXPECT_EQ(book.maxHp, 7);
    EXPECT_EQ(book.baseDefence, book.defence);
    EXPECT_TRUE(book.statuses.empty());
    EXPECT_EQ(gPendingDamage[1], 0);
    EXPECT_EQ(book.bShotSchedule, (std::vector<int16_t>{8, 16, 24, 32, 40}));
    EXPECT_EQ(book.cShotSchedule, (std::vector<int16_t>{10, 20, 30}));
    // Slot 2 at x 400: 400 - (32 + 32 + 20); the ground line less half the
    // height less the low-air lift.
    EXPECT_EQ(book.x, 316);
    EXPECT_EQ(book.y, 360 - 32 - 20);
    EXPECT_EQ(book.homeX, 316);
    EXPECT_EQ(book.homeY, 308);

    // From (500, 200) in 20 frames: 10 frames in, halfway.
    const int start = game_.Frame();
    float midX = 0, midY = 0;
    game_.AtFrame(start + 10, [&] {
        midX = book.x;
        midY = book.y;
    });
    gEnemies[3].pose = 2;
    SummonFlight flight;
    flight.slot = 1;
    flight.summoner = 3;
    flight.startX = 500;
    flight.startY = 200;
    flight.frames = 20;
    flight.holdFrames = 30;
    EXPECT_TRUE(FlySummonIn(flight));
    EXPECT_EQ(game_.Frame() - start, 50);
    EXPECT_NEAR(midX, 408, 1e-3);
    EXPECT_NEAR(midY, 254, 1e-3);
    EXPECT_EQ(book.x, 316);
    EXPECT_EQ(book.y, 308);
    EXPECT_EQ(gEnemies[3].pose, 0);
}

// `from`'s tree under `to`, each file a link to the original.
void LinkTree(const fs::path& from, const fs::path& to) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / fs::relative(entry.path(), from);
        if (entry.is_directory()) {
            fs::create_directories(target);
        } else {
            fs::create_symlink(entry.path(), target);
        }
    }
}

// The generated game without its enemy list.
std::string GameWithoutEnemyList() {
    static const std::string folder = [] {
        const fs::path copy = HeadlessGame::TempFolder("no-enemy-list");
        LinkTree(HeadlessGame::GeneratedGame(), copy);
        fs::remove(copy / "Data" / "EnemyList.txt");
        return copy.string();
    }();
    return folder;
}

class BossToolkitWithoutEnemyList : public BossToolkit {
protected:
    BossToolkitWithoutEnemyList() : BossToolkit(GameWithoutEnemyList()) {}
};

TEST_F(BossToolkitWithoutEnemyList, ASummonWithTheListMissingIsReportedAndSkipped) {
    ResetBattleState();
    PlaceEnemy(1, BOOK_KIND, 400, 300);
    gEnemies[0].alive = 0;
    gEnemies[0].defeatShown = 1;
    EXPECT_FALSE(SummonIntoSlot(0, BOOK_KIND));
    EXPECT_EQ(gEnemies[0].alive, 0);
}

}  // namespace
