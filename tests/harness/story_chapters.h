// The story's chapters played through the whole game with scripted input.
// Each chapter is one sitting at the game: the program starts on the game
// folder, its title's START is pressed and slot 1 chosen on the file
// select, which continues the slot's save (the opening, on an empty slot,
// starts a new game), and the chapter's road ends at a save block struck
// and answered "はい", so that the next sitting goes on from the file this
// one wrote.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "field/places.h"
#include "harness/road_pilot.h"
#include "shell/save_file.h"

// The village square, where the sittings rest, shop and save, and its
// stage objects the roads use, by their place in its list.
constexpr Stage SQUARE{WORLD_VILLAGE, AREA_VILLAGE_SQUARE};
constexpr int SQUARE_SAVE_BLOCK = 1;
constexpr int INN_DOOR = 2, SHOP_DOOR = 3, HUT_DOOR = 4;

struct ChapterScript {
    const char* name = "";
    bool newGame = false;   // false: continue from the slot's save
    std::vector<Leg> legs;
    int frameCap = 30000;
    // As StoryPilot's: scenes played with their own pad, a scene battle's
    // menu, a hook on every flip, scenes whose battle is fled.
    std::map<std::string, std::function<uint32_t()>> scenePads;
    // As StoryPilot's: scenes that are a field of their own, walked by the
    // road pilot between their battles.
    std::set<std::string> fieldScenes;
    std::function<void()> onSceneMenu;
    std::function<void()> onFlip;
    std::set<std::string> fleeScenes;
    // Asked first on every frame out of a scene: true with `pad` set takes
    // the frame from the road pilot (the opening's pages before any scene
    // is told of).
    std::function<bool(uint32_t& pad)> padOverride;
};

struct ChapterRun {
    bool roadDone = false;   // every leg, the last one the save, done
    bool capReached = false;
    int frames = 0;
    int fieldBattles = 0;
    int battles = 0;         // every battle fought, the scenes' too
    int turns = 0;           // the player's turns in them
    int lowestHp = 0;        // the lowest HP the player fell to
    int level = 0;           // as the sitting ended
    std::string stall;       // the battle, turn and phase the cap struck in
    std::string lost;        // the battle lost, or where the player went down
    int story = -1;          // the story value as the sitting ended
    std::vector<std::string> scenes;
    std::vector<Stage> visited;
};

// The seed the story's sittings start the random numbers from:
// STORY_PILOT_SEED in the environment, else 1.  The game seeds from the
// clock, so a player meets a different one every time; the sittings are
// played with several to show that the road does not rest on one.
uint32_t StoryPilotSeed();

// Plays `script` on the game in `folder` (a private copy: the sitting
// writes its save there), the random numbers seeded with `seed`.
ChapterRun PlayChapter(const std::string& folder, const ChapterScript& script, uint32_t seed = StoryPilotSeed());
// "<sitting>: <frames> frames, <battles> battles fought, <turns> turns,
// lowest HP <hp>, level <level>"
std::string SittingLine(const ChapterScript& script, const ChapterRun& run);

// A sitting that only writes slot 1's save: a new game's state with
// `arrange` applied over it, written by the game's own save.  The first
// sitting of a chapter played on its own starts from it.
void WriteStartSave(const std::string& folder, const std::function<void()>& arrange);

// Slot 1's save in `folder`, as the game wrote it.
SaveRecord ReadChapterSave(const std::string& folder);

// A sitting that only loads slot 1's save, as the next chapter's sitting
// will, and runs `check` on the game it leaves before letting it go.
void WithChapterSaveLoaded(const std::string& folder, const std::function<void()>& check);

// The chapters, each from the save the one before it ends on.
// A new game to the first chapter's card: story 4, saved in world 2 area 1.
ChapterScript OpeningChapter();
// Story 4 in world 2 area 1 to the decision to see the doctor: story 9,
// saved at the village square's save block (world 0 area 8).
ChapterScript ChapterOne();
// Story 9 at the village square's save block to the Wenna rematch won:
// story 16, saved at the square's save block again (the travel menu's
// edge is the square's right one).
ChapterScript ChapterTwo();
// The two ghost ambushes under the village, from the square's save block
// at story 16 and back to it: the story stays where it was, and the ghost
// count goes up by two.
ChapterScript GhostsUnderTheVillage();
// Story 16 to the end of this version: story 28.
ChapterScript ChaptersThreeAndFour();
// From the village square's save block to the dojo and back, saved there
// again, the story where it was: Fribb beaten (after the second chapter),
// then Kosti (after the fourth).
ChapterScript DojoFirstMaster();
ChapterScript DojoSecondMaster();
