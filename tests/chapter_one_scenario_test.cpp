// The first chapter played on its own, as one sitting at the game from a
// save at the forest's edge made with the state the opening leaves; what
// it ends with is read back from the save it writes at the village square.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "events/story_progress.h"
#include "field/game_world.h"
#include "field/places.h"
#include "field/stage_data.h"
#include "field/stage_graphics.h"
#include "harness/harness.h"
#include "harness/story_chapters.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/save_file.h"

namespace {

// What the opening's sitting saves at the forest's first save block: the
// king fuzzball beaten (level 2, its EXP and coins), the first chapter's
// card seen, Omra alone in the party and current, the things picked up on
// the road.  The unlocks follow from the story value as the save is read.
void AsTheOpeningLeavesIt() {
    SaveRecord r = CaptureSaveRecord();
    r.world = WORLD_FOREST;
    r.area = 1;
    r.storyProgress = STORY_CHAPTER1_STARTED;
    r.y = 319;   // standing under the save block
    r.level = 2;
    r.hp = r.maxHp = 15;
    r.nextExp = 40;
    r.coins = 800;
    r.peachCoins = 2;
    r.bag = {1};
    for (int card : {1, 2, 3}) r.ownedCards[card - 1] = 1;
    for (int flag : {4, 5, 8, 10, 12, 20}) r.itemTakenFlags[flag] = 1;
    r.partnerCount = 1;
    r.currentPartner = PARTNER_OMRA;
    ApplySaveRecord(r);
}

TEST(ChapterOneScenario, TheForestIsPlayedToTheDecisionToSeeTheDoctor) {
    const std::string folder = HeadlessGame::GeneratedGameCopy("chapter-one");
    WriteStartSave(folder, AsTheOpeningLeavesIt);
    const SaveRecord start = ReadChapterSave(folder);

    const ChapterScript script = ChapterOne();
    const ChapterRun run = PlayChapter(folder, script);
    std::printf("  %s\n", SittingLine(script, run).c_str());
    ASSERT_TRUE(run.lost.empty()) << run.lost;
    ASSERT_FALSE(run.capReached) << run.stall;
    ASSERT_TRUE(run.roadDone) << "visited " << Describe(run.visited);
    EXPECT_EQ(run.scenes, (std::vector<std::string>{"PlayPartnerJoinsEventLorrim", "PlayBlackBoxEvent",
                                                    "RunScriptedFieldSequence", "PlayBrisaEvent",
                                                    "PlayDecideToVisitDoctorEvent"}));
    EXPECT_EQ(run.visited, (std::vector<Stage>{{2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}, {2, 7}, {0, 8}}));

    // The save the sitting ended with: the square, the doctor decided on,
    // Lorrim in the party with Omra current again, and the power peach's
    // choice (its first row, B shots half a point stronger).
    const SaveRecord end = ReadChapterSave(folder);
    EXPECT_EQ(end.world, WORLD_VILLAGE);
    EXPECT_EQ(end.area, AREA_VILLAGE_SQUARE);
    EXPECT_EQ(end.storyProgress, STORY_DOCTOR_VISIT_DECIDED);
    EXPECT_EQ(end.partnerCount, 2);
    EXPECT_EQ(end.currentPartner, PARTNER_OMRA);
    EXPECT_EQ(end.bShotHalves, start.bShotHalves + 1);
    EXPECT_EQ(end.cShotHalves, start.cShotHalves);
    EXPECT_EQ(end.skillLevel, start.skillLevel);

    // Loaded as the next sitting will load it: in the square, paper mode
    // learned, and the black box's area without its box for good.
    WithChapterSaveLoaded(folder, [] {
        EXPECT_TRUE(gWorld.IsAt(PLACE_VILLAGE_SQUARE));
        EXPECT_EQ(gPlayerState.partnerCount, 2);
        EXPECT_EQ(gPlayerState.paperUnlocked, 1);
        EXPECT_EQ(gPlayerState.comboUnlocked, 1);
        FreeCollisionGrid();
        gWorld.world = WORLD_FOREST;
        gWorld.area = AREA_BLACK_BOX;
        gWorld.stageObjects.clear();
        gWorld.lyingItems.clear();
        LoadStageData(false);
        EXPECT_FALSE(gWorld.stageObjects.empty());
        for (const StageObject& o : gWorld.stageObjects) EXPECT_NE(o.type, OBJECT_BLACK_BOX);
    });
}

}  // namespace
