// The scenes off the story ladder: the ghost ambushes won and lost, the
// turn-back edges and the return gate's warp to the village square.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/battle_entry.h"
#include "battle/battle_types.h"
#include "battle_actions/event_battle_parts.h"
#include "events/scene_toolkit.h"
#include "events/story_events.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/stage_graphics.h"
#include "harness/event_battle_fixture.h"
#include "harness/field_fixture.h"
#include "harness/harness.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// ---------------------------------------------------------------------------
// The ghost ambushes
// ---------------------------------------------------------------------------
class GhostAmbush : public EventBattleTest, public ::testing::WithParamInterface<bool> {
protected:
    using SceneFunction = void (*)();
    SceneFunction Scene() const { return GetParam() ? PlaySecondGhostAmbushEvent : PlayFirstGhostAmbushEvent; }

    // The party where the ghost meets it, fractions and speeds included.
    static void PlaceParty() {
        PlayerState& p = gPlayerState;
        p.x = 123.75;
        p.y = 300.5;
        p.vx = 2.5;
        p.vy = -1.5;
        gWorld.storyProgress = 5;
    }
    // Plays the scene with `pilot` at the pad, under the frame cap.
    void Play(BattlePilot& pilot) {
        game_.CloseAtFrame(game_.Frame() + FRAME_CAP);
        SetScriptedPad([&pilot] { return pilot.Read(); });
        Scene()();
    }
};

// Won (the window closes at the battle's first menu, which the battle takes
// as a win): one more ghost survived below the dojo's fifties, the player
// back where he stood in whole pixels with his speeds, the story untouched.
TEST_P(GhostAmbush, ABattleNotLostCountsOneGhostAndPutsThePlayerBackInWholePixels) {
    PlaceParty();
    gWorld.sideProgress = GetParam() ? 51 : 50;
    BattlePilot pilot(Tactic::CLOSE_AT_MENU);
    Play(pilot);
    EXPECT_TRUE(pilot.menuReached) << "the battle ran";
    EXPECT_GE(pilot.pagesBeforeMenu, 1) << "the groan's page was turned";
    EXPECT_EQ(gWorld.sideProgress, GetParam() ? 52 : 51);
    EXPECT_EQ(gWorld.storyProgress, 5);
    EXPECT_EQ(gPlayerState.x, 123);
    EXPECT_EQ(gPlayerState.y, 300);
    EXPECT_EQ(gPlayerState.vx, 2.5);
    EXPECT_EQ(gPlayerState.vy, -1.5);
}

void DefeatThePlayer() {
    gPlayerState.hp = 0;
    gBattleLost = 1;
}

// Lost: the game over follows (closed as it shows) and the side counter
// stays as it was.
TEST_P(GhostAmbush, ALostBattleLeadsToTheGameOverAndCountsNothing) {
    PlaceParty();
    gWorld.sideProgress = GetParam() ? 1 : 0;
    SetEventEnemyPhaseStandIn(DefeatThePlayer);
    bool gameOver = false;
    SetGamePathObserver([&](const std::string& path, bool) {
        if (path.find("Velka-Down.png") == std::string::npos) return;
        gameOver = true;
        RequestWindowClose();
    });
    BattlePilot pilot(Tactic::DEFEND);
    Play(pilot);
    EXPECT_TRUE(pilot.menuReached);
    EXPECT_TRUE(gameOver);
    EXPECT_EQ(gWorld.sideProgress, GetParam() ? 1 : 0);
    EXPECT_EQ(gWorld.storyProgress, 5);
}

INSTANTIATE_TEST_SUITE_P(FirstAndSecond, GhostAmbush, ::testing::Bool());

// ---------------------------------------------------------------------------
// The turn-backs and the return gate
// ---------------------------------------------------------------------------
class OffLadderScene : public FieldTest {
protected:
    OffLadderScene() : FieldTest(HeadlessGame::GeneratedGame()) {}
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FieldTest::SetUp());
        gConfig = DefaultConfig();
        ApplyNewGameStatistics(gPlayerState);
        ApplyNewGamePartners();
        gPlayerState.partnerCount = 1;
        LoadSoundBank();
    }
    void TearDown() override {
        SetGamePathObserver(nullptr);
        FreeCollisionGrid();
        gView = FieldView();
        FieldTest::TearDown();
    }
};

// The line is shown until A, then the player stands 20 px back from the
// edge, stopped; nothing else changes.
TEST_F(OffLadderScene, ATurnBackShowsItsLineAndStepsThePlayerBack) {
    struct Case {
        const char* name;
        void (*scene)();
        Place place;
        int story;
    };
    const Case cases[] = {
        {"until the remedy", PlayTurnBackUntilRemedyEvent, {3, 10}, 13},
        {"after the sisters", PlayTurnBackAfterSistersEvent, {5, 7}, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChangeRoom(c.place, RoomReload::GRAPHICS_BANK);
        PlayerState& p = gPlayerState;
        p.x = gWorld.stageWidth - 90.5;
        p.y = 300;
        p.vx = 4;
        gWorld.storyProgress = static_cast<int16_t>(c.story);
        const int start = game_.Frame();
        std::vector<uint32_t> pad(5, 0);
        pad.push_back(BUTTON_A);
        pad.insert(pad.begin(), static_cast<size_t>(start), 0);
        game_.ScriptPad(pad);
        game_.CloseAtFrame(start + 100);
        c.scene();
        EXPECT_EQ(PumpWindowMessages(), 0) << "the page ended on A";
        EXPECT_EQ(game_.Frame(), start + 5) << "the line shows until the A of the sixth frame";
        EXPECT_EQ(p.x, gWorld.stageWidth - 110.5);
        EXPECT_EQ(p.vx, 0);
        EXPECT_EQ(gWorld.world, c.place.world);
        EXPECT_EQ(gWorld.area, c.place.area);
        EXPECT_EQ(gWorld.storyProgress, c.story);
        game_.CloseAtFrame(-1);
    }
}

// From anywhere, the square itself included: the square as its files hold
// it with Oskie alone in it, the party in mid-air above (400, 50), the view
// at (80, 0) and the square's music; the counters as they were.
TEST_F(OffLadderScene, TheReturnGateLandsThePartyInTheSquareWithOskieAlone) {
    const Place from[] = {{2, 1}, {0, 8}};
    for (const Place& place : from) {
        SCOPED_TRACE(std::to_string(place.world) + "/" + std::to_string(place.area));
        ChangeRoom(place, RoomReload::GRAPHICS_BANK);
        gWorld.npcs.resize(3);
        gView.npcFrames.resize(3);
        gWorld.storyProgress = 17;
        gWorld.sideProgress = 51;
        gWorld.houseInterior = 0;
        gPlayerState.x = 700;
        gPlayerState.y = 300;
        gPlayerState.hp = 7;
        std::vector<std::string> music;
        SetGamePathObserver([&](const std::string& path, bool) {
            if (path.find("BGM") != std::string::npos) music.push_back(path);
        });
        const int start = game_.Frame();
        PlayReturnGateEvent();
        SetGamePathObserver(nullptr);

        // The beats, and the stage load's loading picture.
        EXPECT_EQ(game_.Frame() - start, 30 + 15 + 30 + 30 + 30 + 15 + 1);
        EXPECT_EQ(gWorld.world, 0);
        EXPECT_EQ(gWorld.area, 8);
        ASSERT_EQ(gWorld.npcs.size(), 1u);
        EXPECT_EQ(gWorld.npcs[0].x, 1000);
        EXPECT_EQ(gWorld.npcs[0].y, 343);
        EXPECT_EQ(gWorld.npcs[0].facing, FACING_RIGHT);
        ASSERT_EQ(gView.npcFrames.size(), 1u);
        EXPECT_EQ(gView.npcFrames[0].size(), 6u);
        EXPECT_EQ(gPlayerState.x, 400);
        EXPECT_EQ(gPlayerState.y, 50);
        EXPECT_EQ(gWorld.partnerX, 400);
        EXPECT_EQ(gWorld.partnerY, 50);
        EXPECT_EQ(gWorld.cameraX, 80);
        EXPECT_EQ(gWorld.cameraY, 0);
        EXPECT_EQ(gWorld.storyProgress, 17);
        EXPECT_EQ(gWorld.sideProgress, 51);
        EXPECT_EQ(gPlayerState.hp, 7);
        bool town = false;
        for (const std::string& path : music) town = town || path.find("Town.mp3") != std::string::npos;
        EXPECT_TRUE(town) << "the square's music";
        EXPECT_EQ(IsSoundPlaying(gSoundBank.areaMusic), 1);
    }
}

}  // namespace
