// Chapter 2 in the bamboo mansion, on the generated game: Grenn joining in
// the entrance hall and the doctor's remedy peach in the laboratory, each
// played from its crossing, and the lines of both against their windows.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "events/grenn_and_remedy.h"
#include "events/story_events.h"
#include "events/story_progress.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/master_lists.h"
#include "field/places.h"
#include "field/stage_exits.h"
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

class MansionScenes : public PlaceTest {
protected:
    void TearDown() override {
        SetGamePathObserver(nullptr);
        PlaceTest::TearDown();
    }

    // A pressed on every other frame from now on, which turns each page as
    // soon as it is up; the window closes at the frame cap.
    void MashA() {
        std::vector<uint32_t> pads;
        for (int i = 0; i < FRAME_CAP; ++i) pads.push_back(i % 2 ? A : 0);
        ScriptFromNow(pads);
        cap_ = game_.Frame() + FRAME_CAP;
        game_.CloseAtFrame(cap_);
    }
    bool CapReached() const { return game_.Frame() >= cap_; }

    // The files asked for from now on, by name.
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

    static void LeadWith(int partner, int partySize) {
        gPlayerState.partnerCount = partySize;
        gPlayerState.currentPartner = partner;
        gView.LoadPartnerSprites();
    }
    static size_t IdlePictures(int partner) {
        return gView.partnerPoses[partner * PARTNER_POSES_EACH + PARTNER_POSE_IDLE].size();
    }

    int cap_ = 0;
    std::vector<std::string> files_;
};

// ---------------------------------------------------------------------------
// Grenn joins
// ---------------------------------------------------------------------------
// Back from area 7 at story 13: the party walks in to x 1600 - 120, Grenn
// comes 500 px from 1600 - 740 and stops 120 px short of the player, 70 px
// above him, and stays there as the fourth partner.  Pilka talks whoever
// led: her pictures are loaded for it unless she led already.
TEST_F(MansionScenes, GrennJoinsAsTheFourthPartnerWhereSheStopped) {
    const struct Case {
        const char* name;
        int leader;
    } cases[] = {{"Omra leading", PARTNER_OMRA}, {"Pilka leading", PARTNER_PILKA}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(WORLD_BAMBOO, 7);
        LeadWith(c.leader, 3);
        StandAt(60);
        gWorld.storyProgress = STORY_WENNA_FIRST_MET;
        PlayAreaMusic();
        WatchFiles();
        MashA();
        CheckStageExits();

        ASSERT_FALSE(CapReached());
        const GameWorld& w = gWorld;
        const PlayerState& p = gPlayerState;
        EXPECT_EQ(w.storyProgress, STORY_GRENN_JOINED);
        EXPECT_EQ(w.world, WORLD_BAMBOO);
        EXPECT_EQ(w.area, AREA_MANSION_ENTRANCE);
        EXPECT_EQ(p.partnerCount, 4);
        EXPECT_EQ(p.currentPartner, PARTNER_GRENN);
        EXPECT_EQ(p.x, 1480);
        EXPECT_EQ(p.y, 351);
        EXPECT_EQ(w.partnerX, 1360);
        EXPECT_EQ(w.partnerY, 281);
        EXPECT_EQ(Asked("Pilka-Walk1.png"), c.leader != PARTNER_PILKA);
        EXPECT_GT(IdlePictures(PARTNER_GRENN), 1u) << "Grenn's own pictures are loaded";
        EXPECT_EQ(IdlePictures(PARTNER_PILKA), 1u);
        EXPECT_TRUE(Asked("nakama.mp3"));
        EXPECT_TRUE(IsSoundPlaying(gSoundBank.areaMusic)) << "the area music after the jingle";
        EXPECT_EQ(w.prevPad, A) << "the press that closed the last notice";
        EXPECT_EQ(w.pad, A);
    }
}

// ---------------------------------------------------------------------------
// The doctor's remedy
// ---------------------------------------------------------------------------
// Into the lab at story 14 with Grenn leading and the bag over full: the
// party walks 400 px in from the left edge, the peach is shown without the
// full-bag warning and goes into no bag, and Pilka leads afterwards, 10 px
// above the player.
TEST_F(MansionScenes, TheRemedyPeachGoesIntoNoBag) {
    Load(WORLD_BAMBOO, 14);
    LeadWith(PARTNER_GRENN, 4);
    PlayerState& p = gPlayerState;
    p.bag.clear();
    for (int i = 0; i < 11; ++i) p.bag.push_back(MakeItemRecord(1 + i % 5));
    const std::vector<ItemRecord> bag = p.bag;
    p.coins = 1234;
    StandAt(gWorld.stageWidth - 60);
    const double y = p.y;
    gWorld.storyProgress = STORY_GRENN_JOINED;
    PlayAreaMusic();
    // The warning would be a white band under the banner; it is sampled in
    // the first frame that shows the peach.
    bool peachShown = false, sampled = false;
    uint32_t underBanner = 0;
    SetGamePathObserver([&](const std::string& path, bool) {
        if (path.find("GetItem.wav") != std::string::npos) peachShown = true;
    });
    MashA();
    for (int f = game_.Frame() + 1; f < cap_; ++f)
        game_.AtFrame(f, [&] {
            if (!peachShown || sampled) return;
            underBanner = Rgb(game_.Pixel(170, 150));
            sampled = true;
        });
    CheckStageExits();

    ASSERT_FALSE(CapReached());
    const GameWorld& w = gWorld;
    EXPECT_EQ(w.storyProgress, STORY_REMEDY_PEACH_RECEIVED);
    EXPECT_EQ(w.world, WORLD_BAMBOO);
    EXPECT_EQ(w.area, AREA_DOCTORS_LAB);
    EXPECT_EQ(p.x, 400);
    EXPECT_EQ(p.y, y);
    EXPECT_EQ(w.partnerX, 320);
    EXPECT_EQ(w.partnerY, y - 10);
    EXPECT_EQ(p.currentPartner, PARTNER_PILKA);
    EXPECT_GT(IdlePictures(PARTNER_PILKA), 1u) << "Pilka's own pictures are loaded";
    EXPECT_EQ(p.partnerCount, 4);
    EXPECT_EQ(p.coins, 1234);
    ASSERT_EQ(p.bag.size(), bag.size());
    for (size_t i = 0; i < bag.size(); ++i) {
        EXPECT_EQ(p.bag[i].id, bag[i].id) << i;
        EXPECT_EQ(p.bag[i].name, bag[i].name) << i;
    }
    ASSERT_TRUE(sampled);
    EXPECT_NE(underBanner, 0xFFFFFFu) << "no full-bag warning";
    EXPECT_TRUE(IsSoundPlaying(gSoundBank.areaMusic)) << "the area music plays on";
}

// A window closed on the way in ends every page at once; the scene still
// moves the story on, leaves Pilka leading and keeps none of its pictures.
TEST_F(MansionScenes, AClosedWindowStillMovesTheRemedyOnAndReleasesItsPictures) {
    Load(WORLD_BAMBOO, AREA_DOCTORS_LAB);
    LeadWith(PARTNER_PILKA, 4);
    StandAt(0);
    gWorld.partnerX = -80;
    gWorld.storyProgress = STORY_GRENN_JOINED;
    // The one-shot effect stays loaded until the next one replaces it.
    PlaySoundFile(".\\SE\\GetItem.wav");
    const int handles = CountLiveHandles();
    game_.CloseAtFrame(game_.Frame() + 45);   // on Pilka's first page, nothing pressed
    PlayPausaRemedyEvent();
    EXPECT_EQ(gWorld.storyProgress, STORY_REMEDY_PEACH_RECEIVED);
    EXPECT_EQ(gPlayerState.currentPartner, PARTNER_PILKA);
    EXPECT_EQ(CountLiveHandles(), handles);
}

// ---------------------------------------------------------------------------
// The lines
// ---------------------------------------------------------------------------
// The talk font's windows hold 27 full-width characters a line (54
// Shift-JIS bytes); no page ends in a run of full-width spaces.
TEST(MansionSceneTexts, EveryLineFitsItsWindow) {
    for (const auto& texts : {GrennJoinsTexts(), PausaRemedyTexts()}) {
        ASSERT_FALSE(texts.empty());
        for (const SceneText& t : texts) {
            SCOPED_TRACE(t.lines.line1);
            EXPECT_GT(SjisLength(t.lines.line1), 0);
            for (const std::string* line : {&t.lines.line1, &t.lines.line2, &t.lines.line3}) {
                EXPECT_LE(SjisLength(*line), 54) << *line;
                EXPECT_EQ(Utf8ToSjis(*line).find('?'), std::string::npos) << "every character in Shift-JIS";
                EXPECT_FALSE(line->ends_with("　")) << *line;
            }
        }
    }
}

}  // namespace
