// The first steps of chapter 2 on the generated game: Pilka joining at the
// far side of the bamboo forest, and the treasure chests, locked and
// opened, with the super hammer and the super boots.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "events/pilka_and_chests.h"
#include "events/story_events.h"
#include "events/story_progress.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/places.h"
#include "field/player_control.h"
#include "field/stage_exits.h"
#include "field/stage_records.h"
#include "harness/place_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "platform/sjis.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr uint32_t A = BUTTON_A;
constexpr int FRAME_CAP = 3000;

class ChapterTwoScenes : public PlaceTest {
protected:
    void TearDown() override {
        SetGamePathObserver(nullptr);
        PlaceTest::TearDown();
    }

    // A pressed on this frame and every other one after it, which turns
    // each page as soon as it is up; the window closes at the frame cap.
    void MashA() {
        std::vector<uint32_t> pads;
        for (int i = 0; i < FRAME_CAP; ++i) pads.push_back(i % 2 ? 0 : A);
        ScriptFromNow(pads);
        cap_ = game_.Frame() + FRAME_CAP;
        game_.CloseAtFrame(cap_);
    }
    bool CapReached() const { return game_.Frame() >= cap_; }

    // The pictures and tracks asked for, by file name.
    void WatchFiles() {
        files_.clear();
        SetGamePathObserver([this](const std::string& path, bool) {
            files_.push_back(path.substr(path.find_last_of("\\/") + 1));
        });
    }
    bool Asked(const std::string& file) const {
        for (const std::string& f : files_)
            if (f == file) return true;
        return false;
    }

    int cap_ = 0;
    std::vector<std::string> files_;
};

// ---------------------------------------------------------------------------
// Pilka joins
// ---------------------------------------------------------------------------
// Leaving the forest's fourth area by its right edge at the bottom, at
// story 10 with Lorrim at the player's side: the party walks 120 px into
// the clearing (800 px wide), the view slides 160 px on, the party walks
// 200 px more, and Pilka, who came down 84 px short of the right edge and
// leapt 301 px to the left, is the field partner where she landed.
TEST_F(ChapterTwoScenes, PilkaJoinsAtTheForestsFarSide) {
    Load(WORLD_BAMBOO, 4);
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    p.partnerCount = 2;
    p.currentPartner = PARTNER_LORRIM;
    gView.LoadPartnerSprites();
    StandAt(w.stageWidth - 100);
    FollowCamera();
    ASSERT_EQ(w.cameraY, w.stageHeight - 480) << "the exit is taken only at the bottom";
    w.storyProgress = STORY_CHAPTER2_STARTED;
    PlayAreaMusic();
    WatchFiles();
    MashA();
    CheckStageExits();

    ASSERT_FALSE(CapReached());
    EXPECT_EQ(w.storyProgress, STORY_PILKA_JOINED);
    EXPECT_EQ(w.world, WORLD_BAMBOO);
    EXPECT_EQ(w.area, 5);
    ASSERT_EQ(w.stageWidth, 800);
    EXPECT_EQ(p.partnerCount, 3);
    EXPECT_EQ(p.currentPartner, PARTNER_PILKA);
    EXPECT_GT(gView.partnerPoses[PARTNER_PILKA * PARTNER_POSES_EACH + PARTNER_POSE_WALK].size(), 0u)
        << "her field pictures are loaded";
    EXPECT_EQ(p.x, 320);
    EXPECT_EQ(p.y, 385);
    EXPECT_DOUBLE_EQ(w.partnerX, 800 - 385);
    EXPECT_DOUBLE_EQ(w.partnerY, 349);
    EXPECT_EQ(w.cameraX, 160);
    EXPECT_TRUE(Asked("Pilka-Jump.png"));
    EXPECT_TRUE(Asked("Pilka-bata1.png"));
    EXPECT_TRUE(Asked("nakama.mp3"));
    EXPECT_TRUE(IsSoundPlaying(gSoundBank.areaMusic)) << "the forest's music after the jingle";
    EXPECT_EQ(w.prevPad, w.pad) << "the input is taken back";
}

// ---------------------------------------------------------------------------
// The treasure chests
// ---------------------------------------------------------------------------
// The hammer's chest is the clearing's second object, the boots' the
// underground's tenth area's seventh; their keys are item flags 25 and 51.
struct ChestCase {
    const char* name;
    int16_t world, area;
    int16_t storyBefore;
    std::vector<int> keysTaken;   // item flags
    int16_t storyAfter;
    uint8_t hammerLevel, bootsLevel;
    int hammerPowerGained;
    int chestObject;   // -1: the stage has no chest there
    int chestFlag;
    bool opened;
};

TEST_F(ChapterTwoScenes, TreasureChestsOpenOnlyWithTheirKey) {
    const ChestCase cases[] = {
        {"hammer, locked", WORLD_BAMBOO, 5, 11, {51}, 11, 0, 0, 0, 1, 110, false},
        {"hammer", WORLD_BAMBOO, 5, 11, {25}, 12, 1, 0, 1, 1, 110, true},
        // Past the hammer the clearing's chest is the boots' scene's, whose
        // key is another.
        {"hammer's chest at story 12", WORLD_BAMBOO, 5, 12, {25}, 12, 0, 0, 0, -1, 0, false},
        {"boots, locked", WORLD_UNDERGROUND, 10, 20, {25}, 20, 0, 0, 0, 6, 111, false},
        {"boots", WORLD_UNDERGROUND, 10, 20, {51}, 21, 0, 1, 0, 6, 111, true},
        // Where the boots' chest would be the clearing has nothing: the
        // boots are taken all the same, and the clearing is left as it was.
        {"boots, no chest at its place", WORLD_BAMBOO, 5, 12, {51}, 21, 0, 1, 0, -1, 0, true},
    };
    for (const ChestCase& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.world, c.area);
        GameWorld& w = gWorld;
        PlayerState& p = gPlayerState;
        p.hammerLevel = 0;
        p.bootsLevel = 0;
        p.hammerPower = 1;
        for (uint8_t& flag : w.itemTakenFlags) flag = 0;
        for (uint8_t& flag : w.objectFlags) flag = 0;
        for (int key : c.keysTaken) w.itemTakenFlags[key] = 1;
        w.storyProgress = c.storyBefore;
        // The player at the case's chest, or at the hammer's where there is
        // none.
        const size_t at = static_cast<size_t>(c.chestObject >= 0 ? c.chestObject : 1);
        ASSERT_LT(at, w.stageObjects.size());
        ASSERT_EQ(w.stageObjects[at].type, OBJECT_CHEST);
        const bool inClearing = c.world == WORLD_BAMBOO;
        StandAt(w.stageObjects[at].x);
        FollowCamera();
        const double x = p.x, y = p.y, partnerX = w.partnerX;
        const size_t objects = w.stageObjects.size();
        const int swing = FirstPicture(gView.playerPoses[PLAYER_POSE_HAMMER]);
        const int hammerChestPicture = inClearing ? FirstPicture(w.stageObjects[1].pictures) : 0;
        PlayAreaMusic();
        WatchFiles();
        MashA();
        UpdatePlayerControl();

        ASSERT_FALSE(CapReached());
        EXPECT_EQ(w.storyProgress, c.storyAfter);
        EXPECT_EQ(p.hammerLevel, c.hammerLevel);
        EXPECT_EQ(p.bootsLevel, c.bootsLevel);
        EXPECT_EQ(p.hammerPower, 1 + c.hammerPowerGained);
        EXPECT_EQ(p.x, x);
        EXPECT_EQ(p.y, y);
        EXPECT_EQ(w.partnerX, partnerX);
        EXPECT_EQ(w.stageObjects.size(), objects);
        EXPECT_EQ(w.prevPad, w.pad) << "the input is taken back";
        const bool opensItsChest = c.opened && c.chestObject >= 0;
        if (c.chestObject >= 0) {
            const StageObject& own = w.stageObjects[static_cast<size_t>(c.chestObject)];
            EXPECT_EQ(w.objectFlags[c.chestFlag], opensItsChest ? 1 : 0);
            EXPECT_EQ(own.pictures.size(), 1u);
        }
        EXPECT_EQ(Asked("TBox-open.png"), opensItsChest);
        EXPECT_EQ(Asked("SHammer.png"), c.opened && c.hammerLevel == 1) << "the treasure shows only when opened";
        EXPECT_EQ(Asked("SuperBoots.png"), c.opened && c.bootsLevel == 1);
        if (c.hammerLevel == 0) {
            EXPECT_EQ(FirstPicture(gView.playerPoses[PLAYER_POSE_HAMMER]), swing) << "the swing unchanged";
            if (inClearing) {
                EXPECT_EQ(FirstPicture(w.stageObjects[1].pictures), hammerChestPicture)
                    << "the hammer's chest untouched";
            }
        }
        if (c.hammerLevel == 1) {
            // The super hammer's swing and throw, and its own thrown picture.
            EXPECT_EQ(gView.playerPoses[PLAYER_POSE_HAMMER].size(), 4u);
            EXPECT_EQ(gView.playerPoses[PLAYER_POSE_HAMMER_THROW].size(), 3u);
            EXPECT_TRUE(Asked("Velka-DokanS.png"));
            EXPECT_TRUE(Asked("Velka-SHammer1.png"));
            EXPECT_NE(gView.hammerPicture, 0);
        }
        if (c.opened) {
            EXPECT_TRUE(IsSoundPlaying(gSoundBank.areaMusic)) << "the area's music after the jingle";
        }
        SetGamePathObserver(nullptr);
    }
}

// Every line fits its window: 27 full-width characters (54 Shift-JIS
// bytes) in the talk font, and no page ends in a pause of full-width
// spaces.
TEST(ChapterTwoTexts, EveryLineFitsItsWindow) {
    for (const auto& texts : {PilkaJoinsTexts(), TreasureChestTexts()}) {
        ASSERT_FALSE(texts.empty());
        for (const SceneText& t : texts) {
            SCOPED_TRACE(t.lines.line1);
            EXPECT_GT(SjisLength(t.lines.line1), 0);
            for (const std::string* line : {&t.lines.line1, &t.lines.line2, &t.lines.line3}) {
                EXPECT_LE(SjisLength(*line), 54) << *line;
                const std::string pause = "　";
                EXPECT_FALSE(line->size() >= pause.size() && line->ends_with(pause)) << *line;
            }
        }
    }
}

}  // namespace
