// Stage exits and pipes: every exit and pipe row of harness/connections
// crossed on the generated game, the story gates at crossings, pipes inside
// one area, the village hut, destinations that lack the objects a row
// names, and the end of the dungeon.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "field/collision.h"
#include "field/field_frame.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/master_lists.h"
#include "field/stage_data.h"
#include "field/stage_exits.h"
#include "field/stage_graphics.h"
#include "harness/connections.h"
#include "harness/field_fixture.h"
#include "harness/harness.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/save_file.h"
#include "shell/sound_bank.h"

namespace {

class StageExits : public FieldTest {
protected:
    explicit StageExits(const std::string& folder = HeadlessGame::GeneratedGame()) : FieldTest(folder) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FieldTest::SetUp());
        gConfig = DefaultConfig();
        ApplyNewGameStatistics(gPlayerState);
        ApplyNewGamePartners();
        gPlayerState.partnerCount = 1;
        LoadSoundBank();
        SetCrossingSceneObserver([this](const char* scene) { scenes_.push_back(scene); });
        // The connections are under test, not the scenes, which wait for
        // their pages' keys.
        SetCrossingScenesStandIn(true);
    }
    void TearDown() override {
        SetCrossingScenesStandIn(false);
        SetCrossingSceneObserver(nullptr);
        FreeCollisionGrid();
        FieldTest::TearDown();
    }

    static bool StageExists(int world, int area) {
        const std::string table = StageTablePath(world == WORLD_DUNGEON ? 10 : world, world == WORLD_DUNGEON ? 1 : area,
                                                 "Object");
        return std::filesystem::exists(ResolveGamePath(table.c_str()));
    }

    // Loads a stage as a crossing does, with the whole bank when the world
    // is not the one the bank was loaded for.
    void Load(int world, int area) {
        gWorld.world = static_cast<int16_t>(world);
        gWorld.area = static_cast<int16_t>(area);
        FreeCollisionGrid();
        gWorld.stageObjects.clear();
        gWorld.lyingItems.clear();
        LoadStageData(false);
        if (bankWorld_ != world) gView.LoadGraphicsBank();
        else gView.LoadStageGraphics();
        bankWorld_ = world;
    }

    // Drops the player at x from above the stage until he stands.
    static void StandAt(double x, double fromY = 0) {
        PlayerState& p = gPlayerState;
        p.x = x;
        p.y = fromY;
        p.vx = p.vy = 0;
        const int picture = FirstPicture(gView.playerFrames[PLAYER_FRAMES_STANDING]);
        for (int i = 0; i < 400; ++i) {
            p.vy = std::min(p.vy + 1.5, 20.0);
            gCollider.MoveActorWithCollision(p.x, p.y, p.vx, p.vy, -1, picture, gWorld.airborne, COLLIDE_NORMAL,
                                             HANDLE_PLAYER);
            if (!gWorld.airborne && p.vy == 0) break;
        }
        p.vy = 0;
    }

    std::vector<std::string> scenes_;
    int bankWorld_ = -1;
};

// Where the player stands for an edge: x >= W - 100 at the right, x <= 100
// at the left.
constexpr int EDGE_REACH = 100;
// The walk into the new area: 30 frames at 4 px.
constexpr double WALKED_IN = 30 * 4;

using connections::Place;
using connections::When;

// The camera height a row's condition is met with, at its boundary.
int CameraMeeting(const connections::Exit& e, int stageHeight) {
    switch (e.when) {
        case When::BOTTOM: return stageHeight - 480;
        case When::CAMERA_AT_MOST:
        case When::CAMERA_AT_LEAST:
        case When::CAMERA_IS:
        case When::CAMERA_AT_MOST_NOT_BOTTOM: return e.a;
        case When::CAMERA_ABOVE:
        case When::CAMERA_BETWEEN: return e.a + 1;
        default: return 0;
    }
}

std::string Name(const connections::Exit& e) {
    std::ostringstream s;
    s << e.world << "/" << e.area << (e.right ? " right" : " left") << " -> " << e.toWorld << "/" << e.toArea
      << " (condition " << int(e.when) << ")";
    return s.str();
}

// The rows of one world, each crossed from the edge with its condition met
// and its scene's gate open.  A row that starts where the crossing before
// ended goes next, so that most stages are loaded only once.
class StageExitRows : public StageExits, public ::testing::WithParamInterface<int> {};

TEST_P(StageExitRows, CrossAsTheRowsSay) {
    std::vector<const connections::Exit*> pending;
    for (const connections::Exit& exit : connections::Exits())
        if (exit.world == GetParam()) pending.push_back(&exit);
    ASSERT_FALSE(pending.empty());
    bool loaded = false;
    while (!pending.empty()) {
        auto next = pending.begin();
        for (auto it = pending.begin(); loaded && it != pending.end(); ++it)
            if ((*it)->world == gWorld.world && (*it)->area == gWorld.area) {
                next = it;
                break;
            }
        const connections::Exit& exit = **next;
        pending.erase(next);
        SCOPED_TRACE(Name(exit));
        ASSERT_TRUE(StageExists(exit.world, exit.area));
        ASSERT_TRUE(StageExists(exit.toWorld, exit.toArea));
        if (!loaded || exit.world != gWorld.world || exit.area != gWorld.area) Load(exit.world, exit.area);
        loaded = true;

        const bool right = exit.right;
        PlayerState& p = gPlayerState;
        const int W = gWorld.stageWidth;
        StandAt(right ? W - EDGE_REACH : EDGE_REACH);
        if (exit.when == When::PLAYER_Y_AT_LEAST) StandAt(p.x, exit.a);
        gWorld.cameraX = right ? W - 640 : 0;
        gWorld.cameraY = CameraMeeting(exit, gWorld.stageHeight);
        const connections::Scene& scene = exit.scene;
        gWorld.storyProgress = static_cast<int16_t>(scene.story);
        gWorld.sideProgress = static_cast<int16_t>(scene.side);

        const double oldY = p.y;
        const int oldCameraY = gWorld.cameraY;
        const int music = gSoundBank.areaMusic;
        scenes_.clear();
        CheckStageExits();
        ASSERT_EQ(PumpWindowMessages(), 0);
        bankWorld_ = gWorld.world;

        EXPECT_EQ(gWorld.world, exit.toWorld);
        EXPECT_EQ(gWorld.area, exit.toArea);
        if (gWorld.world != exit.toWorld || gWorld.area != exit.toArea) continue;   // another row took the edge
        const int newW = gWorld.stageWidth, newH = gWorld.stageHeight;
        const double walkedIn = scene.name && scene.beforeWalkIn ? 0 : WALKED_IN;
        EXPECT_EQ(p.x, right ? walkedIn : newW - walkedIn);
        double y = exit.entryY.value;
        if (exit.entryY.kind == Place::FROM_BOTTOM) y = newH - exit.entryY.value;
        if (exit.entryY.kind == Place::KEPT) y = oldY + exit.entryY.value;
        EXPECT_EQ(p.y, y);
        EXPECT_EQ(gWorld.facing, right ? 0 : 1);

        const int cameraX = exit.cameraX.kind == Place::FAR ? newW - 640 : exit.cameraX.value;
        int cameraY = exit.cameraY.value;
        if (exit.cameraY.kind == Place::FAR) cameraY = newH - 480;
        if (exit.cameraY.kind == Place::KEPT) cameraY = oldCameraY;
        if (exit.cameraY.kind == Place::OLD_Y) cameraY = static_cast<int>(oldY) + exit.cameraY.value;
        EXPECT_EQ(gWorld.cameraX, cameraX);
        EXPECT_EQ(gWorld.cameraY, cameraY);
        // The stage's width goes with the row: the view it places shows the
        // player where the walk-in leaves him, as the screens opened in the
        // same frame (a pickup's window) draw it.  (The heights the set-up
        // stands him at need not match the camera heights of the conditions.)
        if (walkedIn > 0) {
            EXPECT_GE(p.x - gWorld.cameraX, 0) << "the player left of the view";
            EXPECT_LT(p.x - gWorld.cameraX, 640) << "the player right of the view";
        }
        EXPECT_EQ(gSoundBank.areaMusic != music, exit.music) << "the area music";

        std::vector<std::string> expected;
        if (scene.name) expected.push_back(scene.name);
        EXPECT_EQ(scenes_, expected);
        if (scene.takesEnemies) {
            EXPECT_TRUE(gWorld.fieldEnemies.empty());
            EXPECT_EQ(gWorld.fieldEnemyCount, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(StageExits, StageExitRows, ::testing::Range(0, 6));

// Cases around the rows: what waits for the camera or the story.
TEST_F(StageExits, EdgesWaitForTheCameraAndTheStory) {
    struct Case {
        const char* name;
        int world, area;
        bool right;
        int cameraY;    // -1: the stage's bottom
        int story;
        int toWorld, toArea;   // the stage after the check
        bool crosses;          // the walk out of the area plays
        std::vector<std::string> scenes;
        int fromEdge = 0;      // how far from the edge the player stands
        int side = 0;          // the side counter
    };
    const Case cases[] = {
        {"a bottom exit with the view scrolled up", 1, 1, true, 100, 5, 1, 1, false, {}},
        {"the same exit at the bottom", 1, 1, true, -1, 5, 1, 2, true, {"PlayFirstGhostAmbushEvent"}},
        {"the road's climb before the view is at its top", 0, 3, true, 1, 5, 0, 3, false, {}},
        {"the bamboo forest's upper path loops", 3, 1, true, 51, 5, 3, 1, true, {}},
        {"and its lower path goes on", 3, 1, true, 50, 5, 3, 2, true, {}},
        {"the mansion until the remedy is fetched", 3, 10, true, 0, 13, 3, 10, false,
         {"PlayTurnBackUntilRemedyEvent"}},
        {"and while it is on its way", 3, 10, true, 0, 14, 3, 10, false, {"PlayTurnBackUntilRemedyEvent"}},
        {"Wenna waits once more after the remedy", 3, 10, true, 0, 15, 3, 11, true, {"PlayWennaRematchEvent"}},
        {"the fields after the sisters", 5, 7, true, 0, 27, 5, 7, false, {"PlayTurnBackAfterSistersEvent"}},
        {"the king fuzzball only before partner 1", 0, 5, true, 0, 2, 0, 7, true, {}},
        {"Brisa only until she is beaten", 2, 7, true, 0, 8, 2, 8, true, {}},
        {"a pixel short of the edge", 0, 1, false, 0, 5, 0, 1, false, {}, 1},
        // Past their own values the scenes let in by a bound (and the
        // ghosts) play no more; the rows' own crossings show them playing
        // on the value before.
        {"the first ghost once survived", 1, 1, true, -1, 5, 1, 2, true, {}, 0, 51},
        {"the second ghost once both are", 1, 12, true, -1, 5, 1, 13, true, {}, 0, 52},
        {"Lorrim once joined", 2, 2, true, 0, 5, 2, 3, true, {}},
        {"Pilka once joined", 3, 4, true, -1, 11, 3, 5, true, {}},
        {"Olmo once beaten", 4, 12, true, 0, 22, 4, 13, true, {}},
        {"Sorrel once joined", 5, 4, true, 0, 26, 5, 5, true, {}},
        {"Lupine once beaten", 5, 14, true, 0, 28, 5, 15, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.world, c.area);
        StandAt(c.right ? gWorld.stageWidth - EDGE_REACH - c.fromEdge : EDGE_REACH + c.fromEdge);
        gWorld.cameraY = c.cameraY < 0 ? gWorld.stageHeight - 480 : c.cameraY;
        gWorld.storyProgress = static_cast<int16_t>(c.story);
        gWorld.sideProgress = static_cast<int16_t>(c.side);
        scenes_.clear();
        const int frames = game_.Frame();
        CheckStageExits();
        EXPECT_EQ(gWorld.world, c.toWorld);
        EXPECT_EQ(gWorld.area, c.toArea);
        EXPECT_EQ(scenes_, c.scenes);
        EXPECT_EQ(game_.Frame() != frames, c.crosses);
        bankWorld_ = gWorld.world;
    }
}

// Holds a mended fault: a crossing inside one world kept the pictures of
// the objects left behind loaded until the next graphics bank.  They are
// released with the objects, crossing after crossing.
TEST_F(StageExits, ACrossingReleasesThePicturesOfTheObjectsLeftBehind) {
    // The bamboo forest's upper path leads back into its own area.
    Load(3, 1);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        std::vector<int> leftBehind;
        for (const StageObject& o : gWorld.stageObjects)
            for (int picture : o.pictures)
                if (picture > 0) leftBehind.push_back(picture);
        ASSERT_FALSE(leftBehind.empty());
        StandAt(gWorld.stageWidth - EDGE_REACH);
        gWorld.cameraY = 51;
        gWorld.storyProgress = 5;
        CheckStageExits();
        ASSERT_EQ(PumpWindowMessages(), 0);
        ASSERT_EQ(gWorld.world, 3);
        ASSERT_EQ(gWorld.area, 1);
        int stillLoaded = 0;
        for (int picture : leftBehind) {
            int w = 0, h = 0;
            if (GetImageSize(picture, &w, &h) == 0) ++stillLoaded;
        }
        EXPECT_EQ(stillLoaded, 0) << "of " << leftBehind.size() << " pictures of the objects left behind";
    }
}

// A long session crosses the same two stages again and again.  Each stage
// left behind takes all its pictures with it (its objects', its lying
// items', its rocks'), so every return finds as many handles held as the
// first arrival did.
TEST_F(StageExits, CrossingBackAndForthHoldsNoMoreHandlesThanTheFirstArrival) {
    constexpr int ROUND_TRIPS = 25;
    // The road's first two areas, joined by their edges: both have rocks
    // and lying items.
    Load(WORLD_VILLAGE, 1);
    const auto cross = [this](bool right, int toArea) {
        const int W = gWorld.stageWidth;
        StandAt(right ? W - EDGE_REACH : EDGE_REACH);
        gWorld.cameraX = right ? W - 640 : 0;
        gWorld.cameraY = 0;
        CheckStageExits();
        ASSERT_EQ(PumpWindowMessages(), 0);
        ASSERT_EQ(gWorld.world, WORLD_VILLAGE);
        ASSERT_EQ(gWorld.area, toArea);
        ASSERT_FALSE(gView.decor.empty());
        ASSERT_FALSE(gWorld.lyingItems.empty());
    };
    ASSERT_NO_FATAL_FAILURE(cross(true, 2));
    const int handles = CountLiveHandles();
    for (int round = 1; round <= ROUND_TRIPS; ++round) {
        SCOPED_TRACE(round);
        ASSERT_NO_FATAL_FAILURE(cross(false, 1));
        ASSERT_NO_FATAL_FAILURE(cross(true, 2));
        ASSERT_EQ(CountLiveHandles(), handles) << "after " << 2 * round << " more crossings";
    }
}

// After its scene a crossing takes the input back (the A that closed the
// last page does not act again), except for the two scenes at the way into
// the mansion's far wing.
TEST_F(StageExits, TheInputIsTakenBackAfterEveryCrossingSceneButTheMansionsTwo) {
    struct Case {
        const char* name;
        int world, area, story;
        bool takenBack;
    };
    const Case cases[] = {
        {"Wenna's challenge", 3, 10, 12, false},
        {"Wenna's rematch", 3, 10, 15, false},
        {"the remedy", 3, 14, 14, true},
        {"Brisa", 2, 7, 7, true},
        {"the sisters' turn-back", 5, 7, 27, true},
    };
    // A is held through the crossing (the stage load keeps it as the
    // previous pad); the scene's last page is closed with B.
    uint32_t held = BUTTON_A;
    SetScriptedPad([&] { return held; });
    SetCrossingSceneObserver([&](const char* scene) {
        scenes_.push_back(scene);
        held = BUTTON_B;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.world, c.area);
        StandAt(gWorld.stageWidth - EDGE_REACH);
        gWorld.cameraY = 0;
        gWorld.storyProgress = static_cast<int16_t>(c.story);
        held = BUTTON_A;
        scenes_.clear();
        CheckStageExits();
        bankWorld_ = gWorld.world;
        EXPECT_EQ(scenes_.size(), 1u);
        EXPECT_EQ(gWorld.prevPad, c.takenBack ? BUTTON_B : BUTTON_A);
    }
    SetScriptedPad(nullptr);
    SetCrossingSceneObserver([this](const char* scene) { scenes_.push_back(scene); });
}

// ---------------------------------------------------------------------------
// Pipes
// ---------------------------------------------------------------------------
class Pipes : public StageExits {};
std::string Name(const connections::Pipe& r, int area, int pipe) {
    std::ostringstream s;
    s << r.world << "/" << area << " pipe " << pipe << " -> " << r.toWorld << "/" << r.toArea << " exit " << r.exitPipe;
    return s.str();
}

// The pipe indices of (world, area) that rows before `row` name.
std::set<int> ListedBefore(const connections::Pipe& row, int area) {
    using connections::PipeSet;
    std::set<int> listed;
    for (const connections::Pipe& r : connections::Pipes()) {
        if (&r == &row) break;
        if (r.world != row.world || area < r.firstArea || area > r.lastArea) continue;
        if (r.pipe.kind == PipeSet::ONE_OF) listed.insert(r.pipe.n);
        if (r.pipe.kind == PipeSet::ONE_OF && r.pipe.m >= 0) listed.insert(r.pipe.m);
        if (r.pipe.kind == PipeSet::FROM)
            for (int i = r.pipe.n; i < 64; ++i) listed.insert(i);
    }
    return listed;
}

// Where the exit animation leaves the player: 146 px out of the mouth of
// the pipe (56 to the mouth, then 45 frames of 2 px).
void ExpectOutOf(const StageObject& pipe) {
    const PlayerState& p = gPlayerState;
    double x = pipe.x, y = pipe.y;
    switch (pipe.param) {
        case 0: y -= 146; break;
        case 1: y += 146; break;
        case 2: x -= 126; break;
        case 3: x += 126; break;
        default: break;
    }
    EXPECT_EQ(p.x, x);
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(p.vx, 0);
}

// The player's collision box where he stands touches nothing solid: out of
// a pipe he is free to walk on.
void ExpectRoomAroundThePlayer() {
    const PlayerState& p = gPlayerState;
    int width = 0, height = 0;
    GetImageSize(FirstPicture(gView.playerFrames[PLAYER_FRAMES_STANDING]), &width, &height);
    const int q = width / 4, hh = height / 2;
    int solid = 0;
    for (int dx = -q; dx < q; ++dx)
        for (int dy = -hh; dy < hh; ++dy)
            solid += gCollider.IsSolidAt(static_cast<float>(p.x + dx), static_cast<float>(p.y + dy));
    EXPECT_EQ(solid, 0) << "solid cells inside the player's box at (" << p.x << ", " << p.y << ")";
}

// The rows of one world, each taken through a pipe index that reaches it
// (both pipes of a row that names two, both ends of a range of areas).  A
// row that starts where the warp before ended goes next.
class PipeRows : public StageExits, public ::testing::WithParamInterface<int> {};

TEST_P(PipeRows, LeadWhereTheRowsSay) {
    using connections::PipeSet;
    using Row = connections::Pipe;
    constexpr int CHOSEN_AT_LOAD = -1;   // any pipe, or one no row before names
    struct Item {
        const Row* row;
        int area, pipe;
    };
    std::vector<Item> pending;
    for (const Row& row : connections::Pipes()) {
        if (row.world != GetParam()) continue;
        std::vector<int> areas = {row.firstArea};
        if (row.lastArea != row.firstArea) areas.push_back(row.lastArea);
        for (int area : areas) {
            switch (row.pipe.kind) {
                case PipeSet::ONE_OF:
                    pending.push_back({&row, area, row.pipe.n});
                    if (row.pipe.m >= 0) pending.push_back({&row, area, row.pipe.m});
                    break;
                case PipeSet::FROM: pending.push_back({&row, area, row.pipe.n}); break;
                default: pending.push_back({&row, area, CHOSEN_AT_LOAD}); break;
            }
        }
    }
    ASSERT_FALSE(pending.empty());
    std::vector<std::string> unreachable;
    bool loaded = false;
    while (!pending.empty()) {
        auto next = pending.begin();
        for (auto it = pending.begin(); loaded && it != pending.end(); ++it)
            if (it->row->world == gWorld.world && it->area == gWorld.area) {
                next = it;
                break;
            }
        const Row& row = *next->row;
        const int area = next->area;
        int pipe = next->pipe;
        pending.erase(next);
        ASSERT_TRUE(StageExists(row.world, area));
        if (!loaded || row.world != gWorld.world || area != gWorld.area) Load(row.world, area);
        loaded = true;

        // Where the row takes any pipe, a real one; where it takes the
        // others, one no row before it names.
        const int count = static_cast<int>(gWorld.stageObjects.size());
        if (pipe == CHOSEN_AT_LOAD && row.pipe.kind == PipeSet::ANY) {
            pipe = count;
            for (int i = count - 1; i >= 0; --i)
                if (gWorld.stageObjects[static_cast<size_t>(i)].type == 8) pipe = i;
        } else if (pipe == CHOSEN_AT_LOAD) {
            const std::set<int> listed = ListedBefore(row, area);
            pipe = 0;
            while (listed.count(pipe)) ++pipe;
        }
        SCOPED_TRACE(Name(row, area, pipe));
        // The hut's pipes are there once the hut is.
        if (row.world == 0 && area == 8 && pipe >= count && SetUpVillageHut()) {
            ASSERT_GT(static_cast<int>(gWorld.stageObjects.size()), pipe);
        } else if (pipe >= count) {
            unreachable.push_back(Name(row, area, pipe));
            continue;
        }
        const int toArea = row.extra == Row::NEXT_FLOOR ? area + 1 : row.toArea;
        ASSERT_TRUE(StageExists(row.toWorld, toArea));
        gWorld.storyProgress = 5;
        gWorld.saveSlot = 4;   // never saved: leaving the dungeon starts anew
        gWorld.continueFromSave = 0;
        gPlayerState.maxHp = 77;
        const int music = gSoundBank.areaMusic;
        StandAt(gWorld.stageObjects[static_cast<size_t>(pipe)].x);
        const int oldCameraX = gWorld.cameraX, oldCameraY = gWorld.cameraY;
        WarpThroughPipe(pipe);
        ASSERT_EQ(PumpWindowMessages(), 0);
        bankWorld_ = gWorld.world;

        EXPECT_EQ(gWorld.world, row.toWorld);
        EXPECT_EQ(gWorld.area, toArea);
        if (gWorld.world != row.toWorld || gWorld.area != toArea) continue;   // another row took the pipe
        const int exitPipe = row.exitPipe == connections::SAME_PIPE ? pipe : row.exitPipe;
        ASSERT_LT(exitPipe, static_cast<int>(gWorld.stageObjects.size()));
        ExpectOutOf(gWorld.stageObjects[static_cast<size_t>(exitPipe)]);
        // (A row that keeps the area may be taken here through an object
        // that is no pipe; the game enters only pipes.)
        if (gWorld.stageObjects[static_cast<size_t>(exitPipe)].type == OBJECT_PIPE) ExpectRoomAroundThePlayer();
        EXPECT_EQ(gSoundBank.areaMusic != music, row.music) << "the area music";

        const int W = gWorld.stageWidth, H = gWorld.stageHeight;
        const StageObject& out = gWorld.stageObjects[static_cast<size_t>(exitPipe)];
        int cameraX = oldCameraX, cameraY = oldCameraY;
        if (gWorld.world != 0 && gWorld.area != 8) {
            // The way out of the pipe follows the player where he appears.
            const PlayerState p = gPlayerState;
            gPlayerState.x = out.x + (out.param == 2 ? -36 : out.param == 3 ? 36 : 0);
            gPlayerState.y = out.y + (out.param == 0 ? -56 : out.param == 1 ? 56 : 0);
            FollowCamera();
            cameraX = gWorld.cameraX;
            cameraY = gWorld.cameraY;
            gPlayerState = p;
        } else if (row.cameraX.kind != Place::UNCHANGED) {
            auto value = [&](const Place& r, bool horizontal) {
                if (r.kind == Place::FAR) return horizontal ? W - 640 : H - 480;
                if (r.kind == Place::OBJECT) {
                    const StageObject& o = gWorld.stageObjects[static_cast<size_t>(r.object)];
                    return static_cast<int>(horizontal ? o.x : o.y) + r.value;
                }
                return r.value;
            };
            cameraX = value(row.cameraX, true);
            cameraY = value(row.cameraY, false);
        }
        EXPECT_EQ(gWorld.cameraX, cameraX);
        EXPECT_EQ(gWorld.cameraY, cameraY);
        if (row.extra == Row::HUT) {
            EXPECT_EQ(gWorld.houseInterior, 3);
            ASSERT_EQ(gWorld.stageObjects.size(), 8u);
            EXPECT_EQ(gWorld.stageObjects[5].type, 10);
            EXPECT_EQ(gWorld.stageObjects[6].type, 8);
            EXPECT_EQ(gWorld.stageObjects[7].type, 8);
        }
        // Into the dungeon and out of it the player is back at the first
        // level's 10 HP.
        const bool fresh = row.extra == Row::ENTER_DUNGEON || row.extra == Row::LEAVE_DUNGEON;
        EXPECT_EQ(gPlayerState.maxHp, fresh ? 10 : 77);
    }
    // Every row can be reached in the generated stages.
    for (const std::string& r : unreachable) ADD_FAILURE() << "no such pipe in the generated stage: " << r;
}

INSTANTIATE_TEST_SUITE_P(Pipes, PipeRows, ::testing::Values(0, 1, 3, 4, 5, 6, 10));

TEST_F(Pipes, ArrivalsStartTheirScenes) {
    struct Case {
        const char* name;
        int world, area, pipe, story;
        uint8_t water;
        std::vector<std::string> scenes;
    };
    const Case cases[] = {
        {"the village at its first visit", 0, 7, 0, 2, 0, {"PlayVillageArrivalEvent"}},
        {"the village later", 0, 7, 0, 3, 0, {}},
        {"the dark rooms", 4, 2, 6, 18, 0, {"PlayDarknessTutorialEvent"}},
        {"the water, raised", 4, 3, 1, 19, 1, {"PlayWaterTutorialEvent"}},
        {"the water, low", 4, 3, 1, 19, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.world, c.area);
        gWorld.storyProgress = static_cast<int16_t>(c.story);
        gWorld.waterRaised = c.water;
        scenes_.clear();
        WarpThroughPipe(c.pipe);
        EXPECT_EQ(scenes_, c.scenes);
        bankWorld_ = gWorld.world;
    }
}

// Out of the hut's pipe into the dojo, holding right walks the player away
// from the pipe at once, with no jump to free him from its rim.
TEST_F(Pipes, HoldingRightWalksOnOutOfThePipeIntoTheDojo) {
    Load(WORLD_VILLAGE, AREA_VILLAGE_SQUARE);
    ASSERT_TRUE(SetUpVillageHut());
    StandAt(gWorld.stageObjects[7].x);
    game_.HoldPad(PAD_RIGHT, game_.Frame() + 400);
    WarpThroughPipe(7);
    bankWorld_ = gWorld.world;
    ASSERT_EQ(gWorld.area, AREA_DOJO);
    const double outX = gPlayerState.x, outY = gPlayerState.y;
    double highest = outY;
    for (int i = 0; i < 30; ++i) {
        UpdateFieldFrame();
        FlipScreen();
        highest = std::min(highest, gPlayerState.y);
    }
    // 30 frames of walking take him past the pipe's rim, down to the floor.
    EXPECT_GT(gPlayerState.x - outX, 60) << "walked from the pipe's mouth";
    EXPECT_GE(highest, outY) << "no jump";
}

TEST_F(Pipes, APipeInsideTheAreaEndsOnlyAtAPipeOfTheArea) {
    struct Case {
        const char* name;
        int flagIndex;   // of pipe 0 of world 1 area 3 (pipes 0, 1 and 2; the save block is 3)
        bool moves;
    };
    const Case cases[] = {
        {"to the far pipe", 3, true},
        {"to the save block", 4, false},
        {"past the last object", 40, false},
        {"to no pipe at all", 0, false},
        {"to itself", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(1, 3);
        ASSERT_EQ(gWorld.stageObjects[3].type, 3);
        gWorld.stageObjects[0].flagIndex = c.flagIndex;
        StandAt(gWorld.stageObjects[0].x);
        gWorld.cameraX = gWorld.cameraY = 0;
        const double x = gPlayerState.x, y = gPlayerState.y;
        const int frames = game_.Frame();
        UsePipeInArea(0);
        if (!c.moves) {
            EXPECT_EQ(game_.Frame(), frames);
            EXPECT_EQ(gPlayerState.x, x);
            EXPECT_EQ(gPlayerState.y, y);
            continue;
        }
        EXPECT_EQ(game_.Frame(), frames + 45 + 30 + 45) << "in, the pan, out";
        const StageObject& target = gWorld.stageObjects[static_cast<size_t>(c.flagIndex - 1)];
        ExpectOutOf(target);
        ExpectRoomAroundThePlayer();
        // The 30-frame pan ends within a pixel a frame of the view centred
        // on the target (clamped to the stage).
        const int goalX = std::clamp(static_cast<int>(target.x) - 320, 0, gWorld.stageWidth - 640);
        EXPECT_LE(std::abs(gWorld.cameraX - goalX), 30);
        EXPECT_EQ(gWorld.world, 1);
        EXPECT_EQ(gWorld.area, 3);
    }
}

// The pan to the far pipe of the same area moves the camera by whole-pixel
// steps of a thirtieth of the distance, cut toward zero, for 30 frames: it
// stops at or short of its goal whichever way it goes.
TEST_F(Pipes, ThePanToTheFarPipeNeverPassesItsGoal) {
    struct Case {
        const char* name;
        int cameraX, cameraY;  // before the pipe is entered
        double tx, ty;         // the far pipe
        int endX, endY;        // the camera after the pan
    };
    // On a 2000 x 1500 stage the goal is the view centred on the far pipe,
    // (tx - 320, ty - 240), kept inside the stage.
    const Case cases[] = {
        // goal (400, 0): steps trunc(-100 / 30) = -3 each way.
        {"left and up", 500, 100, 720, 240, 410, 10},
        // goal (500, 100): steps +3.
        {"right and down", 400, 0, 820, 340, 490, 90},
        // goal (600, 300): steps 20 and 10 reach it exactly.
        {"a distance of whole steps", 0, 0, 920, 540, 600, 300},
        // goal (0, 0) at the stage's corner: steps -1 and 0.
        {"toward the top left corner", 45, 29, 100, 100, 15, 29},
        // goal (2000 - 640, 1500 - 480) = (1360, 1020): steps 2 and 0.
        {"toward the bottom right corner", 1300, 1000, 1900, 1400, 1360, 1000},
        // goal (1360, 1020) from beyond it: steps -1 and -2.
        {"back from past the far corner", 1400, 1080, 1900, 1400, 1370, 1020},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeBlankStage(2000, 1500);
        // World 0 leaves the camera where the pan put it when the player
        // comes out of the far pipe.
        gWorld.world = 0;
        gWorld.area = 1;
        StageObject near, far;
        near.type = far.type = OBJECT_PIPE;
        near.x = 300;
        near.y = 400;
        near.flagIndex = 2;
        far.x = c.tx;
        far.y = c.ty;
        gWorld.stageObjects = {near, far};
        gWorld.cameraX = c.cameraX;
        gWorld.cameraY = c.cameraY;
        const int frames = game_.Frame();
        UsePipeInArea(0);
        EXPECT_EQ(game_.Frame(), frames + 2 * PIPE_ANIMATION_FRAMES + PIPE_PAN_FRAMES);
        EXPECT_EQ(gWorld.cameraX, c.endX);
        EXPECT_EQ(gWorld.cameraY, c.endY);
    }
}

TEST_F(Pipes, TheHutIsCutAtTheStageEdges) {
    Load(0, 8);
    ASSERT_EQ(gWorld.stageObjects.size(), 5u);
    // The hut's door moved next to the stage's right edge: the right pipe
    // lies wholly outside, the left one partly, and both reach below it.
    gWorld.stageObjects[4].x = gWorld.stageWidth - 10;
    ASSERT_TRUE(SetUpVillageHut());
    ASSERT_EQ(gWorld.stageObjects.size(), 8u);
    const StageObject& left = gWorld.stageObjects[6];
    EXPECT_EQ(left.x, gWorld.stageWidth - 270);
    EXPECT_EQ(gWorld.grid.At(static_cast<int>(left.x), 320), 1);
    EXPECT_EQ(gWorld.grid.At(static_cast<int>(left.x) + 49, gWorld.stageHeight - 1), 1);
    EXPECT_EQ(gWorld.grid.At(static_cast<int>(left.x) + 50, 330), 0);
    EXPECT_EQ(gWorld.grid.At(static_cast<int>(left.x), 319), 0);
    EXPECT_EQ(gWorld.houseInterior, 3);
}

// A copy of the game in which some destinations lack the objects the pipe
// table names for them.
class PipesIntoBareStages : public StageExits {
protected:
    PipesIntoBareStages() : StageExits(Folder()) {}
    static std::string Folder() {
        const std::string folder = HeadlessGame::GeneratedGameCopy("bare-stages");
        const char* header = "type x y radius angularSpeed valueA valueB param flagIndex\n";
        // The mansion cellar's way back: one pipe where the table names
        // object 2 for both the exit and the camera.
        std::ofstream(folder + "/Data/Stage3-7Object.txt") << header << "8 700 400 0 0 0 0 0 0\n";
        // A village square with nothing of its own: the doors alone, so no
        // object 4 to build the hut by, and no pipe 6 to come out of.
        std::ofstream(folder + "/Data/Stage0-8Object.txt") << header;
        return folder;
    }
};

TEST_F(PipesIntoBareStages, MissingObjectsFallBackToTheFirstPipeAndTheFollowingCamera) {
    Load(3, 8);
    WarpThroughPipe(0);
    ASSERT_EQ(gWorld.area, 7);
    ASSERT_EQ(gWorld.stageObjects.size(), 1u);
    ExpectOutOf(gWorld.stageObjects[0]);
    int x = gWorld.cameraX, y = gWorld.cameraY;
    FollowCamera();
    EXPECT_EQ(gWorld.cameraX, x);
    EXPECT_EQ(gWorld.cameraY, y);

    Load(1, 1);
    WarpThroughPipe(1);
    ASSERT_EQ(gWorld.world, 0);
    ASSERT_EQ(gWorld.area, 8);
    EXPECT_EQ(gWorld.houseInterior, 0);
    EXPECT_EQ(gWorld.stageObjects.size(), 3u);   // the three doors, no hut
    EXPECT_GE(gPlayerState.x, 0);
    EXPECT_LT(gPlayerState.x, gWorld.stageWidth);
    x = gWorld.cameraX;
    y = gWorld.cameraY;
    FollowCamera();
    EXPECT_EQ(gWorld.cameraX, x);
    EXPECT_EQ(gWorld.cameraY, y);
}

// ---------------------------------------------------------------------------
// The end of the dungeon
// ---------------------------------------------------------------------------
class PipesLeavingTheDungeon : public StageExits {
protected:
    PipesLeavingTheDungeon() : StageExits(HeadlessGame::GeneratedGameCopy("dungeon-end")) {}

    static std::vector<int> BadgeIds() {
        std::vector<int> ids;
        for (const BadgeRecord& b : gPlayerState.badges) ids.push_back(b.id);
        return ids;
    }
    static std::vector<int> BagIds() {
        std::vector<int> ids;
        for (const ItemRecord& i : gPlayerState.bag) ids.push_back(i.id);
        return ids;
    }
};

TEST_F(PipesLeavingTheDungeon, Floor100ReturnsTheSavedGameOnce) {
    struct Case {
        const char* name;
        bool saved;        // the slot has a file
        bool continued;    // the game was continued from it at the file select
    };
    const Case cases[] = {
        {"continued from the file select", true, true},
        {"started new and saved since", true, false},
        {"never saved", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int slot = 2;
        std::filesystem::remove(GetGameFolder() + "/" + SaveFileName(slot));
        gWorld.saveSlot = slot;
        gWorld.continueFromSave = 0;
        gWorld.StartGame();
        PlayerState& p = gPlayerState;
        p.coins = 4321;
        p.level = 6;
        p.badges = {MakeBadgeRecord(3), MakeBadgeRecord(9)};
        p.bag = {MakeItemRecord(1), MakeItemRecord(2)};
        gWorld.world = 1;
        gWorld.area = 11;
        gWorld.storyProgress = 9;
        if (c.saved) {
            ASSERT_TRUE(WriteSaveFile(slot));
        }
        gWorld.continueFromSave = c.continued ? 1 : 0;

        // The run: first-level values, and whatever the floors gave.
        ResetForDungeon();
        p.coins = 999;
        p.badges = {MakeBadgeRecord(20)};
        p.bag = {MakeItemRecord(5)};
        Load(WORLD_DUNGEON, 100);
        WarpThroughPipe(0);

        EXPECT_EQ(gWorld.world, 1);
        EXPECT_EQ(gWorld.area, 11);
        ExpectOutOf(gWorld.stageObjects[1]);
        if (c.saved) {
            EXPECT_EQ(p.coins, 4321);
            EXPECT_EQ(p.level, 6);
            EXPECT_EQ(BadgeIds(), (std::vector<int>{3, 9}));
            EXPECT_EQ(BagIds(), (std::vector<int>{1, 2}));
            EXPECT_EQ(gWorld.storyProgress, 9);
        } else {
            // A new game's: level 1 and 100 coins.
            EXPECT_EQ(p.coins, 100);
            EXPECT_EQ(p.level, 1);
            EXPECT_TRUE(p.badges.empty());
            EXPECT_TRUE(p.bag.empty());
            EXPECT_EQ(gWorld.storyProgress, 0);
        }
        bankWorld_ = gWorld.world;
    }
}

}  // namespace
