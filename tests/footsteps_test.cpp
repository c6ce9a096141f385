// The footstep in the village square: a screen that opens while the hero
// walks and closes with the direction let go leaves him standing, and a
// standing hero makes no step sound, frame after frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "field/field_frame.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "harness/pause_menu_fixture.h"
#include "harness/place_fixture.h"
#include "menus/pause_menu.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr uint32_t A = BUTTON_A, B = BUTTON_B, RIGHT = PAD_RIGHT;
// A press of right, then two frames of walking: the walk cycle stands at 2,
// where a step sounds.
constexpr int WALK_FRAMES = 3;
constexpr int STANDING_FRAMES = 40;
constexpr int FRAME_CAP = 600;

// The pause menu writes its settings file at every close: the square is
// played from a folder of this process's own.
class Footsteps : public PlaceTest {
protected:
    Footsteps() : PlaceTest(pause_menu_test::LinkedGame()) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PlaceTest::SetUp());
        gPauseMenu = PauseMenu();
        gMenuResources.ForgetHandles();
        game_.CloseAtFrame(FRAME_CAP);
    }
    void TearDown() override {
        gMenuResources.ForgetHandles();
        PlaceTest::TearDown();
    }

    // One field frame as the game's loop runs it; true when the step sounded.
    static bool Stepped() {
        StopSoundHandle(gSoundBank.walkSound);
        UpdateFieldFrame();
        FlipScreen();
        return IsSoundPlaying(gSoundBank.walkSound) != 0;
    }
};

// The screen opens on the walk's fourth frame (the travel menu on the
// third, as the hero passes the square's right edge); inside it the
// direction is let go and the screen's own key closes it.  Then he stands.
TEST_F(Footsteps, AHeroLeftStandingByAScreenMakesNoStep) {
    const struct Case {
        const char* name;
        double x;
        uint32_t opener;   // held with right on the fourth frame
        uint32_t inside;   // pressed on every other frame while the screen is up
    } cases[] = {
        {"the travel menu backed out of with B", 2539.5, RIGHT, B},
        {"the pause menu", 994, RIGHT | static_cast<uint32_t>(DefaultConfig().buttonStart), B},
        {"a talk", 994, RIGHT | A, A},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(WORLD_VILLAGE, AREA_VILLAGE_SQUARE);
        LoadWalkSound();
        ASSERT_GT(gSoundBank.walkSound, 0);
        StandAt(c.x);
        GameWorld& w = gWorld;
        w.prevPad = w.pad = 0;
        std::vector<uint32_t> pads(WALK_FRAMES, RIGHT);
        pads.push_back(c.opener);
        for (int i = 0; i < FRAME_CAP; ++i) pads.push_back(i % 2 ? c.inside : 0);
        ScriptFromNow(pads);

        bool screenRan = false;
        for (int f = 0; f < WALK_FRAMES + 1 && !screenRan; ++f) {
            const int before = game_.Frame();
            Stepped();
            screenRan = game_.Frame() > before + 1;
        }
        ASSERT_TRUE(screenRan);
        ASSERT_EQ(PumpWindowMessages(), 0);
        ScriptFromNow({});
        // The walk cycle was left where a step sounds.
        ASSERT_EQ((w.walkCounter / 2) % 8, 1) << "walk counter " << w.walkCounter;

        int steps = 0;
        for (int f = 0; f < STANDING_FRAMES; ++f) steps += Stepped();
        EXPECT_EQ(steps, 0) << "of " << STANDING_FRAMES << " standing frames";
        EXPECT_EQ(gPlayerState.vx, 0);
    }
}

}  // namespace
