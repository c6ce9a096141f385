// The whole story played through with scripted input, one sitting per
// chapter, each sitting starting the program, continuing slot 1 from the
// title and the file select (the first starts a new game there), and
// ending at the save the next one continues.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "events/story_progress.h"
#include "field/places.h"
#include "harness/harness.h"
#include "harness/story_chapters.h"

namespace {

// A sitting, the story value it ends at and the stage it saves in.
struct Sitting {
    ChapterScript (*script)();
    int story;
    Stage savedIn;
};

const Sitting SITTINGS[] = {
    {OpeningChapter, STORY_CHAPTER1_STARTED, {WORLD_FOREST, 1}},
    {ChapterOne, STORY_DOCTOR_VISIT_DECIDED, {WORLD_VILLAGE, AREA_VILLAGE_SQUARE}},
    {ChapterTwo, STORY_WENNA_BEATEN, {WORLD_VILLAGE, AREA_VILLAGE_SQUARE}},
    {ChaptersThreeAndFour, STORY_VERSION_END, {WORLD_VILLAGE, AREA_VILLAGE_SQUARE}},
};

void ExpectPlayed(const ChapterScript& script, const ChapterRun& run, int story, Stage savedIn) {
    EXPECT_FALSE(run.capReached) << script.name << ": the frame cap was reached"
                                 << (run.stall.empty() ? "" : " in " + run.stall);
    EXPECT_TRUE(run.roadDone) << script.name << ": visited " << Describe(run.visited);
    EXPECT_EQ(run.story, story) << script.name;
    ASSERT_FALSE(run.visited.empty()) << script.name;
    EXPECT_EQ(run.visited.back(), savedIn) << script.name;
    std::printf("  %s\n", SittingLine(script, run).c_str());
}

// A sitting that goes wrong leaves a save the next one cannot go on from:
// the chain stops there.
TEST(StoryChain, TheChaptersArePlayedOneSittingAfterAnother) {
    const std::string folder = HeadlessGame::GeneratedGameCopy("story-chain");
    for (const Sitting& sitting : SITTINGS) {
        const ChapterScript script = sitting.script();
        const ChapterRun run = PlayChapter(folder, script);
        ExpectPlayed(script, run, sitting.story, sitting.savedIn);
        if (HasFailure()) break;
    }
}

}  // namespace
