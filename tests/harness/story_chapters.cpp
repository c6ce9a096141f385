/*
 * Plays story chapters from the title onwards in a headless game, and writes, reads and loads the
 * slot 1 save that carries the story from one chapter to the next. PlayChapter resets the global
 * state, gives the script to a StoryPilot, runs the title and then the game, and copies the
 * pilot's tallies into a ChapterRun. The save helpers work on the same slot in a given folder, so
 * the folder is what links the sittings. Since the game's state is global, these runs begin with a
 * reset and blank gWorld when they finish.
 */
#include "harness/story_chapters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "battle/battle_entry.h"
#include "events/story_progress.h"
#include "field/game_driver.h"
#include "field/game_world.h"
#include "field/places.h"
#include "field/stage_graphics.h"
#include "harness/battle_fixture.h"
#include "harness/field_fixture.h"
#include "harness/harness.h"
#include "harness/story_pilot.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/save_file.h"
#include "shell/sound_bank.h"
#include "shell/title.h"

namespace {

// The state as the program holds it when it starts.
void StartedProgram() {
    // Callers start the HeadlessGame before coming here. LoadSoundBank has to follow the blank
    // SoundBank, which would otherwise wipe what it loaded.
    gWorld = GameWorld();
    gPlayerState = PlayerState();
    gSoundBank = SoundBank();
    gBattlePhase = BATTLE_PHASE_NONE;
    ResetBattleState();
    ResetButtonEdgeDetector();
    LoadSoundBank();
    gConfig = DefaultConfig();
}

// The state as the program holds it when it starts, slot 1 chosen.
void FreshProgram() {
    // For the helpers that skip the title: PlayChapter leaves the slot to the file select and
    // checks afterwards that it was 1.
    StartedProgram();
    gWorld.saveSlot = 1;
}

}  // namespace

uint32_t StoryPilotSeed() {
    const char* text = std::getenv("STORY_PILOT_SEED");
    if (text == nullptr || *text == '\0') return 1;
    char* end = nullptr;
    const unsigned long seed = std::strtoul(text, &end, 10);
    // strtoul stops at the first character that is not part of the number, so "12x" leaves end at
    // the x: the test is marked failed and seed 1 is used. An unset or empty variable gives 1
    // without a failure.
    if (*end != '\0') {
        ADD_FAILURE() << "STORY_PILOT_SEED is not a number: " << text;
        return 1;
    }
    return static_cast<uint32_t>(seed);
}

ChapterRun PlayChapter(const std::string& folder, const ChapterScript& script, uint32_t seed) {
    ChapterRun run;
    HeadlessGame game(folder, seed);
    if (!game.Started()) {
        ADD_FAILURE() << script.name << ": the platform did not start";
        return run;
    }
    StartedProgram();
    // The two flags must differ: a new game needs slot 1 empty, a continued one needs a save
    // there. When they are equal the failure is recorded, but the chapter is still played.
    if (script.newGame == SaveFileExists(1))
        ADD_FAILURE() << script.name << (script.newGame ? ": slot 1 is not empty" : ": no save to continue from");

    {
        // The inner block ends the pilot's life before gWorld is blanked and while the
        // HeadlessGame still exists.
        StoryPilot pilot(script.legs);
        pilot.scenePads = script.scenePads;
        pilot.fieldScenes = script.fieldScenes;
        pilot.fleeScenes = script.fleeScenes;
        pilot.onSceneMenu = script.onSceneMenu;
        pilot.onFlip = script.onFlip;
        pilot.padOverride = script.padOverride;
        pilot.Install(script.frameCap);
        const int start = game.Frame();
        // As the program runs once its window is up: the title, and the
        // game on the slot the file select chose.
        pilot.SetOnTitle(true);
        const bool chosen = RunTitle() != -1;
        pilot.SetOnTitle(false);
        if (!chosen) ADD_FAILURE() << script.name << ": the title did not lead into the game";
        if (gWorld.saveSlot != 1) ADD_FAILURE() << script.name << ": slot " << int{gWorld.saveSlot} << " was chosen";
        // When the title gave -1 the game is not run, yet the tallies below are still filled in,
        // so the caller gets a record of the failed sitting.
        if (chosen) RunGame();
        run.frames = game.Frame() - start;
        run.roadDone = pilot.Road().Done();
        run.capReached = pilot.CapReached();
        run.fieldBattles = pilot.FieldBattles();
        run.battles = pilot.Battles();
        run.turns = pilot.Turns();
        run.lowestHp = pilot.LowestHp();
        run.level = gPlayerState.level;
        run.stall = pilot.Stall();
        run.lost = pilot.Lost();
        // Copied out here because gWorld is replaced just below; the caller could no longer read
        // the progress from it.
        run.story = gWorld.storyProgress;
        run.scenes = pilot.Scenes();
        run.visited = pilot.Road().Visited();
    }
    gWorld = GameWorld();
    return run;
}

std::string SittingLine(const ChapterScript& script, const ChapterRun& run) {
    return std::string(script.name) + ": " + std::to_string(run.frames) + " frames, " + std::to_string(run.battles) +
           " battles fought, " + std::to_string(run.turns) + " turns, lowest HP " + std::to_string(run.lowestHp) +
           ", level " + std::to_string(run.level);
}

void WriteStartSave(const std::string& folder, const std::function<void()>& arrange) {
    HeadlessGame game(folder);
    ASSERT_TRUE(game.Started());
    FreshProgram();
    gWorld.StartGame();
    // The new game is set up first, so arrange changes a state that already stands, and its
    // changes are what the save holds.
    arrange();
    ASSERT_TRUE(WriteSaveFile(1));
    gWorld = GameWorld();
}

SaveRecord ReadChapterSave(const std::string& folder) {
    std::ifstream file(folder + "/" + SaveFileName(1), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    SaveRecord record;
    // EXPECT, because gtest's ASSERT macros need a function returning void. After a failure the
    // caller still receives the record, as far as it was filled.
    EXPECT_EQ(ParseSaveText(text.str(), record), SaveParse::Complete);
    return record;
}

void WithChapterSaveLoaded(const std::string& folder, const std::function<void()>& check) {
    HeadlessGame game(folder);
    ASSERT_TRUE(game.Started());
    FreshProgram();
    // Set between the two calls: FreshProgram replaces gWorld and would clear it, and StartGame
    // has to find it set to continue from slot 1.
    gWorld.continueFromSave = 1;
    gWorld.StartGame();
    check();
    FreeCollisionGrid();
    gWorld = GameWorld();
    gPlayerState = PlayerState();
}

ChapterScript OpeningChapter() {
    constexpr int R = 1;
    ChapterScript s;
    s.name = "the opening";
    s.newGame = true;
    s.legs = {
        {Leg::WALK, R, {0, 2}}, {Leg::WALK, R, {0, 3}}, {Leg::WALK, R, {0, 4}}, {Leg::WALK, R, {0, 5}},
        {Leg::WALK, R, {0, 7}}, {Leg::PIPE, 0, SQUARE},
        // Heals from the shop with what the road paid.
        {Leg::DOOR, SHOP_DOOR, SQUARE}, {Leg::BUY, 0, SQUARE}, {Leg::DOOR, SHOP_DOOR, SQUARE},
        // Off the square's right edge: the travel menu, its first row, the card.
        {Leg::WALK, R, {2, 1}},
        {Leg::SAVE, 0, {2, 1}},
    };
    // The opening's pages, and "no" to the practice (down and A together),
    // come before any scene the game tells of.
    s.padOverride = [](uint32_t& pad) {
        // From this point in the story on, the override leaves the pad as it was passed in.
        if (gWorld.storyProgress >= STORY_OMRA_JOINED) return false;
        // Held on odd flips and let go on even ones, so that the buttons are pressed anew every
        // second flip: flip 7 gives down and A, flip 8 nothing, flip 9 both again.
        pad = GetFlipCount() % 2 ? BUTTON_A | PAD_DOWN : 0u;
        return true;
    };
    return s;
}
