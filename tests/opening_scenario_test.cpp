// A new game's opening played through the whole game from its start with
// scripted input: the prologue, the first partner joining with the practice
// battle declined, the road to the king fuzzball and his battle, the pipe
// into the village and the arrival there, and the first trip of the travel
// menu with the first chapter's title card.  The road is walked by the road
// pilot; the scenes' pages are turned with A as soon as they are up, and
// the road's battles and the king's are fought from the pad as a player
// fights them.  At each step the story, the party, the place
// and the music are read off the field a few frames after it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_entry.h"
#include "events/story_ladder.h"
#include "events/story_progress.h"
#include "exploration/travel_menu.h"
#include "field/field_battle.h"
#include "field/field_frame.h"
#include "field/game_driver.h"
#include "field/game_world.h"
#include "field/places.h"
#include "field/stage_exits.h"
#include "harness/battle_fixture.h"
#include "harness/event_battle_fixture.h"
#include "harness/field_fixture.h"
#include "harness/road_pilot.h"
#include "harness/story_chapters.h"
#include "harness/story_pilot.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/config.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr int FRAME_CAP = 30000;
constexpr int KEY_HELD_AFTER_SCENE = StoryPilot::KEY_HELD_AFTER_SCENE;

std::string FileName(const std::string& path) { return path.substr(path.find_last_of("\\/") + 1); }

// The tracks an area can play on the way (the road and the forest's edge
// share one), told apart from the scenes' music, jingles and battle music.
bool IsAreaTrack(const std::string& file) { return file == "Stage0.mp3" || file == "Town.mp3" || file == "Cave.mp3"; }

// What a step of the opening left, a few field frames after it.
struct Snapshot {
    bool taken = false;
    int story = -1, side = -1, world = -1, area = -1;
    int partnerCount = -1, currentPartner = -1, comboUnlocked = -1;
    double x = 0, vy = 0;
    size_t fieldEnemies = 0;
    int battleEnemies = -1;   // the enemies of the last battle set up
    std::string areaTrack;   // the last area track loaded
    bool musicPlaying = false;
    std::vector<std::string> tracksSoFar;   // every piece of music asked for up to here
    bool hasVillager = false;
    double villagerY = 0;
    Facing villagerFacing = FACING_RIGHT;
};

class OpeningScenario : public ::testing::Test {
protected:
    void TearDown() override { SetGamePathObserver(nullptr); }

    Snapshot Take() const {
        const GameWorld& w = gWorld;
        const PlayerState& p = gPlayerState;
        Snapshot s;
        s.taken = true;
        s.story = w.storyProgress;
        s.side = w.sideProgress;
        s.world = w.world;
        s.area = w.area;
        s.partnerCount = p.partnerCount;
        s.currentPartner = p.currentPartner;
        s.comboUnlocked = p.comboUnlocked;
        s.x = p.x;
        s.vy = p.vy;
        s.fieldEnemies = w.fieldEnemies.size();
        s.battleEnemies = gEnemyCount;
        for (const std::string& t : tracks_)
            if (IsAreaTrack(t)) s.areaTrack = t;
        s.musicPlaying = IsSoundPlaying(gSoundBank.areaMusic) != 0;
        s.tracksSoFar = tracks_;
        s.hasVillager = !w.npcs.empty();
        if (s.hasVillager) {
            s.villagerY = w.npcs[0].y;
            s.villagerFacing = w.npcs[0].facing;
        }
        return s;
    }

    static bool Heard(const Snapshot& s, const std::string& track) {
        return std::find(s.tracksSoFar.begin(), s.tracksSoFar.end(), track) != s.tracksSoFar.end();
    }
    // Whether `later` was last asked for after `earlier` was.
    static bool LoadedAfter(const Snapshot& s, const std::string& earlier, const std::string& later) {
        const auto last = [&s](const std::string& t) {
            const auto it = std::find(s.tracksSoFar.rbegin(), s.tracksSoFar.rend(), t);
            return it == s.tracksSoFar.rend() ? -1 : static_cast<int>(s.tracksSoFar.rend() - it);
        };
        return last(earlier) >= 0 && last(later) > last(earlier);
    }

    std::vector<std::string> tracks_;
    bool chapterLogoShown_ = false;
};

// The whole opening from the title's "new game": every trigger on the way
// fires once, in order, each scene leaves the party in the field where the
// next one waits, and the key that closed a scene's last page does not act
// in the field (the player, still holding it, does not jump).
TEST_F(OpeningScenario, ANewGamePlaysFromTheHomeToTheFirstChapterCard) {
    SetGamePathObserver([this](const std::string& path, bool) {
        if (path.find("BGM") != std::string::npos) tracks_.push_back(FileName(path));
        if (path.find("Rogo-Stage1.png") != std::string::npos) chapterLogoShown_ = true;
    });

    // The opening as the story's chain plays it, without its closing save:
    // from the title, the road pilot walks, a battle pilot plays the scenes
    // and fights the king's battle.
    ChapterScript script = OpeningChapter();
    script.legs.pop_back();
    script.frameCap = FRAME_CAP;
    bool kingFought = false;
    script.onSceneMenu = [&kingFought] {
        if (gEnemyCount > 0) kingFought = true;
    };
    // Each step is read off the field once the key held after it is let go.
    Snapshot omraJoined, kingBeaten, villageReached, chapterBegun;
    int storySeen = -1, seenAt = 0;
    // The field frames, and those with the status bar down: the pilot reads
    // the HP it heals by from the bar, raised as a player raises it.
    int fieldFrames = 0, barDownFrames = 0, lastFieldFrame = FieldFramesBegun();
    script.onFlip = [&] {
        const GameWorld& w = gWorld;
        if (FieldFramesBegun() != lastFieldFrame) {
            lastFieldFrame = FieldFramesBegun();
            ++fieldFrames;
            if (w.hudOffset == 0) ++barDownFrames;
        }
        if (w.storyProgress != storySeen) {
            storySeen = w.storyProgress;
            seenAt = GetFlipCount();
        }
        const bool settled = GetFlipCount() == seenAt + KEY_HELD_AFTER_SCENE;
        if (settled && w.storyProgress == STORY_OMRA_JOINED) omraJoined = Take();
        if (settled && w.storyProgress == STORY_KEDAMA_KING_BEATEN) kingBeaten = Take();
        if (settled && w.storyProgress == STORY_VILLAGE_REACHED) villageReached = Take();
        // The trip's last frame: the walk into the forest's edge.
        if (w.storyProgress == STORY_CHAPTER1_STARTED && w.world == WORLD_FOREST) chapterBegun = Take();
    };

    const ChapterRun run = PlayChapter(HeadlessGame::GeneratedGameCopy("opening-scenario"), script);
    const std::vector<std::string>& scenes = run.scenes;

    EXPECT_TRUE(run.lost.empty()) << run.lost;
    EXPECT_FALSE(run.capReached) << "the frame cap was reached " << run.stall;
    EXPECT_TRUE(run.roadDone) << "visited " << Describe(run.visited);
    const std::vector<Stage> visited = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 7}, {0, 8}, {2, 1}};
    EXPECT_EQ(run.visited, visited) << Describe(run.visited);
    EXPECT_EQ(scenes, (std::vector<std::string>{"PlayKedamaKingEvent", "PlayVillageArrivalEvent"}))
        << "no ghost, no doctor, no fog, no arrival scene on this trip";
    EXPECT_EQ(run.story, STORY_CHAPTER1_STARTED);
    EXPECT_GT(barDownFrames * 10, fieldFrames * 9) << barDownFrames << " of " << fieldFrames << " field frames";

    // Omra has joined on the road outside the home, the practice declined:
    // no battle was fought, the road's music plays.
    ASSERT_TRUE(omraJoined.taken);
    EXPECT_EQ(omraJoined.world, WORLD_VILLAGE);
    EXPECT_EQ(omraJoined.area, AREA_ROAD_START);
    EXPECT_EQ(omraJoined.partnerCount, 1);
    EXPECT_EQ(omraJoined.currentPartner, PARTNER_OMRA);
    EXPECT_EQ(omraJoined.comboUnlocked, 0);
    EXPECT_NEAR(omraJoined.x, 120, 4) << "where the prologue's walk-in stopped";
    EXPECT_GE(omraJoined.vy, 0) << "the A that answered the offer made the player jump";
    EXPECT_EQ(omraJoined.areaTrack, "Stage0.mp3");
    EXPECT_TRUE(omraJoined.musicPlaying);
    EXPECT_TRUE(Heard(omraJoined, "Event01.mp3")) << "the prologue's music";
    EXPECT_TRUE(Heard(omraJoined, "nakama.mp3")) << "the join jingle";
    EXPECT_EQ(omraJoined.battleEnemies, 0) << "no practice battle";

    // The king is beaten on the road's last stretch: the combo learned, the
    // king gone from the field, the road's music back on.
    ASSERT_TRUE(kingBeaten.taken);
    EXPECT_TRUE(kingFought) << "the king's battle reached its command menu";
    EXPECT_EQ(kingBeaten.world, WORLD_VILLAGE);
    EXPECT_EQ(kingBeaten.area, AREA_KEDAMA_KING_ROAD);
    EXPECT_EQ(kingBeaten.partnerCount, 1);
    EXPECT_EQ(kingBeaten.currentPartner, PARTNER_OMRA);
    EXPECT_EQ(kingBeaten.comboUnlocked, 1);
    EXPECT_EQ(kingBeaten.fieldEnemies, 0u);
    EXPECT_GE(kingBeaten.vy, 0) << "the A that closed the last page made the player jump";
    EXPECT_TRUE(Heard(kingBeaten, "ta42.mp3")) << "the king's scene music";
    EXPECT_EQ(kingBeaten.areaTrack, "Stage0.mp3");
    EXPECT_TRUE(kingBeaten.musicPlaying);

    // In the village square, Oskie stands where the chase left her, facing
    // the party; the village's music plays.
    ASSERT_TRUE(villageReached.taken);
    EXPECT_EQ(villageReached.world, WORLD_VILLAGE);
    EXPECT_EQ(villageReached.area, AREA_VILLAGE_SQUARE);
    EXPECT_EQ(villageReached.partnerCount, 1);
    EXPECT_EQ(villageReached.currentPartner, PARTNER_OMRA);
    EXPECT_NEAR(villageReached.x, 1390, 4);
    EXPECT_GE(villageReached.vy, 0) << "the A that closed the last page made the player jump";
    ASSERT_TRUE(villageReached.hasVillager);
    EXPECT_EQ(villageReached.villagerY, 343);
    EXPECT_EQ(villageReached.villagerFacing, FACING_LEFT);
    EXPECT_EQ(villageReached.areaTrack, "Town.mp3");
    EXPECT_TRUE(villageReached.musicPlaying);

    // The first trip: the chapter's card, then the forest's edge with its
    // music; the party as it was.
    ASSERT_TRUE(chapterBegun.taken);
    EXPECT_TRUE(chapterLogoShown_);
    EXPECT_EQ(chapterBegun.side, 0);
    EXPECT_EQ(chapterBegun.world, WORLD_FOREST);
    EXPECT_EQ(chapterBegun.area, 1);
    EXPECT_EQ(chapterBegun.partnerCount, 1);
    EXPECT_EQ(chapterBegun.currentPartner, PARTNER_OMRA);
    EXPECT_EQ(chapterBegun.comboUnlocked, 1);
    EXPECT_TRUE(Heard(chapterBegun, "stage_logo_short.mp3")) << "the card's music";
    EXPECT_EQ(chapterBegun.areaTrack, "Stage0.mp3");
    EXPECT_TRUE(LoadedAfter(chapterBegun, "stage_logo_short.mp3", "Stage0.mp3"))
        << "the forest's music follows the card's";
    EXPECT_TRUE(chapterBegun.musicPlaying);
    std::printf("  %s\n", SittingLine(script, run).c_str());
}

}  // namespace
