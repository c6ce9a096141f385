// The third and fourth chapters played on their own, as one sitting at the
// game from a save at the village square's save block made with the state
// the second chapter leaves; what they end with is read back from the save
// the sitting writes in the square, and from the game loaded from it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "events/story_progress.h"
#include "field/game_world.h"
#include "field/places.h"
#include "field/stage_graphics.h"
#include "harness/harness.h"
#include "harness/story_chapters.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/save_file.h"

namespace {

// The chests' object flags, as the stage files give them.
constexpr int SUPER_HAMMER_CHEST_FLAG = 110;
constexpr int SUPER_BOOTS_CHEST_FLAG = 111;
constexpr int ULTRA_HAMMER_CHEST_FLAG = 115;
constexpr int SUPER_HAMMER_KEY_FLAG = 25;

// What the second chapter's sitting saves at the square's save block: the
// rematch with Wenna won, Omra, Lorrim, Pilka and Grenn in the party with
// Grenn, the last to join, leading; the super hammer out of its chest (one
// more point of hammer power; the hammer level follows from the story
// value as the save is read), its key taken; the power peaches of the
// doll maker and of Wenna's rematch taken on their first rows.
void AsTheSecondChapterLeavesIt() {
    SaveRecord r = CaptureSaveRecord();
    r.world = WORLD_VILLAGE;
    r.area = AREA_VILLAGE_SQUARE;
    r.storyProgress = STORY_WENNA_BEATEN;
    r.y = 373;   // standing under the save block
    // The level and the coins of a party that fought its way there.
    r.level = 7;
    r.hp = r.maxHp = 40;
    r.nextExp = 100;
    r.coins = 13000;
    r.peachCoins = 5;
    r.bag = {1, 1};
    for (int card : {1, 2, 3, 4, 5}) r.ownedCards[card - 1] = 1;
    r.itemTakenFlags[SUPER_HAMMER_KEY_FLAG] = 1;
    r.objectFlags[SUPER_HAMMER_CHEST_FLAG] = 1;
    r.hammerPower += 1;
    r.bShotHalves += 2;
    r.partnerCount = 4;
    r.currentPartner = PARTNER_GRENN;
    ApplySaveRecord(r);
}

TEST(ChaptersThreeAndFourScenario, TheUndergroundAndTheFieldsArePlayedToTheEndOfTheStory) {
    const std::string folder = HeadlessGame::GeneratedGameCopy("chapters-three-four");
    WriteStartSave(folder, AsTheSecondChapterLeavesIt);
    const SaveRecord start = ReadChapterSave(folder);
    ASSERT_EQ(start.storyProgress, STORY_WENNA_BEATEN);

    const ChapterScript script = ChaptersThreeAndFour();
    const ChapterRun run = PlayChapter(folder, script);
    std::printf("  %s\n", SittingLine(script, run).c_str());
    ASSERT_TRUE(run.lost.empty()) << run.lost;
    ASSERT_FALSE(run.capReached) << run.stall;
    ASSERT_TRUE(run.roadDone) << "visited " << Describe(run.visited);
    EXPECT_EQ(run.story, STORY_VERSION_END);
    EXPECT_EQ(run.scenes, (std::vector<std::string>{
                              "PlayPartnerJoinsEventDakka", "PlayDarknessTutorialEvent", "PlayWaterTutorialEvent",
                              "PlaySuperBootsChestEvent", "PlayOlmoRampageEvent", "PlayFogArrivesEvent",
                              "PlaySunflowerFieldArrivalEvent", "PlaySorrelGlimpseEvent", "PlayPartnerJoinsEventSorrel", "PlayOrrunSistersEvent",
                              "PlayLupineFinaleEvent"}));
    // The road as planned, home to the shop before the sisters and before
    // Lupine; the areas whose scenes play before they are seen show for
    // the one frame before their scene begins.
    EXPECT_EQ(run.visited, (std::vector<Stage>{{0, 8},  {4, 1},  {4, 2},  {4, 3},  {4, 5}, {4, 6},  {4, 5},
                                               {4, 6},  {4, 7},  {4, 9},  {4, 10}, {4, 11}, {4, 10}, {4, 12},
                                               {4, 13}, {0, 8},  {5, 1},  {5, 2},  {5, 4}, {5, 5},  {5, 4},
                                               {5, 2},  {5, 1},  {0, 8},  {5, 1},  {5, 2}, {5, 6},  {5, 7},
                                               {5, 8},  {5, 7},  {5, 6},  {5, 2},  {5, 1}, {0, 8},  {5, 1},
                                               {5, 2},  {5, 4},  {5, 9},  {5, 12}, {5, 14}, {5, 15}, {0, 8}}));

    // The save the sitting ended with: the square at the story's end, all
    // six partners with Sorrel, the last, leading; the chests of the boots
    // and the ultra hammer open; the ultra hammer's point of hammer power,
    // and the power peaches of Olmo and Lupine taken on their first rows.
    const SaveRecord end = ReadChapterSave(folder);
    EXPECT_EQ(end.world, WORLD_VILLAGE);
    EXPECT_EQ(end.area, AREA_VILLAGE_SQUARE);
    EXPECT_EQ(end.storyProgress, STORY_VERSION_END);
    EXPECT_EQ(end.partnerCount, 6);
    EXPECT_EQ(end.currentPartner, PARTNER_SORREL);
    EXPECT_EQ(end.objectFlags[SUPER_BOOTS_CHEST_FLAG], 1);
    EXPECT_EQ(end.objectFlags[ULTRA_HAMMER_CHEST_FLAG], 1);
    EXPECT_EQ(end.hammerPower, start.hammerPower + 1);
    EXPECT_EQ(end.bShotHalves, start.bShotHalves + 2);
    EXPECT_EQ(end.cShotHalves, start.cShotHalves);
    EXPECT_EQ(end.skillLevel, start.skillLevel);

    // Loaded as a next sitting would load it: in the square with the ultra
    // hammer and the super boots.
    WithChapterSaveLoaded(folder, [] {
        EXPECT_TRUE(gWorld.IsAt(PLACE_VILLAGE_SQUARE));
        EXPECT_EQ(gPlayerState.partnerCount, 6);
        EXPECT_EQ(gPlayerState.hammerLevel, 2);
        EXPECT_EQ(gPlayerState.bootsLevel, 1);
    });
}

}  // namespace
