// The chapter title cards: which row shows at which story value, the
// pictures each card is made of, and the story value it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "events/story_events.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/stage_graphics.h"
#include "harness/field_fixture.h"
#include "harness/harness.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/sound_bank.h"

namespace {

class ChapterCards : public FieldTest {
protected:
    ChapterCards() : FieldTest(HeadlessGame::GeneratedGame()) {}
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FieldTest::SetUp());
        gConfig = DefaultConfig();
        LoadSoundBank();
        SetGamePathObserver([this](const std::string& path, bool) {
            const size_t slash = path.find_last_of("/\\");
            files_.push_back(slash == std::string::npos ? path : path.substr(slash + 1));
        });
    }
    void TearDown() override {
        SetGamePathObserver(nullptr);
        FreeCollisionGrid();
        gView = FieldView();
        FieldTest::TearDown();
    }
    bool Asked(const std::string& file) const { return std::count(files_.begin(), files_.end(), file) > 0; }

    std::vector<std::string> files_;
};

struct CardCase {
    int row, story;
    const char* logo;   // nullptr: no card
    const char* face;
    std::vector<std::string> silhouettes;
    int storyAfter;
};

class ChapterCardRows : public ChapterCards, public ::testing::WithParamInterface<CardCase> {};

// A shown card asks for its logo, face and silhouettes and its music, stops
// the area music, waits for A and writes its value; a card not shown does
// nothing at all.
TEST_P(ChapterCardRows, ShowWhileTheStoryIsBelowTheirChapter) {
    const CardCase& c = GetParam();
    gWorld.storyProgress = static_cast<int16_t>(c.story);
    gWorld.prevPad = 0;
    PlaySoundHandle(gSoundBank.areaMusic, PLAY_LOOP, 1);
    // A on every other frame from the start; it counts only in the hold.
    const int start = game_.Frame();
    std::vector<uint32_t> script(static_cast<size_t>(start), 0);
    for (int i = 0; i < 1000; ++i) script.push_back(i % 2 ? BUTTON_A : 0);
    game_.ScriptPad(script);
    game_.CloseAtFrame(start + 1000);
    files_.clear();

    ShowChapterLogo(c.row);
    ASSERT_EQ(PumpWindowMessages(), 0) << "the card never took the A";
    EXPECT_EQ(gWorld.storyProgress, c.storyAfter);
    if (!c.logo) {
        EXPECT_EQ(game_.Frame(), start);
        EXPECT_TRUE(files_.empty());
        return;
    }
    // 30 + 121 + 30 + 120 frames before the hold, 120 after it.
    EXPECT_GE(game_.Frame() - start, 421);
    EXPECT_LE(game_.Frame() - start, 425);
    EXPECT_TRUE(Asked(c.logo));
    EXPECT_TRUE(Asked(c.face));
    for (const std::string& s : c.silhouettes) EXPECT_TRUE(Asked(s)) << s;
    EXPECT_TRUE(Asked("stage_logo_short.mp3"));
    EXPECT_FALSE(IsSoundPlaying(gSoundBank.areaMusic));
}

INSTANTIATE_TEST_SUITE_P(
    ChapterCards, ChapterCardRows,
    ::testing::Values(
        CardCase{0, 3, "Rogo-Stage1.png", "Velka-Angry2.png", {"Hulden1.png", "Brisa1.png"}, 4},
        CardCase{0, 4, nullptr, nullptr, {}, 4},
        CardCase{1, 2, "Rogo-Stage2.png", "Velka-Angry2.png", {"Wenna1.png"}, 10},   // earlier cards unseen
        CardCase{1, 10, nullptr, nullptr, {}, 10},
        CardCase{2, 16, "Rogo-Stage3.png", "Velka-AngryS2.png",
                 {"Olmo1.png", "Olmo2.png", "Olmo3.png", "Olmo4.png", "Olmo5.png"}, 17},
        CardCase{2, 17, nullptr, nullptr, {}, 17},
        CardCase{3, 23, "Rogo-Stage4.png", "Velka-AngryS2.png", {"Lupine1.png"}, 23},   // writes nothing
        CardCase{3, 24, nullptr, nullptr, {}, 24},
        CardCase{4, 0, nullptr, nullptr, {}, 0}));

// A window closed during the card ends its loops at once; the chapter is
// still marked as begun.
TEST_F(ChapterCards, AClosedWindowStillBeginsTheChapter) {
    gWorld.storyProgress = 9;
    game_.CloseAtFrame(game_.Frame() + 40);
    ShowChapterLogo(1);
    EXPECT_EQ(gWorld.storyProgress, 10);
}

}  // namespace
