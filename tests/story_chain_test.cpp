// The whole story played through with scripted input, one sitting per
// chapter, each sitting continuing from the save the one before it wrote.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "events/story_progress.h"
#include "field/places.h"
#include "harness/harness.h"
#include "harness/story_chapters.h"

namespace {

void ExpectPlayed(const ChapterScript& script, const ChapterRun& run, int story) {
    EXPECT_FALSE(run.capReached) << script.name << ": the frame cap was reached";
    EXPECT_TRUE(run.roadDone) << script.name << ": visited " << Describe(run.visited);
    EXPECT_EQ(run.story, story) << script.name;
    std::printf("  %s: %d frames, %d field battles\n", script.name, run.frames, run.fieldBattles);
}

TEST(StoryChain, ANewGameIsPlayedToItsFirstSaveInTheForest) {
    const std::string folder = HeadlessGame::GeneratedGameCopy("story-chain");
    const ChapterScript opening = OpeningChapter();
    const ChapterRun run = PlayChapter(folder, opening);
    ExpectPlayed(opening, run, STORY_CHAPTER1_STARTED);
    ASSERT_FALSE(run.visited.empty());
    EXPECT_EQ(run.visited.back(), (Stage{WORLD_FOREST, 1}));
}

}  // namespace
