// Field enemies (sight, balloons, volleys, hops, random walking) and the
// hazards that hurt the player on contact.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "exploration/exploration.h"
#include "field/collision.h"
#include "field/field_enemies.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "harness/field_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

// A spawner that records when it fired and schedules two further volleys,
// as the real spawners do: shotTimer, shotFrames and shotIndex.
// The firing enemy as the spawner finds it.
struct SpawnCall {
    // Both are copied when the spawner is called, because the rest of the frame changes them. A
    // hopper's call sees vy -24, while the same enemy ends that frame at -22.5.
    double y, vy;
    int frameCounter, shotIndex, state;
    // Only the length of the list, taken before the spawner refills it, so 0 means that the new
    // attack step has emptied an older list.
    size_t shotFrames;
};
struct SpawnLog {
    std::vector<int> frames;   // field frame numbers of the calls
    std::vector<SpawnCall> calls;
    // Advanced by the fixture's FieldFrame() alone. Tests that call UpdateFieldEnemies() directly
    // leave it at 0.
    int frame = 0;
};
// Global because the spawner is a plain function that gets nothing but an enemy index. SetUp
// replaces it with an empty log before each test.
SpawnLog gSpawns;

void RecordingSpawner(int index) {
    FieldEnemy& e = gWorld.fieldEnemies[static_cast<size_t>(index)];
    gSpawns.frames.push_back(gSpawns.frame);
    // The copy must come before the writes below, or the log would show the spawner's own changes
    // instead of what the attack step handed over.
    gSpawns.calls.push_back({e.y, e.vy, e.frameCounter, e.shotIndex, e.state, e.shotFrames.size()});
    // The length of the attack step, counted from the frame of this call: a first volley in frame
    // 20 ends the step in frame 59.
    e.shotTimer = 40;
    // Only the first volley of a step, with shotIndex 0, schedules the others. The counter reads 1
    // in the frame of that volley, so 10 and 20 fall 9 and 19 frames later: 20 gives 29 and 39.
    if (e.shotIndex == 0) e.shotFrames = {10, 20};
    ++e.shotIndex;
}

// Puts the player 100 px to the left of the spot where AddEnemy places its enemies and at the same
// height, so an enemy with the default facing and sight box sees him in the first update.
class FieldEnemies : public FieldTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FieldTest::SetUp());
        gSpawns = SpawnLog();
        for (auto& s : saved_) s = nullptr;
        // The shot table is global and the tests write their own spawners into it. This copy lets
        // TearDown put the old entries back, so no later test fires the recorder.
        std::copy(std::begin(FIELD_ENEMY_SHOT_TABLE), std::end(FIELD_ENEMY_SHOT_TABLE), saved_);
        gWorld.gravity = 1.5f;
        MakeBlankStage(2000, 600);
        SolidFloor(400);
        gPlayerState.x = 400;
        gPlayerState.y = 380;
    }
    void TearDown() override {
        std::copy(std::begin(saved_), std::end(saved_), FIELD_ENEMY_SHOT_TABLE);
        // The hopper test fills the picture list of kind 17, and gView outlives the test, so the
        // list is emptied here.
        gView.enemyFrames[17 * ENEMY_LISTS_EACH].clear();
        FieldTest::TearDown();
    }

    // An enemy of `behaviour` at (500, 380) facing left, with a 200 x 50
    // sight box, flying unless told otherwise.
    static FieldEnemy& AddEnemy(int kind, int behaviour, Facing facing = FACING_LEFT) {
        // The returned reference points into the vector, and the next AddEnemy may move the
        // elements. Set an enemy up before adding another, and read it through gWorld afterwards.
        FieldEnemy e;
        e.x = 500;
        e.y = 380;
        e.kind = static_cast<int16_t>(kind);
        e.behaviour = static_cast<FieldEnemyBehaviour>(behaviour);
        e.facing = facing;
        e.sightHalfWidth = 200;
        e.sightHalfHeight = 50;
        e.ignoresLedges = 1;
        e.speed = 2;
        gWorld.fieldEnemies.push_back(e);
        // The update goes by this count as well as by the vector, so the two must be kept in step.
        // A stale count would leave the new enemy without any behaviour.
        gWorld.fieldEnemyCount = static_cast<uint8_t>(gWorld.fieldEnemies.size());
        return gWorld.fieldEnemies.back();
    }

    // The field frame's part for the enemies: behaviour, then the move.
    static void FieldFrame() {
        // Counted before the update, so the first frame is number 1 and the spawner logs the
        // number of the frame it runs in.
        ++gSpawns.frame;
        // The behaviour runs before the move, so a speed set in this frame already carries the
        // enemy in this frame.
        UpdateFieldEnemies();
        for (size_t i = 0; i < gWorld.fieldEnemies.size(); ++i) {
            FieldEnemy& e = gWorld.fieldEnemies[i];
            uint8_t airborne = 0;
            // A kind outside the slots borrows the pictures of kind 0. Without this, a kind such
            // as -3, which one test uses, would index in front of the picture lists.
            const int kind = e.kind >= 0 && e.kind < ENEMY_KIND_SLOTS ? e.kind : 0;
            const int picture = FirstPicture(gView.enemyFrames[kind * ENEMY_LISTS_EACH]);
            gCollider.MoveActorWithCollision(e.x, e.y, e.vx, e.vy, static_cast<int>(i), picture, airborne,
                                             COLLIDE_NORMAL, HANDLE_ENEMY);
        }
    }

    FieldEnemyShotSpawner saved_[FIELD_ENEMY_KIND_COUNT];
};

TEST_F(FieldEnemies, SightBoxReachesOnlyAheadOfTheEnemy) {
    // sightW and sightH are half sizes, measured from the enemy at (500, 380), and the limit
    // itself is outside. Player x 301 is 199 away and seen, 300 is 200 away and not seen; y 331 is
    // 49 away and seen, 330 is not.
    struct Case {
        const char* name;
        Facing facing;
        double px, py;
        int sightW, sightH;
        int waveTimer;
        bool seen;
    };
    constexpr Facing L = FACING_LEFT, R = FACING_RIGHT;
    const Case cases[] = {
        {"ahead, facing left", L, 400, 380, 200, 50, 0, true},
        {"behind, facing left", L, 600, 380, 200, 50, 0, false},
        {"ahead, facing right", R, 600, 380, 200, 50, 0, true},
        {"behind, facing right", R, 400, 380, 200, 50, 0, false},
        {"just inside the reach", L, 301, 380, 200, 50, 0, true},
        {"at the reach", L, 300, 380, 200, 50, 0, false},
        {"just inside the height", L, 400, 331, 200, 50, 0, true},
        {"at the height", L, 400, 330, 200, 50, 0, false},
        {"a 0 x 0 box (kind 32)", L, 499, 380, 0, 0, 0, false},
        {"during the wave", L, 400, 380, 200, 50, 30, false},
    };
    for (const Case& c : cases) {
        // Each case starts with a new enemy at index 0, since noticed and balloonTimer would
        // otherwise carry over from the case before.
        gWorld.fieldEnemies.clear();
        FieldEnemy& e = AddEnemy(0, 0, c.facing);
        e.sightHalfWidth = static_cast<int16_t>(c.sightW);
        e.sightHalfHeight = static_cast<int16_t>(c.sightH);
        gWorld.waveTimer = c.waveTimer;
        gPlayerState.x = c.px;
        gPlayerState.y = c.py;
        UpdateFieldEnemies();
        const FieldEnemy& after = gWorld.fieldEnemies[0];
        EXPECT_EQ(after.noticed, c.seen ? 1 : 0) << c.name;
        // The timer already stands at 2 after the frame of the sighting and goes up by one a
        // frame, so it reads 20 when frame 20 begins. The shooter and hopper tests rest on that.
        EXPECT_EQ(after.balloonTimer, c.seen ? 2 : 0) << c.name;
    }
}

TEST_F(FieldEnemies, EnemyForgetsThePlayerWithAQuestionBalloon) {
    FieldEnemy& e = AddEnemy(0, 0);
    UpdateFieldEnemies();
    ASSERT_EQ(gWorld.fieldEnemies[0].noticed, 1);
    // A chaser heads for the player.
    EXPECT_EQ(gWorld.fieldEnemies[0].vx, -2);
    // With the first update this makes 31 frames, well past the balloon's 20, so a balloon that
    // starts later in the test must be a new one.
    for (int i = 0; i < 30; ++i) UpdateFieldEnemies();
    EXPECT_EQ(e.balloonTimer, 0) << "the balloon lasts 20 frames";

    // The player stays where he is. The running wave alone blocks the sight, which makes the enemy
    // lose him.
    gWorld.waveTimer = 10;
    e.frameCounter = 17;
    UpdateFieldEnemies();
    EXPECT_EQ(e.noticed, 0);
    EXPECT_EQ(e.balloonTimer, 2) << "the question balloon starts";
}

TEST_F(FieldEnemies, ShooterFiresAfterTheBalloonAndAgainAfterEachAttackStep) {
    FIELD_ENEMY_SHOT_TABLE[1] = RecordingSpawner;
    AddEnemy(1, 1);
    std::vector<int> noticedFrames;
    // A hundred frames hold the first attack step (20 to 59) and all three volleys of the second,
    // whose balloon starts in frame 60 and is done 19 frames later, in frame 79.
    for (int f = 1; f <= 100; ++f) {
        FieldFrame();
        const FieldEnemy& e = gWorld.fieldEnemies[0];
        if (e.noticed) {
            EXPECT_EQ(e.vx, 0) << "frame " << f;
            EXPECT_EQ(e.state, 3) << "frame " << f;
        }
        // The step lasts 40 frames including the one with the first volley: 20 + 40 - 1 = 59. The
        // enemy has forgotten the player at the end of this frame and notices him again in frame
        // 60.
        if (f == 59) {
            EXPECT_EQ(e.noticed, 0) << "the 40-frame attack step ends and the enemy looks again";
        }
    }
    // Noticed in frame 1, the balloon reads 20 in frame 20: the first volley;
    // the scheduled ones at counter 10 and 20; a new cycle from frame 60.
    EXPECT_EQ(gSpawns.frames, (std::vector<int>{20, 29, 39, 79, 88, 98}));
}

TEST_F(FieldEnemies, HopperFiresAsItJumpsWhenTheBalloonIsDone) {
    FIELD_ENEMY_SHOT_TABLE[17] = RecordingSpawner;
    // A 64 x 64 hopper standing on the floor (its box bottom on row 400),
    // with the tall sight box of its kind and a volley list left over from
    // an earlier attack.
    gView.enemyFrames[17 * ENEMY_LISTS_EACH] = {CreateBlankImage(64, 64)};
    FieldEnemy& added = AddEnemy(17, 2);
    // With 0 here gravity acts on the enemy. A flier would keep its jump speed and never come
    // down.
    added.ignoresLedges = 0;
    // The centre of a 64 px picture standing on row 400: 400 - 32.
    added.y = 368;
    // The jump takes the enemy more than 150 px up. The usual half height of 50 would lose the
    // player, who stays at y 380, in the middle of the attack.
    added.sightHalfHeight = 400;
    added.shotTimer = 100;
    // Had the attack step kept this entry, the first call would log a list of length 1 instead of
    // 0.
    added.shotFrames = {5};

    // One slot more than there are frames, so that the index is the frame number. Slot 0 stays
    // unused.
    std::vector<int> state(101), frameCounter(101);
    std::vector<double> vy(101), y(101);
    for (int f = 1; f <= 100; ++f) {
        FieldFrame();
        const FieldEnemy& e = gWorld.fieldEnemies[0];
        state[f] = e.state;
        frameCounter[f] = e.frameCounter;
        vy[f] = e.vy;
        y[f] = e.y;
        // Checked inside the loop because shotIndex goes up again with the volley in frame 29. The
        // ASSERT stops the test before calls[0] is read from an empty log.
        if (f == 20) {
            ASSERT_EQ(gSpawns.frames, std::vector<int>{20}) << "the first volley, the frame the balloon reads 20";
            const SpawnCall& c = gSpawns.calls[0];
            EXPECT_EQ(c.vy, -24) << "the jump is set before the spawner runs";
            EXPECT_EQ(c.frameCounter, 1);
            EXPECT_EQ(c.shotIndex, 0);
            EXPECT_EQ(c.shotFrames, 0u) << "the old volley list is emptied";
            EXPECT_EQ(c.y, 368) << "fired from the ground";
            EXPECT_EQ(e.shotIndex, 1) << "as the spawner left it";
        }
    }
    for (int f = 1; f <= 19; ++f) {
        EXPECT_EQ(y[f], 368) << "no jump before the balloon is done, frame " << f;
        EXPECT_EQ(state[f], 1) << "standing, frame " << f;
        EXPECT_EQ(frameCounter[f], 0) << "frame " << f;
    }
    // Frame 20: -24, then one frame's gravity.
    EXPECT_EQ(vy[20], -22.5);
    EXPECT_EQ(frameCounter[20], 1);
    EXPECT_EQ(state[20], 3) << "|-24| is not under the gravity";
    EXPECT_EQ(frameCounter[21], 2);
    // Going up (frames 21..35) the speed is at least 1.5 in size; at the
    // top (frame 36) it is -24 + 16 x 1.5 = 0, under one frame's gravity.
    for (int f = 21; f <= 35; ++f) EXPECT_EQ(state[f], 3) << "rising, frame " << f;
    EXPECT_EQ(state[36], 1) << "speed 0 at the top of the jump";
    // The state goes by the speed before the frame's own gravity. Frame 36 begins at 0 and counts
    // as standing, then ends at 1.5; frame 37 begins at 1.5, which is no longer under the gravity.
    EXPECT_EQ(state[37], 3) << "falling again";
    // The upward speeds run from 22.5 down to 1.5 in steps of 1.5 and add up to 180 px, so the
    // bound of 150 leaves some room.
    EXPECT_LT(y[36], 368 - 150) << "the top is high in the air";
    EXPECT_EQ(y[60], 368) << "landed again";
    EXPECT_EQ(state[60], 1) << "standing again";
    // The first volley at the balloon (frames 20 and, after the 40-frame
    // step ends in frame 59 and the balloon restarts in frame 60, 79), the
    // scheduled ones at counter 10 and 20; nothing at the top of a jump.
    EXPECT_EQ(gSpawns.frames, (std::vector<int>{20, 29, 39, 79, 88, 98}));
    ASSERT_EQ(gSpawns.calls.size(), 6u);
    // Calls 0 to 2 belong to the first attack step, so index 3 is the opening volley of the second
    // one, in frame 79.
    EXPECT_EQ(gSpawns.calls[3].vy, -24) << "the second attack step jumps again";
    EXPECT_EQ(gSpawns.calls[3].frameCounter, 1);
    EXPECT_EQ(gSpawns.calls[3].shotIndex, 0);
    EXPECT_EQ(gSpawns.calls[3].y, 368);
}

TEST_F(FieldEnemies, SpawnerIsCalledOnlyForAKindThatHasOne) {
    struct Case {
        const char* name;
        int kind;
        int behaviour;
        bool fires;
    };
    const Case cases[] = {
        {"shooter kind with a spawner", 1, 1, true},
        {"hopper kind with a spawner", 1, 2, true},
        {"shooter behaviour inherited by a kind without one", 4, 1, false},
        {"hopper behaviour inherited by a kind without one", 4, 2, false},
        {"a kind past the table", 70, 1, false},
        {"a negative kind", -3, 1, false},
        {"a chaser never fires", 1, 0, false},
    };
    for (const Case& c : cases) {
        gSpawns = SpawnLog();
        gWorld.fieldEnemies.clear();
        FIELD_ENEMY_SHOT_TABLE[1] = RecordingSpawner;
        // Set to null explicitly, so the two inherited cases don't depend on what the table holds
        // for kind 4.
        FIELD_ENEMY_SHOT_TABLE[4] = nullptr;
        FieldEnemy& e = AddEnemy(c.kind, c.behaviour);
        e.ignoresLedges = c.behaviour == 2 ? 0 : 1;  // a hopper needs ground to hop from
        e.shotTimer = 100;
        // The first volley is due in frame 20, so 40 frames are enough to tell an enemy that fires
        // from one that doesn't.
        for (int f = 0; f < 40; ++f) FieldFrame();
        EXPECT_EQ(!gSpawns.frames.empty(), c.fires) << c.name;
    }
}

TEST_F(FieldEnemies, OnlyTheCountedActiveEnemiesAct) {
    AddEnemy(0, 0);
    AddEnemy(0, 0).state = 0;  // beaten
    AddEnemy(0, 0);
    struct Case {
        int count;
        std::vector<uint8_t> noticed;
    };
    const Case cases[] = {
        {3, {1, 0, 1}},
        {1, {1, 0, 0}},
        {200, {0, 0, 0}},   // 128 and more read as a negative count: none
        {9, {1, 0, 1}},     // never past the vector
    };
    for (const Case& c : cases) {
        // The same three enemies serve each case, so the result of the last one is wiped first. A
        // count of 200 reads as -56 in a signed byte and must leave all three at 0.
        for (FieldEnemy& e : gWorld.fieldEnemies) e.noticed = 0;
        gWorld.fieldEnemyCount = static_cast<uint8_t>(c.count);
        UpdateFieldEnemies();
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(gWorld.fieldEnemies[i].noticed, c.noticed[i]) << "count " << c.count << ", enemy " << i;
    }
}

TEST_F(FieldEnemies, RandomWalkStepsStopStartAndTurn) {
    gPlayerState.x = 1500;  // out of sight
    // A fixed seed makes the random draws the same in each run, while the 20 rounds below still
    // try many of them.
    SeedRandom(7);
    struct Case {
        const char* name;
        double speed, vx;
        Facing facing;
    };
    const Case cases[] = {
        {"moving stops", 2.5, 2.5, FACING_RIGHT},
        {"stopped starts near its speed", 2.7, 0, FACING_RIGHT},
        {"a negative speed walks at that speed", -3, 0, FACING_LEFT},
        {"speed 0 turns on every step", 0, 0, FACING_LEFT},
    };
    for (const Case& c : cases) {
        for (int round = 0; round < 20; ++round) {
            gWorld.fieldEnemies.clear();
            FieldEnemy& e = AddEnemy(0, 0, c.facing);
            e.speed = c.speed;
            e.vx = c.vx;
            // The counter has reached the timer, so a walking step is due in this very update. It
            // draws a new length between 10 and 60 and restarts the counter, which reads 1
            // afterwards.
            e.frameCounter = 10;
            e.shotTimer = 10;
            UpdateFieldEnemies();
            EXPECT_GE(e.shotTimer, 10) << c.name;
            EXPECT_LE(e.shotTimer, 60) << c.name;
            EXPECT_EQ(e.frameCounter, 1) << c.name;
            // A moving enemy only stops: its speed goes into savedVx and its facing stays. The
            // checks below are for enemies that start from rest.
            if (c.vx != 0) {
                EXPECT_EQ(e.vx, 0) << c.name;
                EXPECT_EQ(e.savedVx, c.vx) << c.name;
                EXPECT_EQ(e.facing, c.facing) << c.name;
                continue;
            }
            const double offset = c.speed - e.vx;
            EXPECT_NEAR(offset, std::round(offset), 1e-9) << c.name;
            EXPECT_GE(offset, 0) << c.name;
            // The start speed is the set speed less a whole number from 0 to twice its whole part.
            // Speed 2.7 allows 0 to 4, so vx lies between 2.7 and -1.3. A negative speed allows
            // only 0, so -3 stays -3.
            EXPECT_LE(offset, 2 * std::max(0.0, std::trunc(c.speed)) + 1e-9) << c.name;
            // A speed against the facing makes the enemy turn. Facing right with speed 2.7,
            // offsets 3 and 4 give -0.3 and -1.3 and turn it, while 0 to 2 don't.
            const bool backwards = (c.facing == FACING_RIGHT ? 1 : -1) * e.vx < 0;
            const bool turns = backwards || c.speed == 0;
            const Facing turned = c.facing == FACING_RIGHT ? FACING_LEFT : FACING_RIGHT;
            EXPECT_EQ(e.facing, turns ? turned : c.facing) << c.name << " vx " << e.vx;
            EXPECT_EQ(e.turnTimer, turns ? 1 : 0) << c.name;
        }
    }
}

TEST_F(FieldEnemies, WalkersFallButFliersDoNot) {
    FieldEnemy& walker = AddEnemy(0, 0);
    walker.ignoresLedges = 0;
    // One frame's gravity of 1.5 would make this 20.5, just over the cap of 20.
    walker.vy = 19;
    FieldEnemy& flier = AddEnemy(0, 0);
    flier.vy = 0;
    UpdateFieldEnemies();
    EXPECT_EQ(gWorld.fieldEnemies[0].vy, 20) << "capped at 20";
    EXPECT_EQ(gWorld.fieldEnemies[1].vy, 0);
}

// ---------------------------------------------------------------------------

class Hazards : public FieldTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FieldTest::SetUp());
        // gView outlives the single test, so a hurt display from an earlier one is cleared here
        // and again in TearDown.
        gView.hurtTimer = 0;
        gView.hurtAmount = 0;
        SetStageSize(1000, 600);
        gPlayerState.x = 300;
        gPlayerState.y = 300;
        gPlayerState.hp = 10;
        gPlayerState.maxHp = 10;
        shot_ = CreateBlankImage(32, 32);
        ASSERT_GT(shot_, 0);
    }
    void TearDown() override {
        gView.hurtTimer = 0;
        gView.hurtAmount = 0;
        FieldTest::TearDown();
    }

    // A shot with the 32 x 32 picture, which reaches 34 px sideways and 39 px up and down. vy, ax
    // and ay keep the defaults of Hazard unless the test sets them.
    Hazard Shot(float x, float y, float vx, int16_t damage = 1) const {
        Hazard h;
        h.x = x;
        h.y = y;
        h.vx = vx;
        h.picture = shot_;
        h.damage = damage;
        return h;
    }

    int shot_ = 0;
};

TEST_F(Hazards, HitBoxComesFromThePictureSize) {
    // The reach sideways is w + 10 - w / 4 and up and down h + 15 - h / 4, with the quarter in
    // whole numbers. A distance equal to the reach no longer touches.
    struct Case {
        int w, h;
        double dx, dy;
        bool touches;
    };
    const Case cases[] = {
        {32, 32, 33, 0, true},   // reach 32 + 10 - 8 = 34
        {32, 32, 34, 0, false},
        {32, 32, -33, 38, true}, // height reach 32 + 15 - 8 = 39
        {32, 32, 0, 39, false},
        {7, 7, 15.5, 0, true},   // 7 + 10 - 1: integer quarter
        {7, 7, 16, 0, false},
        {0, 0, 9, 14, true},     // no picture: 10 by 15
        {0, 0, 10, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HazardTouchesPoint(static_cast<float>(300 + c.dx), static_cast<float>(300 + c.dy), c.w, c.h, 300,
                                     300),
                  c.touches)
            << c.w << "x" << c.h << " at " << c.dx << "," << c.dy;
}

TEST_F(Hazards, EveryTouchingHazardHurtsInTheSameFrame) {
    // These and the speeds below start at values other than 0, so the checks after the hit prove
    // that it clears them.
    gWorld.pushedBlock = 2;
    gWorld.pushCounter = 12;
    gPlayerState.vx = 3;
    gPlayerState.vy = -4;
    // Two touching shots side by side, then one far away: removing the
    // first must not skip the second.
    gWorld.hazards = {Shot(300, 300, -2, 2), Shot(310, 300, 3, 3), Shot(700, 300, 1)};
    UpdateFieldHazards();
    EXPECT_EQ(gPlayerState.hp, 5);
    ASSERT_EQ(gWorld.hazards.size(), 1u);
    EXPECT_EQ(gWorld.hazards[0].x, 701) << "the far shot moves on";
    EXPECT_EQ(gView.hurtTimer, 1);
    // The amount of the last hit, not the sum: the shots took 2 and 3, which makes 5 hp, and 3 is
    // shown.
    EXPECT_EQ(gView.hurtAmount, 3);
    EXPECT_EQ(gWorld.facing, 1) << "faces the last shot, which came from the left";
    EXPECT_EQ(gPlayerState.vx, 0);
    EXPECT_EQ(gPlayerState.vy, 0);
    EXPECT_EQ(gWorld.pushedBlock, 0);
    EXPECT_EQ(gWorld.pushCounter, 0);

    gWorld.hazards = {Shot(300, 300, 0, 9)};
    UpdateFieldHazards();
    EXPECT_EQ(gPlayerState.hp, 0) << "never below 0";
    EXPECT_EQ(gWorld.facing, 1) << "a shot without horizontal speed leaves the facing";
}

TEST_F(Hazards, NoContactWhileBlinkingOrHiddenByTheWave) {
    struct Case {
        const char* name;
        int invincible;
        int abilityState;
        int partner;
        int hp;
    };
    const Case cases[] = {
        {"plain", 0, 0, PARTNER_PILKA, 9},
        {"blinking", 1, 0, PARTNER_OMRA, 10},
        {"the wave of partner 2", 0, 1, PARTNER_PILKA, 10},
        {"another partner's ability", 0, 1, PARTNER_LORRIM, 9},
    };
    for (const Case& c : cases) {
        gPlayerState.hp = 10;
        gWorld.invincibleTimer = c.invincible;
        gWorld.partnerAbilityState = static_cast<uint8_t>(c.abilityState);
        gPlayerState.currentPartner = c.partner;
        gWorld.hazards = {Shot(300, 300, -1)};
        UpdateFieldHazards();
        EXPECT_EQ(gPlayerState.hp, c.hp) << c.name;
        // A shot is used up only when it hurts. Where hp stays at 10 it must still be there, ready
        // to hit once the protection ends.
        EXPECT_EQ(gWorld.hazards.size(), c.hp == 10 ? 1u : 0u) << c.name;
    }
}

TEST_F(Hazards, OffStageHazardsVanishAndTheRestMove) {
    struct Case {
        const char* name;
        float x, y;
        bool stays;
        float xAfter, yAfter;
    };
    const Case cases[] = {
        {"inside", 100, 100, true, 102, 99},
        {"exactly on the left edge: kept, not moved", 0, 100, true, 0, 100},
        {"exactly on the top edge: kept, not moved", 100, 0, true, 100, 0},
        {"left of the stage", -0.5f, 100, false, 0, 0},
        {"above the stage", 100, -0.5f, false, 0, 0},
        {"on the right edge", 1000, 100, true, 1002, 99},
        {"right of the stage", 1000.5f, 100, false, 0, 0},
        {"below the stage", 100, 600.5f, false, 0, 0},
    };
    gPlayerState.x = 5000;  // nothing touches
    for (const Case& c : cases) {
        Hazard h = Shot(c.x, c.y, 2);
        h.vy = -1;
        // The position moves by the old speed and the acceleration is added afterwards: x goes
        // from 100 to 102 while vx goes from 2 to 2.5. These values are exact in a float, so
        // EXPECT_EQ can compare them.
        h.ax = 0.5f;
        h.ay = 0.25f;
        gWorld.hazards = {h};
        UpdateFieldHazards();
        ASSERT_EQ(gWorld.hazards.size(), c.stays ? 1u : 0u) << c.name;
        if (!c.stays) continue;
        const Hazard& a = gWorld.hazards[0];
        EXPECT_EQ(a.x, c.xAfter) << c.name;
        EXPECT_EQ(a.y, c.yAfter) << c.name;
        // A hazard on the left or top edge skips the whole step, so its speed must not have picked
        // up the acceleration either.
        const bool moved = c.xAfter != c.x || c.yAfter != c.y;
        EXPECT_EQ(a.vx, moved ? 2.5f : 2.0f) << c.name;
        EXPECT_EQ(a.vy, moved ? -0.75f : -1.0f) << c.name;
    }
}

}  // namespace
