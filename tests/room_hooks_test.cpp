// The room hooks: the underground prize, the dungeon's rewards, the
// flooded rooms' water and the burning of paper obstacles.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "exploration/exploration.h"
#include "field/field_frame.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/places.h"
#include "harness/field_fixture.h"
#include "harness/harness.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// Calls the room hooks directly on a blank stage and checks what they leave in the global world,
// view and player state. The fixture records the game files asked for, so that a sound or picture
// can be proved by its path, and measures how many frames a hook draws before it returns. The
// reward tests gather many drops and compare the sets of kinds and ids, while the water and
// burning tests set up a position and compare the state afterwards. Because the state is global,
// cases that share a test reset what they depend on before calling the hook.
class RoomHooks : public FieldTest {
protected:
    RoomHooks() : FieldTest(HeadlessGame::GeneratedGame()) {}
    void SetUp() override {
        // A fatal failure in the base set-up returns only from that function. The macro makes this
        // one return too, before it builds on a game that did not start.
        ASSERT_NO_FATAL_FAILURE(FieldTest::SetUp());
        gWorld.gravity = 1.5f;
        MakeBlankStage(2000, 800);
        SolidFloor(700);
        // The observer captures this fixture, so TearDown has to take it away before the fixture
        // and its path list are destroyed.
        SetGamePathObserver([this](const std::string& path, bool) { paths_.push_back(path); });
    }
    void TearDown() override {
        SetGamePathObserver(nullptr);
        // The view is global and outlives the test. The frames and fire picture that the burning
        // tests put there are dropped here, before the base tears the game down.
        gView.playerFrames[PLAYER_FRAMES_STANDING].clear();
        gView.firePicture = 0;
        FieldTest::TearDown();
    }

    bool Asked(const std::string& path) const { return std::find(paths_.begin(), paths_.end(), path) != paths_.end(); }

    // Runs `step` with a frame cap; returns the frames it drew.
    int FramesOf(const std::function<void()>& step) {
        // The cap is relative to the current frame, so several calls can follow one another in a
        // test. A step that never draws returns 0, and one that hangs is ended by the closing
        // window after 1000 frames and shows up as a wrong count.
        const int start = game_.Frame();
        game_.CloseAtFrame(start + 1000);
        step();
        return game_.Frame() - start;
    }

    // Both ends are included. The default exception of 0 leaves out nothing, because the ranges
    // used here start at 1.
    static void OwnBadges(int first, int last, int except = 0) {
        gPlayerState.badges.clear();
        for (int id = first; id <= last; ++id) {
            if (id == except) continue;
            BadgeRecord b;
            b.id = id;
            gPlayerState.badges.push_back(b);
        }
    }

    std::vector<std::string> paths_;   // game files asked for, in order
};

// ---------------------------------------------------------------------------
// The underground prize
// ---------------------------------------------------------------------------
TEST_F(RoomHooks, BeatingThePrizeRoomsMonsterBringsThePrizeDownUntilItIsTaken) {
    // Only the first row satisfies all the conditions at once. The others each change one of them:
    // the enemy's kind, the taken flag 48, the room, or the index of the beaten enemy, which is 3
    // in a list of one.
    struct Case {
        const char* name;
        Place place;
        int16_t kind;
        bool prizeTaken;
        int enemy;
        bool moved, sound;
    } cases[] = {
        {"the monster beaten", PLACE_PRIZE_BALL, 32, false, 0, true, true},
        {"another kind", PLACE_PRIZE_BALL, 31, false, 0, false, false},
        {"the prize already taken", PLACE_PRIZE_BALL, 32, true, 0, false, false},
        {"another underground room", {WORLD_UNDERGROUND, 7}, 32, false, 0, false, false},
        {"an enemy the room does not hold", PLACE_PRIZE_BALL, 32, false, 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gWorld.world = c.place.world;
        gWorld.area = c.place.area;
        gWorld.itemTakenFlags[48] = c.prizeTaken;
        gWorld.fieldEnemies.assign(1, FieldEnemy{});
        gWorld.fieldEnemies[0].kind = c.kind;
        gWorld.lyingItems.assign(2, LyingItem{});
        // Both items start from the same spot, so moving the wrong one, or both, is noticed.
        gWorld.lyingItems[0].x = gWorld.lyingItems[1].x = 900;
        gWorld.lyingItems[0].y = gWorld.lyingItems[1].y = 100;
        // Without this, the sound asked for in the first row would still be found in the later
        // rows, which expect silence.
        paths_.clear();
        EXPECT_EQ(FramesOf([&] { OnFieldEnemyDefeated(c.enemy); }), 0);
        EXPECT_EQ(gWorld.lyingItems[0].x, c.moved ? 143 : 900);
        EXPECT_EQ(gWorld.lyingItems[0].y, c.moved ? 690 : 100);
        EXPECT_EQ(gWorld.lyingItems[1].x, 900) << "only the first item is the prize";
        EXPECT_EQ(gWorld.lyingItems.size(), 2u) << "no reward outside the dungeon";
        EXPECT_EQ(Asked(".\\SE\\Solve.wav"), c.sound);
    }
    // A room whose prize is missing only sounds.
    gWorld.world = WORLD_UNDERGROUND;
    gWorld.area = AREA_PRIZE_BALL;
    gWorld.itemTakenFlags[48] = 0;
    gWorld.lyingItems.clear();
    // The prize is normally item 0, so this call checks that an empty list is not indexed.
    OnFieldEnemyDefeated(0);
    EXPECT_TRUE(gWorld.lyingItems.empty());
}

// ---------------------------------------------------------------------------
// The dungeon's rewards
// ---------------------------------------------------------------------------
struct Drops {
    std::set<int> kinds;
    std::set<int> ids[4];   // by kind
};

// `count` won battles on a dungeon floor; every reward is checked against
// what all rewards share and its picture file.
Drops DropRewards(int count, const std::vector<std::string>& paths) {
    // The path list passed in is the fixture's own, held by reference, and it grows while the hook
    // runs. Comparing its size before and after a battle tells whether that battle asked for a
    // file. Lying items are cleared once at the start, so after battle n, counted from 0, the list
    // must hold n + 1 rewards.
    Drops d;
    gWorld.world = WORLD_DUNGEON;
    gWorld.area = 37;
    gWorld.lyingItems.clear();
    for (int n = 0; n < count; ++n) {
        const size_t asked = paths.size();
        OnFieldEnemyDefeated(0);
        EXPECT_EQ(gWorld.lyingItems.size(), static_cast<size_t>(n + 1)) << "one reward a battle";
        // The expectation above does not stop the function, and taking the last element of an
        // empty list would be undefined.
        if (gWorld.lyingItems.empty()) break;
        const LyingItem& r = gWorld.lyingItems.back();
        EXPECT_EQ(r.x, 500);
        EXPECT_EQ(r.y, 250);
        EXPECT_EQ(r.vx, 0);
        EXPECT_EQ(r.vy, 0);
        EXPECT_EQ(r.flagIndex, 99);
        EXPECT_GT(r.picture, 0) << "kind " << int(r.kind) << " id " << r.id;
        if (r.kind == LYING_CARD) {
            EXPECT_GT(paths.size(), asked);
            // The size is tested again because the expectation only records a failure; the last
            // path may be read only if this battle added one. The id follows the prefix without
            // padding, so card 21 gives WS00021.png.
            if (paths.size() > asked) {
                EXPECT_EQ(paths.back(), ".\\Graphic\\WS000" + std::to_string(r.id) + ".png");
            }
        }
        d.kinds.insert(r.kind);
        // There are four id sets, for kinds 0 to 3. A higher kind is still recorded in the set of
        // kinds, where the exact comparison in the tests would reveal it.
        if (r.kind < 4) d.ids[r.kind].insert(r.id);
    }
    return d;
}

TEST_F(RoomHooks, DungeonFloorsDropAnItemABadgeThePlayerLacksOrACard) {
    // The seed fixes the sequence of drops. The exact sets below need 240 draws to show each item,
    // each lacking badge and both ends of the card range, so a change to the seed, the count or
    // the number of random draws per drop can make a set come out short.
    SeedRandom(20240611);
    OwnBadges(1, 30, 12);   // lacking 12 and 31 to 34
    const Drops d = DropRewards(240, paths_);
    EXPECT_EQ(d.kinds, (std::set<int>{LYING_BAG_ITEM, LYING_BADGE, LYING_CARD}));
    EXPECT_EQ(d.ids[LYING_BAG_ITEM], (std::set<int>{1, 2, 4, 5})) << "never item 3";
    EXPECT_EQ(d.ids[LYING_BADGE], (std::set<int>{12, 31, 32, 33, 34})) << "only badges not owned";
    ASSERT_FALSE(d.ids[LYING_CARD].empty());
    EXPECT_EQ(*d.ids[LYING_CARD].begin(), 1);
    EXPECT_EQ(*d.ids[LYING_CARD].rbegin(), 21);
}

TEST_F(RoomHooks, WithEveryBadgeOwnedTheBadgeDropBecomesAnItemOrACard) {
    SeedRandom(7);
    OwnBadges(1, 34);
    const Drops all = DropRewards(120, paths_);
    EXPECT_EQ(all.kinds, (std::set<int>{LYING_BAG_ITEM, LYING_CARD}));

    // One badge missing: every badge dropped is that one.
    OwnBadges(1, 34, 17);
    // The player's badges stay as set, because a reward only lies on the stage and is not picked
    // up. Badge 17 can therefore drop again and again, and the set still holds one id. The random
    // sequence simply continues from the 120 drops before.
    const Drops one = DropRewards(60, paths_);
    EXPECT_EQ(one.ids[LYING_BADGE], std::set<int>{17});
}

// ---------------------------------------------------------------------------
// The water
// ---------------------------------------------------------------------------
TEST_F(RoomHooks, TheRaisedWaterSinksThePlayerOnlyInsideItsPools) {
    // The rows sit one pixel either side of the limits, which are all exclusive. In the first room
    // the player sinks for x below 808 and y above 429. In the second the left pool takes x below
    // 965 and y above 430, and the right one x above 1732 and y above 502.
    struct Case {
        const char* name;
        Place place;
        bool water;
        double x, y;
        bool sinks;
    } cases[] = {
        {"first room, in", PLACE_FIRST_FLOODED, true, 807, 430, true},
        {"first room, on the edge", PLACE_FIRST_FLOODED, true, 808, 430, false},
        {"first room, on the surface", PLACE_FIRST_FLOODED, true, 100, 429, false},
        {"first room, water down", PLACE_FIRST_FLOODED, false, 100, 600, false},
        {"second room, left pool", PLACE_SECOND_FLOODED, true, 964, 431, true},
        {"second room, left pool's edge", PLACE_SECOND_FLOODED, true, 965, 431, false},
        {"second room, left pool's surface", PLACE_SECOND_FLOODED, true, 500, 430, false},
        {"second room, right pool", PLACE_SECOND_FLOODED, true, 1733, 503, true},
        {"second room, right pool's edge", PLACE_SECOND_FLOODED, true, 1732, 503, false},
        {"second room, right pool's surface", PLACE_SECOND_FLOODED, true, 1800, 502, false},
        {"second room, between the pools", PLACE_SECOND_FLOODED, true, 1300, 600, false},
        {"another underground room", {WORLD_UNDERGROUND, 6}, true, 100, 600, false},
        {"another world", {WORLD_BAMBOO, 5}, true, 100, 600, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gWorld.world = c.place.world;
        gWorld.area = c.place.area;
        gWorld.waterRaised = c.water;
        gWorld.respawnX = 250;
        gWorld.respawnY = 380;
        gPlayerState.x = c.x;
        gPlayerState.y = c.y;
        // The speeds are not zero, so the test can tell a player who was stopped and put back from
        // one who was left alone.
        gPlayerState.vx = 3;
        gPlayerState.vy = 5;
        const int frames = FramesOf([] { CheckWaterFall(); });
        EXPECT_EQ(frames, c.sinks ? 60 : 0);
        EXPECT_EQ(gPlayerState.x, c.sinks ? 250 : c.x);
        EXPECT_EQ(gPlayerState.y, c.sinks ? 380 : c.y);
        EXPECT_EQ(gPlayerState.vx, c.sinks ? 0 : 3);
        EXPECT_EQ(gPlayerState.vy, c.sinks ? 0 : 5);
    }
}

TEST_F(RoomHooks, TheSinkingPlayerGoesDownHalfAPixelAFrameAndAClosedWindowStillPutsHimBack) {
    gWorld.world = WORLD_UNDERGROUND;
    gWorld.area = 5;
    gWorld.waterRaised = 1;
    gWorld.respawnX = 250;
    gWorld.respawnY = 380;
    gPlayerState.x = 600;
    gPlayerState.y = 450;
    const int start = game_.Frame();
    double afterTen = 0;
    // Ten frames at half a pixel take y from 450 to 455. The callback writes to a local by
    // reference, which works because the sinking runs to its end inside this test.
    game_.AtFrame(start + 10, [&] { afterTen = gPlayerState.y; });
    // The window closes at 20 of the 60 frames a full sinking takes. The respawn position must
    // still be applied, or the player would be left in the water.
    game_.CloseAtFrame(start + 20);
    CheckWaterFall();
    EXPECT_EQ(afterTen, 455);
    EXPECT_EQ(game_.Frame() - start, 20);
    EXPECT_EQ(gPlayerState.x, 250);
    EXPECT_EQ(gPlayerState.y, 380);
}

// ---------------------------------------------------------------------------
// The burning
// ---------------------------------------------------------------------------
class BurnObstacles : public RoomHooks {
protected:
    // The pictures are made after the base set-up has started the game. They live in the view, not
    // the world, so they survive the rebuilding of the room between cases.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(RoomHooks::SetUp());
        gView.firePicture = FlatPicture(48, 48, 0xFF8000);
        gView.playerFrames[PLAYER_FRAMES_STANDING] = {CreateBlankImage(64, 90)};
        BuildRoom();
    }
    // The mansion's entrance with the torch lit: an item block, the paper
    // obstacle (object 1), a push switch and a lever, each stamped solid;
    // the player holds the flame on the obstacle.
    void BuildRoom() {
        // Replacing the whole world drops the flags, objects and grid of an earlier case, so the
        // blank stage and floor have to be made again after it.
        gWorld = GameWorld();
        MakeBlankStage(2000, 800);
        SolidFloor(700);
        gWorld.world = WORLD_BAMBOO;
        gWorld.area = AREA_MANSION_ENTRANCE;
        gWorld.torchLit = 1;
        Add(OBJECT_ITEM_BLOCK, 100, 300, 25, 25);
        Add(OBJECT_PAPER_OBSTACLE, 500, 400, 40, 50).pictures = {FlatPicture(160, 200, 0xECE6D2)};
        Add(OBJECT_PUSH_SWITCH, 800, 300, 25, 25).param = 2;
        Add(OBJECT_LEVER, 900, 300, 25, 25).flagIndex = 3;
        // The boxes are stamped once the objects are in the list. The obstacle covers about x 460
        // to 540 and y 350 to 450, clear of its neighbours and of the floor at 700.
        for (const StageObject& o : gWorld.stageObjects)
            FillSolid(static_cast<int>(o.x) - o.halfWidth, static_cast<int>(o.y) - o.halfHeight,
                      static_cast<int>(o.x) + o.halfWidth, static_cast<int>(o.y) + o.halfHeight);
        // The flame point, 35 px ahead and 20 px up, on the obstacle.
        gWorld.facing = FACING_RIGHT;
        // Facing right, the flame is at 465 + 35 = 500 and 420 - 20 = 400, the obstacle's centre.
        gPlayerState.x = 465;
        gPlayerState.y = 420;
    }
    // The reference points into the vector and holds only until the next object is added, so
    // callers use it within the same statement.
    static StageObject& Add(StageObjectType type, double x, double y, int halfWidth, int halfHeight) {
        StageObject o;
        o.type = type;
        o.x = x;
        o.y = y;
        o.halfWidth = halfWidth;
        o.halfHeight = halfHeight;
        gWorld.stageObjects.push_back(o);
        return gWorld.stageObjects.back();
    }
};

TEST_F(BurnObstacles, ABurntObstacleStaysInItsPlaceAsNothingAndTheOthersKeepTheirs) {
    struct Case {
        const char* name;
        int flag;
        bool door;
    } cases[] = {
        {"the mansion's door was behind it", 22, true},
        {"an ordinary obstacle", 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildRoom();
        // The flag alone decides the case: 22 brings the door, 7 does not. The obstacle stays at
        // index 1 in both.
        gWorld.stageObjects[1].flagIndex = c.flag;
        paths_.clear();

        EXPECT_EQ(FramesOf([] { BurnObstacle(1); }), 120) << "two seconds";
        EXPECT_TRUE(Asked(".\\SE\\Burn.wav"));
        EXPECT_EQ(gSoundBank.oneShot, 0) << "the sound is released with the burning";
        EXPECT_EQ(gWorld.objectFlags[c.flag], 1);

        const std::vector<StageObject>& o = gWorld.stageObjects;
        // This must be an assertion, as the door is read at index 4 below. The door is appended,
        // which leaves indices 0 to 3 pointing at the same objects as before.
        ASSERT_EQ(o.size(), c.door ? 5u : 4u);
        EXPECT_EQ(o[0].type, OBJECT_ITEM_BLOCK);
        EXPECT_EQ(o[0].x, 100);
        EXPECT_EQ(o[1].type, OBJECT_REMOVED);
        EXPECT_TRUE(o[1].pictures.empty());
        EXPECT_EQ(o[1].halfWidth, 0);
        EXPECT_EQ(o[2].type, OBJECT_PUSH_SWITCH);
        EXPECT_EQ(o[2].x, 800);
        EXPECT_EQ(o[2].param, 2);
        EXPECT_EQ(o[3].type, OBJECT_LEVER);
        EXPECT_EQ(o[3].flagIndex, 3);
        if (c.door) {
            EXPECT_EQ(o[4].type, OBJECT_DOOR);
            EXPECT_EQ(o[4].x, 700);
            EXPECT_EQ(o[4].y, 108);
            EXPECT_EQ(o[4].centreX, 700);
            EXPECT_EQ(o[4].centreY, 108);
            EXPECT_EQ(o[4].halfWidth, 53);
            EXPECT_EQ(o[4].halfHeight, 58);
            EXPECT_EQ(o[4].pictures.size(), 1u);
            EXPECT_TRUE(Asked(".\\Graphic\\Pausa-Door.png"));
        }
        EXPECT_EQ(gWorld.grid.At(500, 400), 0) << "the obstacle's cells are free";
        EXPECT_EQ(gWorld.grid.At(100, 300), 1) << "the other objects' cells stay";
        EXPECT_EQ(gWorld.grid.At(500, 700), 1) << "the floor stays";

        // Inert: the torch, still on the spot, finds nothing more to burn.
        EXPECT_EQ(FramesOf([] { BurnObstaclesWithTorch(); }), 0);
    }
}

TEST_F(BurnObstacles, AnIndexThatIsNoObstacleBurnsNothing) {
    // The stage has four objects, so -1, 4 and 200 are out of range, with 4 just past the end.
    // Indices 0 and 3 are an item block and a lever, which must not burn.
    for (int index : {-1, 0, 3, 4, 200}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(FramesOf([index] { BurnObstacle(index); }), 0);
        EXPECT_EQ(gWorld.stageObjects.size(), 4u);
        EXPECT_EQ(gWorld.stageObjects[1].type, OBJECT_PAPER_OBSTACLE);
    }
}

}  // namespace
