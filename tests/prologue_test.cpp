// The new game's opening on the generated game: the prologue from the
// home to the road, and the first partner's scene with the practice battle
// offered, taken, declined and closed; every line fits its window.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "events/opening_scenes.h"
#include "events/story_events.h"
#include "events/story_progress.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/places.h"
#include "field/stage_graphics.h"
#include "harness/field_fixture.h"
#include "harness/harness.h"
#include "harness/text_limits.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "platform/sjis.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// A new game as RunGame starts it: the defaults, the home loaded with the
// whole bank.
class Opening : public FieldTest {
protected:
    Opening() : FieldTest(HeadlessGame::GeneratedGame()) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FieldTest::SetUp());
        gConfig = DefaultConfig();
        LoadSoundBank();
        gWorld.continueFromSave = 0;
        gWorld.StartGame();
        gView.LoadGraphicsBank();
        gEnemyCount = 0;
        gEnemies[0].maxHp = 0;
    }
    void TearDown() override {
        FreeCollisionGrid();
        gView = FieldView();
        FieldTest::TearDown();
    }

    // From the next frame on, `keys` on every other frame, and the window
    // closed after FRAME_CAP frames so that a scene that waits for more
    // cannot hang the test.
    void KeepPressing(uint32_t keys) {
        const int now = game_.Frame();
        std::vector<uint32_t> script(static_cast<size_t>(now), 0);
        for (int i = 0; i < FRAME_CAP; ++i) script.push_back(i % 2 ? keys : 0);
        game_.ScriptPad(script);
        game_.CloseAtFrame(now + FRAME_CAP);
    }

    // Watches every frame for the practice dummy (the one enemy, of 1000
    // HP); closes the window once it stands there.
    void CloseWhenThePracticeStarts() {
        const int now = game_.Frame();
        for (int f = now + 1; f < now + FRAME_CAP; ++f)
            game_.AtFrame(f, [this] {
                if (!practiceSeen_ && gEnemyCount == 1 && gEnemies[0].maxHp == 1000) {
                    practiceSeen_ = true;
                    RequestWindowClose();
                }
            });
    }

    static constexpr int FRAME_CAP = 6000;
    bool practiceSeen_ = false;
};

constexpr uint32_t A = BUTTON_A;

// Every page confirmed as soon as it may be: the party ends on the road
// outside the home, the road's music on, the story still at a new game's;
// declining the practice leaves the party as it stood and writes the first
// story step, with nothing the scene loaded left behind.
TEST_F(Opening, TheProloguePutsThePartyOnTheRoadAndDecliningThePracticeStillJoinsOmra) {
    int width = 0, height = 0;
    const int road = LoadImageFile(".\\Graphic\\Stage0-1.png");
    ASSERT_EQ(GetImageSize(road, &width, &height), 0);
    ReleaseHandle(road);

    KeepPressing(A);
    PlayPrologueEvent();
    ASSERT_EQ(PumpWindowMessages(), 0) << "the prologue ran into the frame cap";
    const PlayerState& p = gPlayerState;
    EXPECT_TRUE(gWorld.IsAt(PLACE_ROAD_START));
    EXPECT_EQ(gWorld.stageWidth, width);
    EXPECT_EQ(gWorld.stageHeight, height);
    // Placed at (0, 215) and (-60, 175), then 30 frames of 4 px.
    EXPECT_EQ(p.x, 120);
    EXPECT_EQ(p.y, 215);
    EXPECT_EQ(gWorld.partnerX, 60);
    EXPECT_EQ(gWorld.partnerY, 175);
    EXPECT_EQ(gWorld.cameraX, 0);
    EXPECT_EQ(gWorld.cameraY, 0);
    EXPECT_EQ(gWorld.storyProgress, STORY_NEW_GAME);
    EXPECT_EQ(p.partnerCount, 1);
    EXPECT_EQ(p.currentPartner, PARTNER_OMRA);
    EXPECT_TRUE(IsSoundPlaying(gSoundBank.areaMusic));

    // Down and A together at the offer: the choice moves to "no" and is taken.
    const int handles = CountLiveHandles();
    KeepPressing(A | PAD_DOWN);
    PlayPartnerJoinsEventOmra();
    ASSERT_EQ(PumpWindowMessages(), 0);
    EXPECT_EQ(gWorld.storyProgress, STORY_OMRA_JOINED);
    EXPECT_EQ(gEnemyCount, 0) << "no battle";
    EXPECT_EQ(gWorld.musicFadeIn, 0);
    EXPECT_EQ(p.partnerCount, 1);
    EXPECT_EQ(p.currentPartner, PARTNER_OMRA);
    EXPECT_EQ(p.x, 120);
    EXPECT_EQ(p.y, 215);
    EXPECT_EQ(gWorld.partnerX, 60);
    EXPECT_EQ(gWorld.partnerY, 175);
    EXPECT_TRUE(IsSoundPlaying(gSoundBank.areaMusic)) << "back after the jingle";
    EXPECT_EQ(CountLiveHandles(), handles) << "the cursor, the bar and the jingle released";
}

// A window closed early: every page and loop ends at once, but the room
// change still runs; the walk onto the road does not, so the party stands
// where it was placed.
TEST_F(Opening, AClosedWindowStillLeavesThePrologueOnTheRoad) {
    game_.CloseAtFrame(game_.Frame() + 100);
    PlayPrologueEvent();
    EXPECT_TRUE(gWorld.IsAt(PLACE_ROAD_START));
    EXPECT_EQ(gPlayerState.x, 0);
    EXPECT_EQ(gPlayerState.y, 215);
    EXPECT_EQ(gWorld.partnerX, -60);
    EXPECT_EQ(gWorld.partnerY, 175);
    EXPECT_EQ(gWorld.storyProgress, STORY_NEW_GAME);
}

// The practice taken ("yes", the choice's start, or a window closed at the
// offer): the battle runs, the player is put back exactly, the music fades
// in again, and a floating partner starts its bob afresh while a walking
// one keeps its speeds.
struct PracticeCase {
    const char* name;
    bool closedAtOnce;
    int partner;
    double partnerVx, partnerVy, bobSpeed;   // after
};

class PracticeTaken : public Opening, public ::testing::WithParamInterface<PracticeCase> {};

TEST_P(PracticeTaken, PutsThePartyBackForTheField) {
    const PracticeCase& c = GetParam();
    PlayerState& p = gPlayerState;
    p.partnerCount = 3;
    p.currentPartner = c.partner;
    p.x = 120.5;
    p.y = 215.25;
    p.vx = 1.5;
    p.vy = -2.5;
    gWorld.partnerVX = 3;
    gWorld.partnerVY = -2;
    gWorld.partnerBobSpeed = 0.2;
    gWorld.partnerAbilityState = 1;
    gWorld.musicFadeIn = 0;
    if (c.closedAtOnce) {
        RequestWindowClose();
    } else {
        KeepPressing(A);
        CloseWhenThePracticeStarts();
    }
    PlayPartnerJoinsEventOmra();
    EXPECT_TRUE(c.closedAtOnce || practiceSeen_) << "the practice dummy was never met";
    EXPECT_EQ(gEnemyCount, 1);
    EXPECT_EQ(gEnemies[0].maxHp, 1000);
    EXPECT_EQ(gWorld.storyProgress, STORY_OMRA_JOINED);
    EXPECT_EQ(p.partnerCount, 3);
    EXPECT_EQ(p.currentPartner, c.partner);
    EXPECT_EQ(p.x, 120.5);
    EXPECT_EQ(p.y, 215.25);
    EXPECT_EQ(p.vx, 1.5);
    EXPECT_EQ(p.vy, -2.5);
    EXPECT_EQ(gWorld.musicFadeIn, 1);
    EXPECT_EQ(gWorld.partnerAbilityState, 0);
    EXPECT_EQ(gWorld.partnerVX, c.partnerVx);
    EXPECT_EQ(gWorld.partnerVY, c.partnerVy);
    EXPECT_EQ(gWorld.partnerBobSpeed, c.bobSpeed);
}

INSTANTIATE_TEST_SUITE_P(Opening, PracticeTaken,
                         ::testing::Values(PracticeCase{"yes, with Omra", false, PARTNER_OMRA, 0, 0, 0.05},
                                           PracticeCase{"yes, with a walking partner", false, PARTNER_PILKA, 3, -2,
                                                        0.2},
                                           PracticeCase{"closed, counts as yes", true, PARTNER_OMRA, 0, 0, 0.05}));

// The talk font's windows hold 27 full-width characters a line and the
// big font 12 (24 bytes, one line only).
TEST(OpeningTexts, EveryLineFitsItsWindow) {
    for (const auto& texts : {PrologueTexts(), FirstPartnerTexts()}) {
        ASSERT_FALSE(texts.empty());
        for (const SceneText& t : texts) {
            SCOPED_TRACE(t.lines.line1);
            EXPECT_GT(SjisLength(t.lines.line1), 0);
            if (t.bigText) {
                EXPECT_LE(SjisLength(t.lines.line1), 24);
                EXPECT_TRUE(t.lines.line2.empty() && t.lines.line3.empty());
                continue;
            }
            for (const std::string* line : {&t.lines.line1, &t.lines.line2, &t.lines.line3})
                EXPECT_LE(SjisLength(*line), SPEECH_LINE_MAX_BYTES) << *line;
        }
    }
}

}  // namespace
