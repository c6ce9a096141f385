// The enemies' volley set-ups: where the bullets start and how they fly,
// the fans that fill whatever count the driver flies, the rolled pauses and
// spreads, the per-bullet pictures (one each, released before the next
// volley), an enemy on the aim point, and a closed window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "battle/enemy_phase.h"
#include "battle_actions/enemy_scripts.h"
#include "battle_actions/enemy_volley_setups.h"
#include "field/field_view.h"
#include "harness/battle_fixture.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

// The expected speeds are written to six decimals, so their own rounding is at most 5e-7, well
// inside this tolerance.
constexpr double NEAR = 1e-5;
// No set-up of these tests takes longer (the longest hop and pose is 46).
constexpr int SET_UP_FRAME_CAP = 120;

// The set-ups are called directly, without the driver that normally prepares the volley. Run
// therefore does the driver's part, and the tests then read the result from the global volley,
// enemy slot and player state.
class VolleySetUps : public BattleTest {
protected:
    // If the base set-up fails, this returns before the player is touched.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        PlayerState& p = gPlayerState;
        // Position and home agree, so the aim point is (140, 314) whichever of the two is read.
        // The expected speeds below are worked out from it.
        p.x = p.homeX = 140;
        p.y = p.homeY = 314;
    }

    // The set-up of an enemy of `kind` at (x, y) in slot 0, with the arrays
    // sized for n bullets and the count at 1, as the driver calls it.  The
    // frames it took.
    int Run(EnemyScript setUp, int kind, int n, float x, float y, uint8_t charged = 0) {
        // The enemy is placed anew on each call because a set-up may move it: the rocks' set-up,
        // for one, leaves it 20 px higher.
        PlaceEnemy(0, kind, x, y);
        gEnemies[0].charged = charged;
        gActingEnemy = 0;
        // A fresh volley drops the bullets and the release count of the previous call, so nothing
        // a test reads can be left over from an earlier case.
        gEnemyVolley = EnemyVolley();
        // All six arrays get the same length and start at zero. A bullet that the set-up forgets
        // thus stays at x 0 with no speed, which later checks rely on to tell placed bullets from
        // unplaced ones.
        for (auto* a : {&gEnemyVolley.x, &gEnemyVolley.y, &gEnemyVolley.vx, &gEnemyVolley.vy, &gEnemyVolley.ax,
                        &gEnemyVolley.ay})
            a->assign(static_cast<size_t>(n), 0.0);
        // One bullet leaves first unless the set-up raises this; the fans raise it to 2.
        gEnemyVolley.released = 1;
        const int start = game_.Frame();
        setUp(0);
        const int frames = game_.Frame() - start;
        // This check must not be a fatal one, since those return without a value and the function
        // has to return the frame count.
        EXPECT_LE(frames, SET_UP_FRAME_CAP);
        return frames;
    }

    // The length of x stands for all six arrays. Comparing it with the requested count shows that
    // the set-up kept the size it was given.
    static size_t Size() { return gEnemyVolley.x.size(); }
};

// Positions are in pixels, speeds in pixels a frame, and ax and ay are what the speed gains.
// Members left out of a braced list are zero, so an empty list is a bullet at rest at the origin.
struct Flight {
    double x, y, vx, vy, ax, ay;
};

// Compares all six values of one bullet. The bounds check comes first because the reads after it
// index the arrays; when it fails, only this helper returns and the calling test goes on.
void ExpectBullet(size_t i, const Flight& f) {
    const EnemyVolley& v = gEnemyVolley;
    ASSERT_LT(i, v.x.size());
    EXPECT_NEAR(v.x[i], f.x, NEAR) << "bullet " << i;
    EXPECT_NEAR(v.y[i], f.y, NEAR) << "bullet " << i;
    EXPECT_NEAR(v.vx[i], f.vx, NEAR) << "bullet " << i;
    EXPECT_NEAR(v.vy[i], f.vy, NEAR) << "bullet " << i;
    EXPECT_NEAR(v.ax[i], f.ax, NEAR) << "bullet " << i;
    EXPECT_NEAR(v.ay[i], f.ay, NEAR) << "bullet " << i;
}

// The enemy of most rows stands at (380, 244) with the player at height
// 314: the aim from the centre is (-240, 70), 250 long, so aimed at s is
// s * (-0.96, 0.28).  The hopping fans start 120 px higher, kind 4 45 px
// lower and the rock throwers 80 px higher and 20 px right: their rows
// move the enemy or the player so that the aim is the same.
TEST_F(VolleySetUps, EveryBulletStartsWhereItsSetUpPlacesItAndFliesAsAimed) {
    // Each speed can be checked by hand from the aim: at 12 it is 12 * (-0.96, 0.28) = (-11.52,
    // 3.36). A lob's vx is the distance over its frames, -240 / 30 = -8. Heights grow downwards,
    // so a negative turn of this leftward aim flies lower: B17's first bullet has vy 3.03 against
    // 2.24 for the straight one.
    struct Case {
        const char* what;
        EnemyScript setUp;
        int kind, n;
        float ex, ey;
        // Only the kind 4 rows change this: their bullets start at 244 + 45 = 289, so the player
        // goes to 359 to keep the drop of 70.
        double playerY;
        // Zero can serve as the mark for no second check because bullet 0 is checked in every row.
        size_t second;  // 0: only bullet 0 is checked
        Flight first, other;
    } cases[] = {
        {"B0 from the centre", EnemyBShotVolleyKind0, 0, 2, 380, 244, 314, 1,
         {380, 244, -11.52, 3.36, 0, 0}, {380, 244, -11.52, 3.36, 0, 0}},
        {"C0", EnemyCShotVolleyKind0, 0, 1, 380, 244, 314, 0, {380, 244, -11.52, 3.36, 0, 0}, {}},
        {"B1 lobs to the aim column in 30 frames", EnemyBShotVolleyKind1, 1, 2, 380, 244, 314, 1,
         {380, 244, -8, 0, 0, 0.15}, {380, 244, -8, 0, 0, 0.15}},
        {"B3 from 37 px left, aimed from the centre", EnemyBShotVolleyKind3, 3, 1, 380, 244, 314, 0,
         {343, 244, -11.52, 3.36, 0, 0}, {}},
        {"C3", EnemyCShotVolleyKind3, 3, 1, 380, 244, 314, 0, {343, 244, -11.52, 3.36, 0, 0}, {}},
        {"B4 45 px below, aimed from there", EnemyBShotVolleyKind4, 4, 1, 380, 244, 359, 0,
         {380, 289, -11.52, 3.36, 0, 0}, {}},
        {"C4", EnemyCShotVolleyKind4, 4, 1, 380, 244, 359, 0, {380, 289, -11.52, 3.36, 0, 0}, {}},
        {"B6 at 24", EnemyBShotVolleyKind6, 6, 1, 380, 244, 314, 0, {365, 244, -23.04, 6.72, 0, 0}, {}},
        {"B7 at 4", EnemyBShotVolleyKind7, 7, 1, 380, 244, 314, 0, {370, 244, -3.84, 1.12, 0, 0}, {}},
        {"C7 of four: 6 and 10.5 px a frame", EnemyCShotVolleyKind7, 7, 4, 380, 244, 314, 3,
         {370, 244, -5.76, 1.68, 0, 0}, {370, 244, -10.08, 2.94, 0, 0}},
        {"B9", EnemyBShotVolleyKind9, 9, 1, 380, 244, 314, 0, {365, 244, -11.52, 3.36, 0, 0}, {}},
        {"C9 from 65 px left", EnemyCShotVolleyKind9, 9, 1, 380, 244, 314, 0, {315, 244, -11.52, 3.36, 0, 0}, {}},
        {"C19", EnemyCShotVolleyKind19, 19, 1, 380, 244, 314, 0, {380, 244, -11.52, 3.36, 0, 0}, {}},
        {"B17 after the hop, -6 and +6 degrees", EnemyBShotVolleyKind17, 17, 3, 380, 364, 314, 1,
         {380, 244, -7.403784, 3.030508, 0, 0}, {380, 244, -7.872072, 1.424950, 0, 0}},
        {"C17, -10 and +10 degrees", EnemyCShotVolleyKind17, 17, 3, 380, 364, 314, 1,
         {380, 244, -7.174352, 3.539587, 0, 0}, {380, 244, -7.952295, 0.872351, 0, 0}},
        {"C20, -4 and +4 degrees", EnemyCShotVolleyKind20, 20, 8, 380, 364, 314, 1,
         {380, 244, -7.505037, 2.770273, 0, 0}, {380, 244, -7.817546, 1.698814, 0, 0}},
        {"B25 opens up and to the left from -135 degrees", EnemyBShotVolleyKind25, 25, 2, 380, 244, 314, 1,
         {370, 244, -5.303301, -5.303301, 0, 0.15}, {370, 244, -4.820907, -5.745333, 0, 0.15}},
        {"B28 rises 20 and holds the rock up and right", EnemyBShotVolleyKind28, 28, 1, 360, 324, 314, 0,
         {380, 244, -23.04, 6.72, 0, 0}, {}},
        {"B45", EnemyBShotVolleyKind45, 45, 1, 380, 244, 314, 0, {350, 244, -11.52, 3.36, 0, 0}, {}},
        {"C46 at 5, -15 and +15 degrees", EnemyCShotVolleyKind46, 46, 3, 380, 244, 314, 1,
         {380, 244, -4.274097, 2.594628, 0, 0}, {380, 244, -4.998791, 0.109965, 0, 0}},
        {"B34", EnemyBShotVolleyKind34, 34, 2, 380, 244, 314, 0, {343, 244, -11.52, 3.36, 0, 0}, {}},
        {"B47 fans from -8 degrees by 2", EnemyBShotVolleyKind47, 47, 2, 380, 244, 314, 1,
         {365, 244, -7.293511, 3.287050, 0, 0}, {365, 244, -7.403784, 3.030508, 0, 0}},
        {"B49 at 15", EnemyBShotVolleyKind49, 49, 2, 380, 244, 314, 1,
         {370, 244, -14.4, 4.2, 0, 0}, {370, 244, -14.4, 4.2, 0, 0}},
        {"B60 lobs two, then books at 25 from 50 px left", EnemyBShotVolleyKind60, 60, 3, 380, 244, 314, 2,
         {380, 244, -8, 0, 0, 0.15}, {330, 244, -24, 7, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set on every pass, or the 359 of a kind 4 row would carry over into the rows after it.
        gPlayerState.y = c.playerY;
        Run(c.setUp, c.kind, c.n, c.ex, c.ey);
        // A wrong count ends the whole test here, before any bullet of the case is compared.
        ASSERT_EQ(Size(), static_cast<size_t>(c.n));
        ExpectBullet(0, c.first);
        if (c.second != 0) ExpectBullet(c.second, c.other);
    }
}

// The count may be smaller or larger than the fan's own number of turns. Bullet i takes the turn
// at i modulo that number: in a fan of three, bullet 3 has the turn of bullet 0, and in the fan of
// eight, bullet 8 does.
TEST_F(VolleySetUps, FansFillTheCountTheDriverFliesRepeatingTheirTurnsAndReleaseTwoAtOnce) {
    // From (380, 244) after the hop (C46 has none) aimed at 8 (C46: 5)
    // along (-0.96, 0.28), turned as the fan repeats.
    struct Case {
        const char* what;
        EnemyScript setUp;
        int kind, n;
        // The hopping fans stand at 364 and rise 120 px to 244; C46 does not hop and stands at 244
        // already. Every bullet therefore starts at the same point.
        float ey;
        size_t bullet;
        double vx, vy;
        // Two leave together once there are two bullets to leave. A fan of one must keep the 1 it
        // was given, since it has no second bullet.
        int released;
    } cases[] = {
        {"B17 of one: its first turn only", EnemyBShotVolleyKind17, 17, 1, 364, 0, -7.403784, 3.030508, 1},
        {"B17 of five: the fourth repeats -6", EnemyBShotVolleyKind17, 17, 5, 364, 3, -7.403784, 3.030508, 2},
        {"C17 of five (a C count): the fourth repeats -10", EnemyCShotVolleyKind17, 17, 5, 364, 3, -7.174352,
         3.539587, 2},
        {"C17 of five: the fifth repeats +10", EnemyCShotVolleyKind17, 17, 5, 364, 4, -7.952295, 0.872351, 2},
        {"C20 of eight: the sixth goes straight", EnemyCShotVolleyKind20, 20, 8, 364, 5, -7.68, 2.24, 2},
        {"C20 of ten: the ninth repeats -4", EnemyCShotVolleyKind20, 20, 10, 364, 8, -7.505037, 2.770273, 2},
        {"C20 of five stops inside the fan", EnemyCShotVolleyKind20, 20, 5, 364, 4, -7.817546, 1.698814, 2},
        {"C46 of four: the fourth repeats -15", EnemyCShotVolleyKind46, 46, 4, 244, 3, -4.274097, 2.594628, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Run(c.setUp, c.kind, c.n, 380, c.ey);
        ASSERT_EQ(Size(), static_cast<size_t>(c.n));
        ExpectBullet(c.bullet, {380, 244, c.vx, c.vy, 0, 0});
        EXPECT_EQ(gEnemyVolley.released, c.released);
    }
}

// Here the real driver sizes the arrays and flies the bullets, so the test covers how the C fan
// and its driver fit together.
TEST_F(VolleySetUps, KindSeventeensCFanOfFiveLeavesTwoAtOnceAndFliesEveryBullet) {
    PlaceEnemy(0, 17, 380, 364);
    EnemySlot& e = gEnemies[0];
    e.cShotHits = 5;
    e.cShotPower = 1;
    // Four entries serve five hits, as the first bullet needs no entry of its own.
    e.cShotSchedule = {20, 40, 60, 80};
    gActingEnemy = 0;
    // The hop is 15 frames; then the flight.
    const int base = game_.Frame() + 15;
    int releasedOnFirst = 0, placedOnFirst = 0;
    // The sample is taken during the flight because the driver goes on changing the volley until
    // it returns. The lambda holds references to the two locals, which outlive the driver call
    // below.
    game_.AtFrame(base + 1, [&] {
        releasedOnFirst = gEnemyVolley.released;
        // A placed bullet starts at 380 and moves about 8 px a frame, so it is still far right of
        // 300 one frame into the flight, while an unplaced one would be near 0.
        for (double x : gEnemyVolley.x) placedOnFirst += x > 300 ? 1 : 0;
    });
    EXPECT_EQ(RunEnemyCShot(), 0);
    // A bullet that never left or never ended would keep the driver running past this limit.
    EXPECT_LT(game_.Frame() - base, 300);
    EXPECT_EQ(releasedOnFirst, 2);
    EXPECT_EQ(placedOnFirst, 5);
}

TEST_F(VolleySetUps, RolledPausesLastTheirRangeAndTheRocksAreThrownOnlyAfterTheirs) {
    struct Case {
        const char* what;
        EnemyScript setUp;
        int kind;
        int shortest, longest;
        bool throws;
    } cases[] = {
        {"B28 holds its rocks 15 to 45 frames", EnemyBShotVolleyKind28, 28, 15, 45, true},
        {"B6 poses 10 to 30 frames", EnemyBShotVolleyKind6, 6, 10, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::set<int> lengths;
        // Fixed seeds make every run of the test roll the same pauses, and six of them give the
        // lengths room to differ.
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            SeedRandom(seed);
            std::vector<std::string> asked;
            // The observer writes into a vector local to this pass, so it has to be removed before
            // the pass ends.
            SetGamePathObserver([&](const std::string& path, bool) { asked.push_back(path); });
            const int frames = Run(c.setUp, c.kind, 2, 380, 244);
            SetGamePathObserver(nullptr);
            EXPECT_GE(frames, c.shortest);
            EXPECT_LE(frames, c.longest);
            lengths.insert(frames);
            if (c.throws) {
                // The motion's frame counter has to match the frames that passed, so the hold is
                // counted from its start to the throw.
                EXPECT_EQ(gEnemyMotion.frame, frames);
                // The enemy stood at 244 and has risen 20 px with the rocks.
                EXPECT_EQ(gEnemies[0].y, 224);
                // Comparing the whole list also shows that the sound is asked for exactly once and
                // that nothing else is loaded during the wait.
                EXPECT_EQ(asked, std::vector<std::string>{".\\SE\\Throw.wav"});
            }
        }
        // A fixed pause within the range would pass the checks above but give a single length for
        // all six seeds.
        EXPECT_GT(lengths.size(), 1u) << "the pause is rolled";
    }
}

// The turn of bullet i from the aim at (140, aimY) from (380, 244), in degrees.
double TurnFromAim(size_t i, double aimY) {
    // The aim is taken from the enemy's centre at x 380, even where the bullets start some pixels
    // to its left.
    const double aim = std::atan2(aimY - 244, 140.0 - 380);
    const double flown = std::atan2(gEnemyVolley.vy[i], gEnemyVolley.vx[i]);
    // Twice the arcsine of 1 is pi, so this turns radians into degrees.
    double degrees = (flown - aim) * 180 / (2 * std::asin(1.0));
    // Leftward directions lie near 180 degrees, where atan2 jumps to -180. With the aim at height
    // 254 it is about 177.6 degrees; a turn of +9 gives 186.6, which atan2 reports as -173.4. The
    // difference of -351 becomes 9 again here.
    if (degrees > 180) degrees -= 360;
    if (degrees < -180) degrees += 360;
    return degrees;
}

TEST_F(VolleySetUps, KindFortysSpreadIsAWholeNumberOfDegreesWithinNineAtWherePlayerIsAfterThePose) {
    std::set<long> turns;
    for (uint32_t seed : {3u, 11u}) {
        SeedRandom(seed);
        // The callback of the previous seed left the player at 254, so the height is put back
        // before the next pose.
        gPlayerState.y = 314;
        // The player rises during the 15 pose frames: the aim follows.
        game_.AtFrame(game_.Frame() + 5, [] { gPlayerState.y = 254; });
        Run(EnemyBShotVolleyKind40, 40, 8, 380, 244);
        ASSERT_EQ(Size(), 8u);
        for (size_t i = 0; i < Size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(gEnemyVolley.x[i], 370, NEAR);
            EXPECT_NEAR(gEnemyVolley.y[i], 244, NEAR);
            EXPECT_NEAR(std::hypot(gEnemyVolley.vx[i], gEnemyVolley.vy[i]), 8, NEAR);
            // Measured from height 254. Had the set-up aimed before the pose, at 314, every turn
            // would be off by about 13.87 degrees and fail the whole-number check.
            const double turn = TurnFromAim(i, 254);
            EXPECT_NEAR(turn, std::round(turn), 1e-6);
            EXPECT_LE(std::fabs(turn), 9 + 1e-6);
            turns.insert(std::lround(turn));
        }
    }
    // Two volleys that each rolled one turn for all their bullets could give at most two different
    // turns, so a third proves that the roll is made per bullet.
    EXPECT_GT(turns.size(), 2u) << "every bullet rolls its own turn";
}

TEST_F(VolleySetUps, RolledStartsAndAnglesStayWithinTheirRanges) {
    // From (380, 244); six bullets each, two seeds.
    for (uint32_t seed : {5u, 9u}) {
        SeedRandom(seed);
        SCOPED_TRACE(seed);
        Run(EnemyBShotVolleyKind36, 36, 6, 380, 244);
        for (size_t i = 0; i < Size(); ++i) {
            // 8 px below the centre, give or take 20, a whole pixel.
            EXPECT_EQ(gEnemyVolley.x[i], 390);
            // The bounds are 244 + 8 - 20 = 232 and 244 + 8 + 20 = 272.
            EXPECT_GE(gEnemyVolley.y[i], 232);
            EXPECT_LE(gEnemyVolley.y[i], 272);
            EXPECT_EQ(gEnemyVolley.y[i], std::round(gEnemyVolley.y[i]));
            // These fly straight left whatever the player's height; only their start is rolled.
            EXPECT_EQ(gEnemyVolley.vx[i], -24);
            EXPECT_EQ(gEnemyVolley.vy[i], 0);
        }
        Run(EnemyBShotVolleyKind35, 35, 6, 380, 244);
        for (size_t i = 0; i < Size(); ++i) {
            // 12 px a frame to the left, up to 12 whole degrees either way.
            EXPECT_EQ(gEnemyVolley.x[i], 370);
            // Negating vx makes straight left read as 0 degrees, so the small turns either way
            // need no wrapping at 180.
            const double degrees =
                std::atan2(gEnemyVolley.vy[i], -gEnemyVolley.vx[i]) * 180 / (2 * std::asin(1.0));
            EXPECT_NEAR(degrees, std::round(degrees), 1e-6);
            EXPECT_LE(std::fabs(degrees), 12 + 1e-6);
            EXPECT_NEAR(std::hypot(gEnemyVolley.vx[i], gEnemyVolley.vy[i]), 12, NEAR);
        }
        Run(EnemyBShotVolleyKind46, 46, 6, 380, 244);
        for (size_t i = 0; i < Size(); ++i) {
            // 8 px a frame, steeply up and to the left (-102 to -122
            // degrees), falling back under 0.12.
            EXPECT_EQ(gEnemyVolley.x[i], 356);
            // With heights growing downwards, -90 is straight up and -180 straight left. The whole
            // range is clear of the jump at 180, so the angle can be compared as it comes.
            const double degrees = std::atan2(gEnemyVolley.vy[i], gEnemyVolley.vx[i]) * 180 / (2 * std::asin(1.0));
            EXPECT_GE(degrees, -122 - 1e-6);
            EXPECT_LE(degrees, -102 + 1e-6);
            EXPECT_NEAR(std::hypot(gEnemyVolley.vx[i], gEnemyVolley.vy[i]), 8, NEAR);
            EXPECT_NEAR(gEnemyVolley.ay[i], 0.12, NEAR);
        }
    }
}

TEST_F(VolleySetUps, TheSpreadVolleysKeepTheirHorizontalSpeedAndShootLeftFromTheAimPoint) {
    // From (380, 244) the centre's aim is (-240, 70) over 250: vx -7.68 and
    // vy 8 (70 + r) / 250 with r within 25.  On the aim point itself
    // there is no direction: straight left at 8.
    struct Case {
        const char* what;
        EnemyScript setUp;
        int kind;
        float ex, ey;
        // The roll changes vy alone, which is why vx is one value and vy a range: 8 * (70 - 25) /
        // 250 = 1.44 up to 8 * (70 + 25) / 250 = 3.04. On the aim point the distance is 0 and
        // cannot be divided by, so both bounds are 0 and vx is the full -8.
        double x, y, vx, vyLow, vyHigh;
    } cases[] = {
        {"B10", EnemyBShotVolleyKind10, 10, 380, 244, 370, 244, -7.68, 1.44, 3.04},
        {"B12", EnemyBShotVolleyKind12, 12, 380, 244, 340, 254, -7.68, 1.44, 3.04},
        {"B10 on the aim point", EnemyBShotVolleyKind10, 10, 140, 314, 130, 314, -8, 0, 0},
        {"B12 on the aim point", EnemyBShotVolleyKind12, 12, 140, 314, 100, 324, -8, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Run(c.setUp, c.kind, 5, c.ex, c.ey);
        for (size_t i = 0; i < Size(); ++i) {
            // The start is shifted from the centre by the same amount in both rows of a kind, 10
            // px left for B10 and 40 left and 10 down for B12, so standing on the aim point
            // changes only the speed.
            EXPECT_EQ(gEnemyVolley.x[i], c.x);
            EXPECT_EQ(gEnemyVolley.y[i], c.y);
            EXPECT_NEAR(gEnemyVolley.vx[i], c.vx, NEAR);
            EXPECT_GE(gEnemyVolley.vy[i], c.vyLow - NEAR);
            EXPECT_LE(gEnemyVolley.vy[i], c.vyHigh + NEAR);
        }
    }
}

// True when `path` is `pattern` with its %d (if any) a number 1..highest.
bool PathMatches(const std::string& path, const char* pattern, int highest) {
    // A name without a number must match exactly and never goes through the formatter.
    if (highest == 0) return path == pattern;
    char expected[96];
    // The numbers are tried from 1, so neither 0 nor a number above the highest is accepted.
    for (int k = 1; k <= highest; ++k) {
        std::snprintf(expected, sizeof expected, pattern, k);
        if (path == expected) return true;
    }
    return false;
}

TEST_F(VolleySetUps, PictureVolleysLoadOnePictureABulletAndReleaseTheLastVolleysFirst) {
    // Three bullets each; the pictures asked for in order.
    struct Picture {
        const char* pattern;
        int highest;  // 0: the name as it stands
    };
    constexpr Picture LORRIM{".\\Graphic\\LorrimE-BBullet%d.png", 7};
    constexpr Picture TEALA{".\\Graphic\\Teala-BBullet%d.png", 3};
    struct Case {
        const char* what;
        EnemyScript setUp;
        int kind;
        // The list's length is also the number of pictures expected, which need not be the number
        // of bullets: B34 loads two for three.
        std::vector<Picture> pictures;
    } cases[] = {
        {"B10", EnemyBShotVolleyKind10, 10, {LORRIM, LORRIM, LORRIM}},
        {"B12", EnemyBShotVolleyKind12, 12, {LORRIM, LORRIM, LORRIM}},
        {"B34: two rings whatever the count", EnemyBShotVolleyKind34, 34,
         {{".\\Graphic\\RingBulletR.png", 0}, {".\\Graphic\\RingBulletB.png", 0}}},
        {"B35: yellow and green in turn", EnemyBShotVolleyKind35, 35,
         {{".\\Graphic\\RingBulletY.png", 0}, {".\\Graphic\\RingBulletG.png", 0}, {".\\Graphic\\RingBulletY.png", 0}}},
        {"B40", EnemyBShotVolleyKind40, 40,
         {{".\\Graphic\\PFairy-BBullet.png", 0}, {".\\Graphic\\PFairy-BBullet.png", 0},
          {".\\Graphic\\PFairy-BBullet.png", 0}}},
        {"B46", EnemyBShotVolleyKind46, 46, {TEALA, TEALA, TEALA}},
        {"B47", EnemyBShotVolleyKind47, 47,
         {{".\\Graphic\\Lupine-BBullet.png", 0}, {".\\Graphic\\Lupine-BBullet.png", 0},
          {".\\Graphic\\Lupine-BBullet.png", 0}}},
        {"B49: the leader, then the others", EnemyBShotVolleyKind49, 49,
         {{".\\Graphic\\ZFairy-BBullet.png", 0}, {".\\Graphic\\ZFairy-BBulletL.png", 0},
          {".\\Graphic\\ZFairy-BBulletL.png", 0}}},
        {"B60: two pixies, then books", EnemyBShotVolleyKind60, 60,
         {{".\\Graphic\\Pixi-BBullet.png", 0}, {".\\Graphic\\Pixi-BBullet.png", 0},
          {".\\Graphic\\Book-CBullet.png", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A reference, so after each volley it shows the kind's current list rather than a copy
        // made before the first.
        const FrameList& list = gView.enemyBBullets[c.kind];
        int handlesAfterFirst = 0;
        for (int volley = 1; volley <= 2; ++volley) {
            SCOPED_TRACE(volley);
            std::vector<std::string> asked;
            SetGamePathObserver([&](const std::string& path, bool) { asked.push_back(path); });
            // Both volleys of a case are the same kind and size, so the second should replace
            // exactly as many pictures as it loads.
            Run(c.setUp, c.kind, 3, 380, 244);
            SetGamePathObserver(nullptr);
            ASSERT_EQ(Size(), 3u);
            // The counts must agree before the loop below indexes the expected pictures with the
            // position in the asked list.
            ASSERT_EQ(asked.size(), c.pictures.size());
            for (size_t i = 0; i < asked.size(); ++i)
                EXPECT_TRUE(PathMatches(asked[i], c.pictures[i].pattern, c.pictures[i].highest)) << asked[i];
            // After the second volley this would be twice as long if the new pictures were
            // appended to the old ones.
            EXPECT_EQ(list.size(), c.pictures.size());
            // The baseline is taken after the first volley, when one set of pictures is loaded.
            // Clearing the list without releasing its pictures would pass the size check but raise
            // the count of live handles at the end.
            if (volley == 1) handlesAfterFirst = CountLiveHandles();
        }
        EXPECT_EQ(CountLiveHandles(), handlesAfterFirst) << "the first volley's pictures were released";
    }
    // The fairy's bullet is in the generated set: the check above counted
    // real pictures.
    EXPECT_GT(FirstPicture(gView.enemyBBullets[40]), 0);
}

// With two pictures for three bullets, the third has none of its own. Flying the volley through
// the driver shows that drawing copes with the shorter list.
TEST_F(VolleySetUps, ARingVolleyOfThreeFliesAndDrawsWithItsTwoPictures) {
    PlaceEnemy(0, 34, 380, 244);
    EnemySlot& e = gEnemies[0];
    e.bShotHits = 3;
    e.bShotPower = 1;
    // Two entries for three hits, again one fewer than the bullets.
    e.bShotSchedule = {2, 4};
    gActingEnemy = 0;
    const int start = game_.Frame();
    EXPECT_EQ(RunEnemyBShot(), 0);
    EXPECT_LT(game_.Frame() - start, 300);
    // The pictures outlast the flight, while the driver empties the bullet arrays before it
    // returns.
    EXPECT_EQ(gView.enemyBBullets[34].size(), 2u);
    EXPECT_TRUE(gEnemyVolley.x.empty());
}

TEST_F(VolleySetUps, AClosedWindowEndsThePosesAtOnceAndLeavesWholeBullets) {
    // The window closes during the first set-up's hop; every later set-up
    // draws no frame.  All of them still place every bullet, and the rocks
    // are not thrown.
    struct Case {
        const char* what;
        EnemyScript setUp;
        int kind;
        // Every case starts with a charge of 1, so 0 means that the set-up spent it and 1 that it
        // left it alone.
        uint8_t chargeLeft;
    } cases[] = {
        {"C19 (hop and pose) spends the charge", EnemyCShotVolleyKind19, 19, 0},
        {"B0 (hop and pose)", EnemyBShotVolleyKind0, 0, 1},
        {"B17 (the high hop)", EnemyBShotVolleyKind17, 17, 1},
        {"B28 (the rocks' wait)", EnemyBShotVolleyKind28, 28, 1},
        {"B40 (pose, then aim)", EnemyBShotVolleyKind40, 40, 1},
        {"B60 (the stepping pose)", EnemyBShotVolleyKind60, 60, 1},
    };
    // The close is set once for the whole table, so the order matters: only the first row may
    // still draw frames, and it must be one whose hop lasts longer than three.
    game_.CloseAtFrame(game_.Frame() + 3);
    std::vector<std::string> asked;
    SetGamePathObserver([&](const std::string& path, bool) { asked.push_back(path); });
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Four bullets are asked for, so the fans and B60 have to fill more than their first few
        // even with the window closed.
        const int frames = Run(c.setUp, c.kind, 4, 380, 244, 1);
        EXPECT_LE(frames, first ? 4 : 0);
        first = false;
        ASSERT_EQ(Size(), 4u);
        // Each speed starts at 0 and every set-up here shoots left, so a negative vx means that
        // the bullet was reached.
        for (size_t i = 0; i < Size(); ++i) EXPECT_LT(gEnemyVolley.vx[i], 0) << "bullet " << i << " is placed";
        EXPECT_EQ(gEnemies[0].charged, c.chargeLeft);
    }
    SetGamePathObserver(nullptr);
    // One list gathers the paths of all the cases, so a throw sound asked for by any of them is
    // caught here.
    for (const std::string& path : asked) EXPECT_EQ(path.find("Throw"), std::string::npos) << path;
}

}  // namespace
