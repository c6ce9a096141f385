// Stage objects: lifts, timer switches and bounces each frame, blocks struck
// from below (bump, heal, item blocks) and blocks broken into debris.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "field/field_view.h"
#include "field/game_world.h"
#include "field/stage_objects.h"
#include "harness/field_fixture.h"
#include "harness/harness.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

// Gives each test a blank 1000 x 600 stage with known gravity and player size, and records the
// picture files the code asks for. The tests add objects to gWorld and call the object functions
// directly.
class StageObjects : public FieldTest {
protected:
    void SetUp() override {
        // Leaves SetUp at once if the base fixture failed, so the lines below do not run on a
        // world that was not set up.
        ASSERT_NO_FATAL_FAILURE(FieldTest::SetUp());
        gWorld.gravity = 1.5f;
        MakeBlankStage(1000, 600);
        // The tests place the player by this picture: y is his middle, so standing on a floor at
        // 400 means y 400 - 45 = 355.
        gView.playerFrames[PLAYER_FRAMES_STANDING] = {CreateBlankImage(64, 90)};  // half height 45
        gView.particlePicture = 0;
        // The observer captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        SetGamePathObserver([this](const std::string& path, bool) {
            const std::string prefix = ".\\Graphic\\";
            // rfind from position 0 tests for a leading prefix. Paths outside the folder are
            // ignored, and the rest is kept without it: .\Graphic\BlockNP.png is stored as
            // BlockNP.png.
            if (path.rfind(prefix, 0) == 0) pictures_.push_back(path.substr(prefix.size()));
        });
    }
    void TearDown() override {
        // Taken out first, so nothing the rest of the teardown does can reach pictures_.
        SetGamePathObserver(nullptr);
        gView.playerFrames[PLAYER_FRAMES_STANDING].clear();
        gView.particlePicture = 0;
        FieldTest::TearDown();
    }

    // Appends an object and returns a reference into gWorld.stageObjects. Set its fields at once:
    // another AddObject may move the list's storage and leave the reference dangling.
    static StageObject& AddObject(int type, double x, double y, int halfWidth = 25, int halfHeight = 25) {
        StageObject o;
        o.type = static_cast<StageObjectType>(type);
        o.x = x;
        o.y = y;
        // The centre is whole pixels, so a fraction in x or y is cut off here while the position
        // keeps it.
        o.centreX = static_cast<int>(x);
        o.centreY = static_cast<int>(y);
        o.halfWidth = halfWidth;
        o.halfHeight = halfHeight;
        o.pictures = {0};
        gWorld.stageObjects.push_back(o);
        return gWorld.stageObjects.back();
    }

    std::vector<std::string> pictures_;  // picture files asked for, in order
};

// The two axes turn back independently. x covers valueA = 100 at 2 px a frame and needs 50 frames
// each way; y covers valueB = 10 at 1 px a frame and needs 10.
TEST_F(StageObjects, LineLiftShuttlesBetweenItsStartAndTheFarEnd) {
    StageObject& lift = AddObject(4, 500, 300, 35, 20);
    lift.param = 0;
    lift.radius = 2;         // x speed
    lift.angularSpeed = 1;   // y speed
    lift.valueA = 100;
    lift.valueB = 10;
    // At frame 50 x has just reached 600, while y is on its third way out: 50 frames are two full
    // trips of 20 and 10 more, so 310. At frame 101 both have left the start again, giving 502 and
    // 301.
    const std::map<int, std::pair<double, double>> expected = {
        {10, {520, 310}}, {20, {540, 300}}, {50, {600, 310}}, {60, {580, 300}},
        {100, {500, 300}}, {101, {502, 301}}, {150, {600, 310}}, {200, {500, 300}},
    };
    for (int frame = 1; frame <= 200; ++frame) {
        UpdateObjectTimers();
        const auto it = expected.find(frame);
        // Frames without an entry are still updated, as the lift's position builds up from call to
        // call.
        if (it == expected.end()) continue;
        EXPECT_NEAR(gWorld.stageObjects[0].x, it->second.first, 1e-9) << "frame " << frame;
        EXPECT_NEAR(gWorld.stageObjects[0].y, it->second.second, 1e-9) << "frame " << frame;
    }
}

// The middle of the circle is the start plus the radius in y, (500, 350). At 90 degrees a call,
// the expected points are x = 500 + 50 cos a and y = 350 + 50 sin a for a = 90, 180, 270 and 360,
// so the first call already takes the lift to the lowest point.
TEST_F(StageObjects, CircleLiftTurnsAroundThePointBelowItsStart) {
    StageObject& lift = AddObject(4, 500, 300, 35, 20);
    lift.param = 1;
    lift.radius = 50;
    lift.angularSpeed = 90;
    const double pts[][2] = {{500, 400}, {450, 350}, {500, 300}, {550, 350}};
    for (const auto& p : pts) {
        UpdateObjectTimers();
        EXPECT_NEAR(gWorld.stageObjects[0].x, p[0], 1e-9);
        EXPECT_NEAR(gWorld.stageObjects[0].y, p[1], 1e-9);
    }
}

// Four objects go through the same calls. The struck one bounces, the push block keeps both its
// timer and its place, the idle switch stays at 0, and the running switch counts on.
TEST_F(StageObjects, StruckObjectsBounceTenFramesButPushBlocksAndIdleTimersStay) {
    AddObject(1, 100, 200).bumpTimer = 1;
    AddObject(27, 300, 200, 50, 50).bumpTimer = 1;  // push block: never touched here
    AddObject(33, 500, 200).timer = 0;              // idle timer switch
    StageObject& running = AddObject(33, 600, 200);
    running.timer = 1;
    running.param = 5;
    // Five frames up at 4 px, from 200 to 180, and five down again. The two extra calls at the end
    // show that the object rests once its timer is back at 0.
    const double heights[] = {196, 192, 188, 184, 180, 184, 188, 192, 196, 200, 200, 200};
    for (double h : heights) {
        UpdateObjectTimers();
        EXPECT_EQ(gWorld.stageObjects[0].y, h);
    }
    EXPECT_EQ(gWorld.stageObjects[0].bumpTimer, 0);
    EXPECT_EQ(gWorld.stageObjects[1].bumpTimer, 1);
    EXPECT_EQ(gWorld.stageObjects[1].y, 200);
    EXPECT_EQ(gWorld.stageObjects[2].timer, 0);
    // Started at 1 and raised by one in each of the 12 calls.
    EXPECT_EQ(gWorld.stageObjects[3].timer, 13);
}

TEST_F(StageObjects, BumpedBlockIsBackInPlaceAsSoonAsThePlayerLands) {
    SolidFloor(400);
    AddObject(21, 300, 250);
    // The player's box bottom 11 px over the floor, rising a little.
    gPlayerState.x = 300;
    // The box bottom is at 344 + 45 = 389, so he lands after a short hop and well before the ten
    // frames of a bounce are over.
    gPlayerState.y = 400 - 45 - 11;
    gPlayerState.vy = -1.5;
    gWorld.airborne = 1;
    std::vector<double> blockYs;
    // BumpObject runs its own frames and returns when it is finished, so the samples have to be
    // booked before the call.
    for (int f = 1; f <= 10; ++f) game_.AtFrame(f, [&] { blockYs.push_back(gWorld.stageObjects[0].y); });
    const int before = game_.Frame();
    BumpObject(0);
    const int frames = game_.Frame() - before;
    EXPECT_LT(frames, 10) << "lands long before the bounce is over";
    ASSERT_GE(blockYs.size(), 3u);
    EXPECT_EQ(blockYs[0], 246);
    EXPECT_EQ(blockYs[2], 238) << "raised 4 px a frame";
    // In the third frame the block was at 250 - 3 * 4 = 238. Landing ends the loop early, so the
    // block is set back to its place instead of sinking 4 px a frame.
    EXPECT_EQ(gWorld.stageObjects[0].y, 250) << "back at once, mid-bounce";
    EXPECT_EQ(gWorld.airborne, 0);
    EXPECT_EQ(gPlayerState.y, 355) << "box bottom on the floor row";
}

// The stage has no floor, so landing cannot end the loop. Falling far enough below the stage must
// end it, and the player goes to the respawn point with his speed cleared.
TEST_F(StageObjects, BumpOverAPitPutsThePlayerBackOnceHeFallsBelowTheStage) {
    AddObject(21, 300, 250);
    gPlayerState.x = 300;
    gPlayerState.y = 300;
    gWorld.respawnX = 120;
    gWorld.respawnY = 340;
    gWorld.airborne = 1;
    game_.CloseAtFrame(game_.Frame() + 2000);  // a loop that never ends fails here instead of hanging
    const int start = game_.Frame();
    BumpObject(0);
    // The first frame the player still touches the block and is not moved;
    // then from y 300, at 1.5 px a frame more each frame and at most 32, he
    // passes the line at 600 + 300 in the 30th frame, which is not drawn.
    EXPECT_EQ(game_.Frame() - start, 29);
    EXPECT_EQ(gPlayerState.x, 120);
    EXPECT_EQ(gPlayerState.y, 340);
    EXPECT_EQ(gPlayerState.vy, 0);
    EXPECT_EQ(PumpWindowMessages(), 0) << "ended by itself, not by the window";
    EXPECT_EQ(gWorld.stageObjects[0].y, 250);
}

TEST_F(StageObjects, HealBlockRaisesHpOnePointAFrameForAtLeast61Frames) {
    SolidFloor(400);
    struct Case {
        int hp, maxHp, frames;
    };
    // The expected length is the larger of 61 and the missing points: 10 of 72 lacks 62 and takes
    // 62 frames, while 1 of 20 lacks 19 and still takes 61. A player at full health waits the 61
    // frames too.
    const Case cases[] = {{20, 20, 61}, {1, 20, 61}, {20, 81, 61}, {10, 72, 62}, {0, 100, 100}};
    for (const Case& c : cases) {
        gWorld.stageObjects.clear();
        AddObject(2, 300, 250);
        gPlayerState.x = 300;
        gPlayerState.y = 355;  // standing: the bounce ends before its first frame is drawn
        gPlayerState.vy = 0;
        gPlayerState.hp = c.hp;
        gPlayerState.maxHp = c.maxHp;
        gPlayerState.spiritPower = 2;
        gPlayerState.maxSpiritPower = 12;
        std::vector<int> hps;
        const int start = game_.Frame();
        // Counted from start, because the frame number runs on from one case to the next. With at
        // least 61 frames in a call, the four samples are taken before hps goes out of scope.
        for (int f = 1; f <= 4; ++f) game_.AtFrame(start + f, [&] { hps.push_back(gPlayerState.hp); });
        UseHealBlock(0);
        EXPECT_EQ(game_.Frame() - start, c.frames) << c.hp << "/" << c.maxHp;
        EXPECT_EQ(gPlayerState.hp, c.maxHp);
        EXPECT_EQ(gPlayerState.spiritPower, 12);
        EXPECT_EQ(gWorld.stageObjects[0].y, 250);
        // With fewer than four points missing, the value would stop at the maximum within the
        // samples and the plain count up would not hold.
        if (c.maxHp - c.hp >= 4) {
            ASSERT_EQ(hps.size(), 4u);
            for (int k = 0; k < 4; ++k) EXPECT_EQ(hps[static_cast<size_t>(k)], c.hp + 1 + k) << "one point a frame";
        }
    }
}

// The block's type decides the kind of item: 1 gives kind 0, 28 gives kind 1 and 12 gives kind 2,
// with param as the id. After popping, the block turns into type 0. A hidden block with an
// unsuitable id bumps but keeps its type, and an empty block does not even bump.
TEST_F(StageObjects, StruckBlockPopsItsContent) {
    struct Case {
        const char* name;
        int type, id;
        bool pops;
        int kind;
        const char* picture;   // nullptr: none
        int typeAfter;
        int bump;
    };
    const Case cases[] = {
        {"peach", 1, 1, true, 0, "Item-Momo.png", 0, 1},
        {"small peach", 1, 3, true, 0, "Item-MomoS.png", 0, 1},
        {"return gate", 1, 6, true, 0, "Item-ModoruGate.png", 0, 1},
        {"a bag item without a picture", 1, 7, true, 0, nullptr, 0, 1},
        {"chest key", 28, 1, true, 1, "Item-SHammerKey.png", 0, 1},
        {"badge piece", 28, 3, true, 1, "BadgeParts2.png", 0, 1},
        {"hidden block with id 5", 28, 5, false, 0, nullptr, 28, 1},
        {"badge", 12, 3, true, 2, "Badge-PinchZeppeki.png", 0, 1},
        {"empty block", 0, 1, false, 0, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        gWorld.stageObjects.clear();
        gWorld.lyingItems.clear();
        StageObject& block = AddObject(c.type, 300, 250);
        block.param = c.id;
        block.flagIndex = 77;
        // Cleared for each case, so the list holds the files asked for by this one hit.
        pictures_.clear();
        HitItemBlock(0);
        const StageObject& after = gWorld.stageObjects[0];
        EXPECT_EQ(after.type, c.typeAfter) << c.name;
        EXPECT_EQ(after.bumpTimer, c.bump) << c.name;
        ASSERT_EQ(gWorld.lyingItems.size(), c.pops ? 1u : 0u) << c.name;
        if (!c.pops) {
            EXPECT_TRUE(pictures_.empty()) << c.name;
            continue;
        }
        const LyingItem& item = gWorld.lyingItems[0];
        EXPECT_EQ(item.kind, c.kind) << c.name;
        EXPECT_EQ(item.id, c.id) << c.name;
        EXPECT_EQ(item.x, 300) << c.name;
        // The item starts 50 px above the block's middle and is thrown up and to the right.
        EXPECT_EQ(item.y, 200) << c.name;
        EXPECT_EQ(item.vx, 4.0) << c.name;
        EXPECT_EQ(item.vy, -15.0) << c.name;
        // The item takes over the block's flag index.
        EXPECT_EQ(item.flagIndex, 77) << c.name;
        // The order counts: the item's picture is asked for first, then the empty block's. The bag
        // item without a picture pops all the same and just skips the first request.
        std::vector<std::string> wanted;
        if (c.picture) wanted.push_back(c.picture);
        wanted.push_back("EmptyBlock.png");
        EXPECT_EQ(pictures_, wanted) << c.name;
    }
}

// A call with 1 as the last argument breaks the object at the index and sets up its debris; a call
// with 0 moves the debris by one step.
TEST_F(StageObjects, BigBlockBreaksIntoFourPiecesAndIsGoneForGood) {
    // With the whole grid solid, the cells freed by the break stand out. The box is x 285..514 and
    // y 185..414, and the cells just beside it must stay solid.
    FillSolid(0, 0, 1000, 600);
    StageObject& big = AddObject(7, 400, 300, 115, 115);
    big.flagIndex = 40;
    AddObject(1, 800, 300).flagIndex = 41;
    BreakBigBlock(0, 0, 1);

    ASSERT_EQ(gWorld.stageObjects.size(), 1u);
    EXPECT_EQ(gWorld.stageObjects[0].type, 1) << "the next object moved down";
    EXPECT_EQ(gWorld.objectFlags[40], 1);
    // The object behind moves down to index 0, so this shows that the flag was set for the broken
    // object and not for the one that took its place.
    EXPECT_EQ(gWorld.objectFlags[41], 0);
    EXPECT_EQ(pictures_, std::vector<std::string>{"BigBlockNP.png"});
    EXPECT_EQ(gWorld.grid.At(285, 185), 0);
    EXPECT_EQ(gWorld.grid.At(514, 414), 0);
    EXPECT_EQ(gWorld.grid.At(284, 300), 1);
    EXPECT_EQ(gWorld.grid.At(515, 300), 1);
    // The pieces start 57 px from the middle, half of 115 cut to a whole number: 400 - 57 = 343
    // and 300 - 57 = 243. The upper two rise faster than the lower two.
    const double expected[4][4] = {{343, 243, -8, -10}, {457, 243, 8, -10}, {343, 357, -8, -5}, {457, 357, 8, -5}};
    for (int i = 0; i < 4; ++i) {
        const DebrisParticle& d = gWorld.sparkles[i];
        EXPECT_EQ(d.kind, 7);
        EXPECT_EQ(d.x, expected[i][0]) << i;
        EXPECT_EQ(d.y, expected[i][1]) << i;
        EXPECT_EQ(d.vx, expected[i][2]) << i;
        EXPECT_EQ(d.vy, expected[i][3]) << i;
        EXPECT_EQ(d.gravity, 0.5);
    }

    // A second big block replaces the first one's debris.
    AddObject(19, 100, 100, 115, 115);
    // Index 1, as the object left over from the first break still holds index 0.
    BreakBigBlock(1, 0, 1);
    EXPECT_EQ(gWorld.sparkles[0].kind, 19);
    EXPECT_EQ(gWorld.sparkles[0].x, 43);
    EXPECT_EQ(pictures_.back(), "BigBlockSP.png");

    // The debris flies until a piece is 200 px below the stage.
    gWorld.blockFragmentsFlying = 1;
    BreakBigBlock(0, 1, 0);
    EXPECT_EQ(gWorld.sparkles[0].x, 35);
    EXPECT_EQ(gWorld.sparkles[0].y, 33);
    // The piece moves by its old speed first, from 43 to 33, and gravity is added afterwards: -10
    // + 0.5.
    EXPECT_EQ(gWorld.sparkles[0].vy, -9.5);
    // Starts at 1 for the move made above. The limit turns a flight that does not end into a
    // failure instead of a hang.
    int calls = 1;
    while (gWorld.blockFragmentsFlying && calls < 1000) {
        BreakBigBlock(0, 1, 0);
        ++calls;
    }
    EXPECT_EQ(gWorld.blockFragmentsFlying, 0);
    EXPECT_LT(calls, 1000);
    // The moving calls were given index 0 too, yet the object there is untouched.
    EXPECT_EQ(gWorld.stageObjects.size(), 1u);
}

// Unlike big blocks, which reuse one set of debris, each broken pound block gets its own entry in
// gWorld.effects, so several can fly at once.
TEST_F(StageObjects, PoundBlocksFlyInGroupsThatOneUpdateMovesTogether) {
    AddObject(26, 100, 500).flagIndex = 50;
    AddObject(26, 300, 100).flagIndex = 51;
    AddObject(3, 500, 300);
    BreakPoundBlock(0, 1, 1);
    BreakPoundBlock(0, 1, 1);  // the second block now sits at index 0
    ASSERT_EQ(gWorld.effects.size(), 2u);
    EXPECT_EQ(gWorld.stageObjects.size(), 1u);
    EXPECT_EQ(gWorld.stageObjects[0].type, 3);
    EXPECT_EQ(gWorld.objectFlags[50], 1);
    EXPECT_EQ(gWorld.objectFlags[51], 1);
    EXPECT_EQ(gWorld.effects[0].active, 1);
    // The first piece starts at 100 - 12 = 88, with 12 as half of 25 cut to a whole number. The
    // second start call ran after it was created and must not have moved it.
    EXPECT_EQ(gWorld.effects[0].particles[0].x, 88) << "start calls move nothing";
    EXPECT_EQ(pictures_, (std::vector<std::string>{"BlockNP.png", "BlockNP.png"}));

    BreakPoundBlock(0, 1, 0);
    EXPECT_EQ(gWorld.effects[0].particles[0].x, 80);
    EXPECT_EQ(gWorld.effects[1].particles[0].x, 280) << "one call moves every group";

    // The lower group (first) reaches the line first; removing it must not
    // skip moving the other one.
    const double y1 = gWorld.effects[1].particles[0].y;
    int calls = 0;
    while (gWorld.effects.size() == 2 && calls < 1000) {
        BreakPoundBlock(0, 1, 0);
        ++calls;
    }
    ASSERT_EQ(gWorld.effects.size(), 1u);
    // calls is counted from x 280, after the first move. A group skipped in the call that removed
    // the other would be 8 px too far right here.
    EXPECT_EQ(gWorld.effects[0].particles[0].x, 280 - 8.0 * calls) << "the survivor moved on every call";
    EXPECT_GT(gWorld.effects[0].particles[0].y, y1);
    while (!gWorld.effects.empty() && calls < 2000) {
        BreakPoundBlock(0, 1, 0);
        ++calls;
    }
    EXPECT_TRUE(gWorld.effects.empty());
}

// A block broken, or an item block struck into an empty one, releases the
// picture it showed, unless another object still shows that picture (as
// the rocks of a kind share one).
TEST_F(StageObjects, ABlockGoneOrEmptiedReleasesItsPictureUnlessAnotherShowsIt) {
    const struct Case {
        const char* name;
        int type;
        // A plain function pointer: the lambdas capture nothing and act on index 0, which is why
        // the object under test is added first.
        void (*act)();
    } cases[] = {
        {"an explosive rock broken", 11, [] { BreakBigBlock(0, 0, 1); }},
        {"a pound block broken", 26, [] { BreakPoundBlock(0, 0, 1); }},
        {"an item block struck", 1, [] { HitItemBlock(0); }},
    };
    for (const Case& c : cases)
        for (bool shared : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (shared ? ", another object shows its picture" : ""));
            gWorld.stageObjects.clear();
            gWorld.lyingItems.clear();
            gWorld.effects.clear();
            // A new picture for each round, so a handle released in one round has no bearing on
            // the next.
            const int picture = FlatPicture(50, 50, 0x808080);
            StageObject& block = AddObject(c.type, 400, 300);
            block.pictures = {picture};
            block.param = 1;
            if (shared) AddObject(c.type, 700, 300).pictures = {picture};
            c.act();
            int width = 0, height = 0;
            // GetImageSize gives 0 for a handle that is still alive, so the picture must survive
            // exactly in the rounds where a second object shows it.
            EXPECT_EQ(GetImageSize(picture, &width, &height) == 0, shared);
            ReleaseHandle(picture);
        }
}

// Tries a negative index and several past the end of a list of one. The calls must return without
// breaking the object, starting debris or popping an item.
TEST_F(StageObjects, IndicesOutsideTheObjectsDoNothing) {
    AddObject(7, 400, 300, 115, 115);
    BumpObject(3);
    UseHealBlock(-1);
    HitItemBlock(200);
    BreakBigBlock(5, 0, 1);
    BreakPoundBlock(-1, 0, 1);
    EXPECT_EQ(gWorld.stageObjects.size(), 1u);
    EXPECT_TRUE(gWorld.effects.empty());
    EXPECT_TRUE(gWorld.lyingItems.empty());
}

}  // namespace
