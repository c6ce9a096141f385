// The road of a new game played through the field frame with scripted
// input: from the home through every stage of world 0 to the village,
// through the hut's pipes into world 1, through the stages its exits and
// pipes join, and down the first floors of the dungeon.  The input is the
// road pilot (harness/road_pilot.h), which reads where the player stands
// and presses what a player would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_entry.h"
#include "events/story_progress.h"
#include "field/field_battle.h"
#include "field/field_view.h"
#include "field/game_driver.h"
#include "field/game_world.h"
#include "field/stage_exits.h"
#include "harness/harness.h"
#include "harness/road_pilot.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

TEST(StageExitsWorldWalk, ANewGameWalksFromTheHomeToTheDungeonFloors) {
    HeadlessGame game(HeadlessGame::GeneratedGameCopy("world-walk"));
    ASSERT_TRUE(game.Started());
    LoadSoundBank();
    gConfig = DefaultConfig();
    gWorld = GameWorld();
    gPlayerState = PlayerState();
    gWorld.saveSlot = 1;
    gWorld.continueFromSave = 0;

    constexpr int L = -1, R = 1;
    const std::vector<Leg> road = {
        {Leg::WALK, L, {0, 0}},  {Leg::WALK, R, {0, 1}},  {Leg::WALK, R, {0, 2}},  {Leg::WALK, R, {0, 3}},
        {Leg::WALK, R, {0, 4}},  {Leg::WALK, R, {0, 5}},  {Leg::PIPE, 5, {0, 6}},  {Leg::PIPE, 0, {0, 5}},
        {Leg::WALK, R, {0, 7}},  {Leg::PIPE, 0, {0, 8}},  {Leg::DOOR, 4, {0, 8}},  {Leg::PIPE, 7, {0, 9}},
        // Kosti, before Fribb is beaten, only sends the player away.
        {Leg::TALK, 1, {0, 9}},
        {Leg::PIPE, 0, {0, 8}},  {Leg::PIPE, 6, {1, 1}},  {Leg::WALK, R, {1, 2}},  {Leg::PIPE, 0, {1, 3}},
        {Leg::PIPE, 1, {1, 4}},  {Leg::PIPE, 0, {1, 3}},  {Leg::PIPE, 2, {1, 5}},  {Leg::WALK, L, {1, 6}},
        {Leg::WALK, L, {1, 7}},  {Leg::WALK, R, {1, 6}},  {Leg::WALK, R, {1, 5}},  {Leg::WALK, R, {1, 8}},
        {Leg::WALK, R, {1, 9}},  {Leg::PIPE, 0, {1, 10}}, {Leg::PIPE, 2, {1, 12}}, {Leg::WALK, R, {1, 13}},
        {Leg::WALK, L, {1, 12}}, {Leg::PIPE, 0, {1, 10}}, {Leg::PIPE, 3, {1, 11}}, {Leg::PIPE, 1, {10, 1}},
        {Leg::PIPE, 0, {10, 2}}, {Leg::PIPE, 0, {10, 3}},
    };
    RoadPilot pilot(road);
    // The opening's pages are turned, and its practice battle declined
    // (down and A together), before the pilot takes the pad.  Once the
    // field runs both ghosts under the village count as met: their battles
    // are not part of this road.
    bool started = false;
    SetScriptedPad([&pilot, &started] {
        if (gWorld.storyProgress < STORY_OMRA_JOINED) return GetFlipCount() % 2 ? 16u | PAD_DOWN : 0u;
        if (!started) {
            started = true;
            gWorld.sideProgress = 2;
        }
        return pilot.Pad();
    });

    // The hut's door: until the house services open it, the test opens it
    // as going in would (the hut set up, the view on the hut), between two
    // frames of the field.  The road has a frame budget.
    const int lastFrame = game.Frame() + 60000;
    SetFlipHook([&pilot, lastFrame] {
        if (pilot.NeedsHut() && gWorld.houseInterior == 0 && SetUpVillageHut()) {
            gWorld.cameraX = static_cast<int>(gWorld.stageObjects[4].x) - 320;
            gWorld.cameraY = 0;
            pilot.HutBuilt();
        }
        if (GetFlipCount() >= lastFrame) RequestWindowClose();
        // The pilot does not dodge the shooters' shots, which would wear
        // him down to a game over on the way.
        gPlayerState.hp = gPlayerState.maxHp;
    });

    // Every battle is counted and won at once: the road wants the field's
    // part of a battle, not a fight the pilot's pad would have to play.
    int battles = 0;
    SetBattleOutcome([&battles](int, EncounterType) {
        ++battles;
        return static_cast<int>(BATTLE_WON);
    });

    // The story scenes met at the crossings are skipped: the road
    // wants the crossings, and the scenes have tests of their own.
    SetCrossingScenesStandIn(true);

    RunGame();
    SetCrossingScenesStandIn(false);
    SetBattleOutcome(nullptr);
    SetFlipHook(nullptr);
    SetScriptedPad(nullptr);

    // The pilot takes over on the road, where the opening leaves the party.
    const std::vector<Stage> expected = {
        {0, 1}, {0, 0}, {0, 1},  {0, 2},  {0, 3},  {0, 4},  {0, 5},  {0, 6},  {0, 5},  {0, 7}, {0, 8},
        {0, 9}, {0, 8}, {1, 1}, {1, 2},  {1, 3},  {1, 4},  {1, 3},  {1, 5},  {1, 6},  {1, 7},  {1, 6}, {1, 5},
        {1, 8}, {1, 9}, {1, 10}, {1, 12}, {1, 13}, {1, 12}, {1, 10}, {1, 11}, {10, 1}, {10, 2}, {10, 3},
    };
    EXPECT_TRUE(pilot.Done()) << pilot.LegsDone() << " of " << road.size() << " legs";
    EXPECT_EQ(pilot.Visited(), expected) << Describe(pilot.Visited());
    EXPECT_GT(battles, 0) << "the road passes field enemies";
    std::printf("  %d frames, %d field battles\n", game.Frame(), battles);
}

}  // namespace
