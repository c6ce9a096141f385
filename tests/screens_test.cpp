// The shapes every screen is built on: the field scene's layers in the
// order a screen lists them, the pages of the notice window and the wait
// for A, and the input the field takes back when a screen returns.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "field/field_scene.h"
#include "field/field_view.h"
#include "harness/field_fixture.h"
#include "harness/harness.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/config.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/scene_pages.h"
#include "shell/sound_bank.h"

namespace {

constexpr uint32_t RED = 0xFF0000, BLUE = 0x0000FF, GREEN = 0x00FF00, BLACK = 0x000000;

class Screens : public FieldTest {
protected:
    Screens() : FieldTest(HeadlessGame::GeneratedGame()) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FieldTest::SetUp());
        gConfig = DefaultConfig();
        gView = FieldView();
        SetStageSize(640, 480);
        SetScriptedPad([this] {
            const size_t i = static_cast<size_t>(GetFlipCount() - base_);
            return i < pads_.size() ? pads_[i] : 0u;
        });
    }
    void TearDown() override {
        SetScriptedPad(nullptr);
        gView = FieldView();
        FieldTest::TearDown();
    }
    // The pads read from the next frame on, one a frame.
    void Script(std::vector<uint32_t> pads) {
        pads_ = std::move(pads);
        base_ = GetFlipCount();
    }
    uint32_t At(int x, int y) const { return Rgb(game_.Pixel(x, y)); }

    static constexpr uint32_t A = BUTTON_A;
    std::vector<uint32_t> pads_;
    int base_ = 0;
};

TEST_F(Screens, TheFieldSceneDrawsItsLayersInTheOrderListed) {
    // The player (red) and the partner (blue) stand on the same spot: the
    // later layer is the one seen; the screen's own picture goes where the
    // list puts it.
    gView.playerFrames[PLAYER_FRAMES_STANDING] = {FlatPicture(40, 40, RED)};
    gView.partnerPoses[PARTNER_POSE_IDLE] = {FlatPicture(40, 40, BLUE)};
    gPlayerState.x = gWorld.partnerX = 300;
    gPlayerState.y = gWorld.partnerY = 200;
    const int own = FlatPicture(10, 10, GREEN);
    const auto drawOwn = [own] { DrawImage(295, 195, own, 0); };
    struct Case {
        const char* name;
        std::vector<FieldLayer> layers;
        uint32_t seen;
    };
    const Case cases[] = {
        {"player over partner", {LAYER_PARTNER, LAYER_PLAYER}, RED},
        {"partner over player", {LAYER_PLAYER, LAYER_PARTNER}, BLUE},
        {"own picture in between, covered", {LAYER_PLAYER, LAYER_OWN, LAYER_PARTNER}, BLUE},
        {"own picture last", {LAYER_PLAYER, LAYER_PARTNER, LAYER_OWN}, GREEN},
    };
    for (const Case& c : cases) {
        ClearDrawTarget();
        switch (c.layers.size()) {
            case 2: DrawFieldScene({c.layers[0], c.layers[1]}, drawOwn); break;
            case 3: DrawFieldScene({c.layers[0], c.layers[1], c.layers[2]}, drawOwn); break;
            default: FAIL();
        }
        EXPECT_EQ(At(300, 200), c.seen) << c.name;
    }
}

TEST_F(Screens, TheDarknessLayerDarkensOnlyADarkRoomWithoutTheTorch) {
    // Only a window around the player stays lit: the corner is far from him.
    gView.stagePicture = FlatPicture(640, 480, GREEN);
    gPlayerState.x = 300;
    gPlayerState.y = 200;
    struct Case {
        uint8_t darkRoom, torchLit;
        uint32_t corner;
    };
    for (const Case& c : {Case{0, 0, GREEN}, Case{1, 0, BLACK}, Case{1, 1, GREEN}}) {
        gWorld.darkRoom = c.darkRoom;
        gWorld.torchLit = c.torchLit;
        ClearDrawTarget();
        DrawFieldScene({LAYER_BACKGROUND, LAYER_DARKNESS});
        EXPECT_EQ(At(5, 5), c.corner) << "dark " << int(c.darkRoom) << " torch " << int(c.torchLit);
    }
}

TEST_F(Screens, PagesEndOnANewPressOfA) {
    LoadSoundBank();
    int frames = 0;
    const auto count = [&] { ++frames; };

    // A held when the page opens is not a new press; the page ends on the
    // press after a release, and that frame is not presented.
    gWorld.pad = gWorld.prevPad = 0;
    Script({A, A, 0, 0, A, A});
    int start = GetFlipCount();
    EXPECT_TRUE(ShowNoticePage({"一", "二"}, count));
    EXPECT_EQ(GetFlipCount() - start, 4);
    EXPECT_EQ(frames, 4);
    EXPECT_TRUE(IsSoundPlaying(gSoundBank.confirmSound));

    // The wait for A presents the frame of the press.
    frames = 0;
    Script({0, 0, A});
    start = GetFlipCount();
    EXPECT_TRUE(WaitForNewlyPressedA(count));
    EXPECT_EQ(GetFlipCount() - start, 3);
    EXPECT_EQ(frames, 3);

    // Back in the field, the press still held is the current and the
    // previous pad alike, so it does not act again.
    Script({A});
    gWorld.pad = gWorld.prevPad = 0;
    TakeInputAfterScreen();
    EXPECT_EQ(gWorld.pad, A);
    EXPECT_EQ(gWorld.prevPad, A);

    // A closed window ends a page at once.
    Script({});
    RequestWindowClose();
    EXPECT_FALSE(ShowSpeechPage({"一"}, 300, 200, count));
}

}  // namespace
