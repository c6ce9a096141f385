// The second chapter played on its own, one sitting at the game: a save
// written with the state a player has after deciding to see the doctor
// (story 9, in the village square at its save block) is continued, the
// travel menu's second row leads into the bamboo forest, and the road
// runs through the forest and the mansion, twice to the princess and once
// to the doctor, until the rematch brings the party home and the square's
// save block writes the chapter's end.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "events/story_progress.h"
#include "field/game_world.h"
#include "field/master_lists.h"
#include "field/places.h"
#include "harness/harness.h"
#include "harness/story_chapters.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/save_file.h"

namespace {

constexpr int BAG_FIRST = 1, BAG_SECOND = 3;   // two bag items carried in from chapter one

// As chapter one leaves the player: the doctor decided on in the square,
// Omra and Lorrim in the party with Lorrim leading, two items in the bag,
// the level and the coins of a party that fought its way there.  Combo and
// paper mode come back from the story value when the save is read.
void AtTheDoctorDecision() {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    p.level = 6;
    p.hp = p.maxHp = 35;
    p.nextExp = 60;
    p.coins = 13000;
    w.world = WORLD_VILLAGE;
    w.area = AREA_VILLAGE_SQUARE;
    w.storyProgress = STORY_DOCTOR_VISIT_DECIDED;
    p.y = 373;   // at the crossing's height, just over the square's floor
    p.partnerCount = 2;
    p.currentPartner = PARTNER_LORRIM;
    p.comboUnlocked = 1;
    p.paperUnlocked = 1;
    p.bag.push_back(MakeItemRecord(BAG_FIRST));
    p.bag.push_back(MakeItemRecord(BAG_SECOND));
}

std::vector<int> BagIds() {
    std::vector<int> ids;
    for (const ItemRecord& item : gPlayerState.bag) ids.push_back(item.id);
    return ids;
}

TEST(ChapterTwoScenario, FromTheDoctorDecisionToWennaBeatenAndBackInTheSquare) {
    const std::string folder = HeadlessGame::GeneratedGameCopy("chapter-two");
    WriteStartSave(folder, AtTheDoctorDecision);
    const SaveRecord start = ReadChapterSave(folder);

    // Each story value as it first shows, the bag on either side of the
    // doctor's gift, and the treasures as the sitting ends.
    ChapterScript two = ChapterTwo();
    std::vector<int> stories;
    std::vector<int> bagAtStart, bagBeforeRemedy, bagAfterRemedy;
    int wennaMenus = 0;
    uint8_t hammerLevel = 0, bootsLevel = 0;
    two.onFlip = [&] {
        const int story = gWorld.storyProgress;
        // The title and the file select come before the save is loaded.
        if (stories.empty() && story == 0) return;
        if (stories.empty()) bagAtStart = BagIds();
        if (stories.empty() || stories.back() != story) stories.push_back(story);
        if (story == STORY_GRENN_JOINED) bagBeforeRemedy = BagIds();
        if (story == STORY_REMEDY_PEACH_RECEIVED && bagAfterRemedy.empty()) bagAfterRemedy = BagIds();
        hammerLevel = gPlayerState.hammerLevel;
        bootsLevel = gPlayerState.bootsLevel;
    };
    // Both of Wenna's battles reach the player's command menu.
    two.onSceneMenu = [&] {
        if (gEnemyCount > 0 && gEnemies[0].kind == 21) ++wennaMenus;
    };
    const ChapterRun run = PlayChapter(folder, two);
    std::printf("  %s\n", SittingLine(two, run).c_str());

    EXPECT_TRUE(run.lost.empty()) << run.lost;
    EXPECT_FALSE(run.capReached) << run.stall;
    ASSERT_TRUE(run.roadDone) << "visited " << Describe(run.visited);
    EXPECT_EQ(run.scenes, (std::vector<std::string>{"PlayPartnerJoinsEventPilka", "PlaySuperHammerChestEvent",
                                                    "PlayWennaChallengeEvent", "PlayPartnerJoinsEventGrenn",
                                                    "PlayPausaRemedyEvent", "PlayWennaRematchEvent"}));
    // One step at a time, the second chapter card's included.
    EXPECT_EQ(stories, (std::vector<int>{9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_GE(wennaMenus, 2);
    EXPECT_EQ(hammerLevel, 1) << "the super hammer";
    EXPECT_EQ(bootsLevel, 0) << "the boots' chest is the underground's";
    // The carried items come back with the save (the fights on the road
    // may use them up later).
    EXPECT_EQ(bagAtStart, (std::vector<int>{BAG_FIRST, BAG_SECOND}));
    EXPECT_FALSE(bagBeforeRemedy.empty());
    EXPECT_EQ(bagAfterRemedy, bagBeforeRemedy) << "the remedy peach is no bag item";

    // The save the chapter ends on.
    const SaveRecord saved = ReadChapterSave(folder);
    EXPECT_EQ(saved.storyProgress, STORY_WENNA_BEATEN);
    EXPECT_EQ(saved.world, WORLD_VILLAGE);
    EXPECT_EQ(saved.area, AREA_VILLAGE_SQUARE);
    EXPECT_EQ(saved.y, 421 - 45) << "standing on the square's floor, where the crossing at y 373 drops him";
    EXPECT_EQ(saved.partnerCount, 4) << "Pilka and Grenn have joined";
    EXPECT_EQ(saved.currentPartner, PARTNER_OMRA) << "as the rematch leaves the party";
    EXPECT_EQ(saved.hammerPower, start.hammerPower + 1) << "the super hammer's gain";
    // Read back by the game, the story value gives the hammer and keeps
    // the boots.
    WithChapterSaveLoaded(folder, [] {
        EXPECT_EQ(gPlayerState.hammerLevel, 1);
        EXPECT_EQ(gPlayerState.bootsLevel, 0);
    });
}

}  // namespace
