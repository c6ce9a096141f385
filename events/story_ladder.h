// The story ladder in one place: every value of GameWorld.storyProgress,
// the scene (or title card) that writes it, where that scene is started
// from and the exact test its trigger puts to the value; and beside it the
// scenes off the ladder, whose tests read the side counter or the story.
// The trigger sites take their tests from here (StoryTriggerOpen,
// SideSceneOpen); the stage exits build their scene calls from these rows.
//
// Along the normal path each test admits the value the rung before left,
// so the value climbs one step at a time; where a test is an upper bound
// the scene still writes its own fixed value.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "events/story_events.h"
#include "events/story_progress.h"

// Where a scene is started from.
enum class StorySite : uint8_t {
    NONE,              // written by the new game itself
    NEW_GAME,          // right after the prologue of a new game: the game's start,
                       // the config page's load and the game over; no story test
    STAGE_EXIT,        // an edge exit (CheckStageExits)
    PIPE_ARRIVAL,      // arriving through a pipe (WarpThroughPipe)
    FIELD_CONFIRM,     // a fresh A next to a stage object (UpdatePlayerControl)
    TRAVEL_CARD,       // the travel menu, between the walk-out and the load
    TRAVEL_ARRIVAL,    // the travel menu, after the destination's fade-in
    VILLAGE_RETURN,    // out of a village house's door, and after a load
    AFTER_SCENE,       // called by the scene of the rung before, and after a load
    TALK,              // talking to a villager
    ITEM_MENU,         // an item used from the pause menu
};

// The test a trigger puts to a counter.
struct StoryTest {
    enum Kind : uint8_t {
        NONE,      // never on its own (the site calls the scene unconditionally)
        BELOW,     // v < value
        AT_MOST,   // v <= value
        IS,        // v == value
        FROM_TO,   // value <= v <= value2
        AT_LEAST,  // v >= value
        ALWAYS,    // no test
    };
    Kind kind = NONE;
    int16_t value = 0, value2 = 0;

    constexpr bool Holds(int v) const {
        switch (kind) {
            case NONE: return false;
            case BELOW: return v < value;
            case AT_MOST: return v <= value;
            case IS: return v == value;
            case FROM_TO: return v >= value && v <= value2;
            case AT_LEAST: return v >= value;
            case ALWAYS: return true;
        }
        return false;
    }
};

// When a crossing's scene plays: before the walk into the new area (the
// screen still black) or after it.
enum class CrossingTime : uint8_t { AFTER_FADE_IN, BEFORE_FADE_IN };

// One rung: the value, its constant's name, the scene that writes it and
// its trigger.  `place` and `edge` name the area a stage exit leaves (the
// right edge unless `leftEdge`) or the area a pipe arrives in.
struct StoryRung {
    int16_t value = 0;
    const char* constant = nullptr;
    const char* scene = nullptr;
    void (*play)() = nullptr;
    StorySite site = StorySite::NONE;
    int16_t world = -1, area = -1;
    bool leftEdge = false;
    CrossingTime time = CrossingTime::AFTER_FADE_IN;
    StoryTest test;
    const char* where = nullptr;   // the trigger in words, every site of it
};

namespace story_ladder_rows {
constexpr StoryTest Below(int v) { return {StoryTest::BELOW, static_cast<int16_t>(v)}; }
constexpr StoryTest AtMost(int v) { return {StoryTest::AT_MOST, static_cast<int16_t>(v)}; }
constexpr StoryTest Is(int v) { return {StoryTest::IS, static_cast<int16_t>(v)}; }
constexpr StoryTest FromTo(int a, int b) {
    return {StoryTest::FROM_TO, static_cast<int16_t>(a), static_cast<int16_t>(b)};
}
constexpr StoryTest AtLeast(int v) { return {StoryTest::AT_LEAST, static_cast<int16_t>(v)}; }
constexpr StoryTest NoTest() { return {}; }
constexpr CrossingTime AFTER = CrossingTime::AFTER_FADE_IN;
constexpr CrossingTime BEFORE = CrossingTime::BEFORE_FADE_IN;
using S = StorySite;

#define STORY_RUNG_SCENE(f) #f, &f

// Row v is the rung of value v.
inline constexpr StoryRung LADDER[] = {
    // clang-format off
    {STORY_NEW_GAME, "STORY_NEW_GAME", "StartGame", nullptr, S::NONE, -1, -1, false,
     AFTER, NoTest(), "a new game"},
    {STORY_OMRA_JOINED, "STORY_OMRA_JOINED", STORY_RUNG_SCENE(PlayPartnerJoinsEventOmra),
     S::NEW_GAME, -1, -1, false, AFTER, NoTest(),
     "a new game, right after the prologue: the game's start, the config page's load, the game over"},
    {STORY_KEDAMA_KING_BEATEN, "STORY_KEDAMA_KING_BEATEN", STORY_RUNG_SCENE(PlayKedamaKingEvent),
     S::STAGE_EXIT, 0, 5, false, AFTER, Below(2),
     "exit world 0 area 5 right edge to area 7, after the fade-in"},
    {STORY_VILLAGE_REACHED, "STORY_VILLAGE_REACHED", STORY_RUNG_SCENE(PlayVillageArrivalEvent),
     S::PIPE_ARRIVAL, 0, 8, false, AFTER, Below(3),
     "a pipe arriving in world 0 area 8"},
    {STORY_CHAPTER1_STARTED, "STORY_CHAPTER1_STARTED", "ShowChapterLogo(0)", nullptr,
     S::TRAVEL_CARD, 2, 1, false, BEFORE, Below(4),
     "the travel menu, destination row 0"},
    {STORY_LORRIM_JOINED, "STORY_LORRIM_JOINED", STORY_RUNG_SCENE(PlayPartnerJoinsEventLorrim),
     S::STAGE_EXIT, 2, 2, false, AFTER, AtMost(4),
     "exit world 2 area 2 right edge to area 3, after the fade-in"},
    {STORY_PAPER_MODE_LEARNED, "STORY_PAPER_MODE_LEARNED", STORY_RUNG_SCENE(PlayBlackBoxEvent),
     S::FIELD_CONFIRM, 2, 6, false, AFTER, Below(6),
     "a fresh A next to a stage object of type 16 (the black box)"},
    {STORY_DOLL_CHASE_CLEARED, "STORY_DOLL_CHASE_CLEARED", STORY_RUNG_SCENE(RunScriptedFieldSequence),
     S::STAGE_EXIT, 2, 6, false, AFTER, Is(6),
     "exit world 2 area 6 right edge to area 7, after the fade-in"},
    {STORY_BRISA_BEATEN, "STORY_BRISA_BEATEN", STORY_RUNG_SCENE(PlayBrisaEvent),
     S::STAGE_EXIT, 2, 7, false, BEFORE, Below(8),
     "exit world 2 area 7 right edge to area 8, before the fade-in"},
    {STORY_DOCTOR_VISIT_DECIDED, "STORY_DOCTOR_VISIT_DECIDED", STORY_RUNG_SCENE(PlayDecideToVisitDoctorEvent),
     S::VILLAGE_RETURN, 0, 8, false, AFTER, Is(8),
     "out of a village house once the door has closed; the game's start after a load; the config page's "
     "load when continuing"},
    {STORY_CHAPTER2_STARTED, "STORY_CHAPTER2_STARTED", "ShowChapterLogo(1)", nullptr,
     S::TRAVEL_CARD, 3, 1, false, BEFORE, Below(10),
     "the travel menu, destination row 1"},
    {STORY_PILKA_JOINED, "STORY_PILKA_JOINED", STORY_RUNG_SCENE(PlayPartnerJoinsEventPilka),
     S::STAGE_EXIT, 3, 4, false, AFTER, AtMost(10),
     "exit world 3 area 4 right edge (at the bottom) to area 5, after the fade-in"},
    {STORY_SUPER_HAMMER_FOUND, "STORY_SUPER_HAMMER_FOUND", STORY_RUNG_SCENE(PlaySuperHammerChestEvent),
     S::FIELD_CONFIRM, -1, -1, false, AFTER, Below(12),
     "a fresh A next to a stage object of type 22 (a chest)"},
    {STORY_WENNA_FIRST_MET, "STORY_WENNA_FIRST_MET", STORY_RUNG_SCENE(PlayWennaChallengeEvent),
     S::STAGE_EXIT, 3, 10, false, BEFORE, AtMost(12),
     "exit world 3 area 10 right edge to area 11, before the fade-in"},
    {STORY_GRENN_JOINED, "STORY_GRENN_JOINED", STORY_RUNG_SCENE(PlayPartnerJoinsEventGrenn),
     S::STAGE_EXIT, 3, 7, true, AFTER, Is(13),
     "exit world 3 area 7 left edge to area 6, after the fade-in"},
    {STORY_REMEDY_PEACH_RECEIVED, "STORY_REMEDY_PEACH_RECEIVED", STORY_RUNG_SCENE(PlayPausaRemedyEvent),
     S::STAGE_EXIT, 3, 14, false, BEFORE, Is(14),
     "exit world 3 area 14 right edge to area 15, before the fade-in"},
    {STORY_WENNA_BEATEN, "STORY_WENNA_BEATEN", STORY_RUNG_SCENE(PlayWennaRematchEvent),
     S::STAGE_EXIT, 3, 10, false, BEFORE, Is(15),
     "exit world 3 area 10 right edge to area 11, before the fade-in"},
    {STORY_CHAPTER3_STARTED, "STORY_CHAPTER3_STARTED", "ShowChapterLogo(2)", nullptr,
     S::TRAVEL_CARD, 4, 1, false, BEFORE, Below(17),
     "the travel menu, destination row 2"},
    {STORY_DAKKA_JOINED, "STORY_DAKKA_JOINED", STORY_RUNG_SCENE(PlayPartnerJoinsEventDakka),
     S::TRAVEL_ARRIVAL, 4, 1, false, AFTER, Below(18),
     "the travel menu after the arrival's fade-in, destination row 2"},
    {STORY_DARKNESS_EXPLAINED, "STORY_DARKNESS_EXPLAINED", STORY_RUNG_SCENE(PlayDarknessTutorialEvent),
     S::PIPE_ARRIVAL, 4, 3, false, AFTER, Below(19),
     "a pipe arriving in world 4 area 3"},
    {STORY_WATER_EXPLAINED, "STORY_WATER_EXPLAINED", STORY_RUNG_SCENE(PlayWaterTutorialEvent),
     S::PIPE_ARRIVAL, 4, 5, false, AFTER, Below(20),
     "a pipe arriving in world 4 area 5 while the water is raised"},
    {STORY_SUPER_BOOTS_FOUND, "STORY_SUPER_BOOTS_FOUND", STORY_RUNG_SCENE(PlaySuperBootsChestEvent),
     S::FIELD_CONFIRM, -1, -1, false, AFTER,
     FromTo(12, 20), "a fresh A next to a stage object of type 22 (a chest)"},
    {STORY_OLMO_BEATEN, "STORY_OLMO_BEATEN", STORY_RUNG_SCENE(PlayOlmoRampageEvent),
     S::STAGE_EXIT, 4, 12, false, BEFORE, Below(22),
     "exit world 4 area 12 right edge to area 13, before the fade-in"},
    {STORY_FOG_ARRIVED, "STORY_FOG_ARRIVED", STORY_RUNG_SCENE(PlayFogArrivesEvent),
     S::AFTER_SCENE, -1, -1, false, AFTER, Is(22),
     "called by the Olmo scene right after it writes 22; the game's start after a load"},
    {STORY_SUNFLOWER_FIELD_REACHED, "STORY_SUNFLOWER_FIELD_REACHED", STORY_RUNG_SCENE(PlaySunflowerFieldArrivalEvent),
     S::TRAVEL_ARRIVAL, 5, 1, false, AFTER, AtMost(23),
     "the travel menu after the arrival's fade-in, destination row 3"},
    {STORY_SORREL_GLIMPSED, "STORY_SORREL_GLIMPSED", STORY_RUNG_SCENE(PlaySorrelGlimpseEvent),
     S::STAGE_EXIT, 5, 1, false, AFTER, Is(24),
     "exit world 5 area 1 right edge to area 2, after the fade-in"},
    {STORY_SORREL_JOINED, "STORY_SORREL_JOINED", STORY_RUNG_SCENE(PlayPartnerJoinsEventSorrel),
     S::STAGE_EXIT, 5, 4, false, BEFORE, Below(26),
     "exit world 5 area 4 right edge to area 5, before the fade-in"},
    {STORY_ORRUN_SISTERS_BEATEN, "STORY_ORRUN_SISTERS_BEATEN", STORY_RUNG_SCENE(PlayOrrunSistersEvent),
     S::STAGE_EXIT, 5, 7, false, BEFORE, Below(27),
     "exit world 5 area 7 right edge to area 8, before the fade-in"},
    {STORY_VERSION_END, "STORY_VERSION_END", STORY_RUNG_SCENE(PlayLupineFinaleEvent),
     S::STAGE_EXIT, 5, 14, false, BEFORE, Below(28),
     "exit world 5 area 14 right edge to area 15, before the fade-in"},
    // clang-format on
};
}  // namespace story_ladder_rows

// The scenes off the ladder: they never write the story value.
enum class SideScene : uint8_t {
    FIRST_GHOST_AMBUSH,
    SECOND_GHOST_AMBUSH,
    TURN_BACK_UNTIL_REMEDY,
    TURN_BACK_AFTER_SISTERS,
    RETURN_GATE,
    TALK_TO_OSKIE,
};

struct SideSceneRow {
    SideScene scene = SideScene::FIRST_GHOST_AMBUSH;
    const char* name = nullptr;
    void (*play)() = nullptr;
    StorySite site = StorySite::NONE;
    int16_t world = -1, area = -1;
    CrossingTime time = CrossingTime::AFTER_FADE_IN;
    // On the ghosts survived (the side counter mod DOJO_STEP) when set,
    // else on the story value.
    bool onGhostCount = false;
    StoryTest test;
    const char* where = nullptr;
    const char* effect = nullptr;   // on the counters
};

namespace story_ladder_rows {
// Row k is SideScene k.
inline constexpr SideSceneRow SIDE[] = {
    {SideScene::FIRST_GHOST_AMBUSH, STORY_RUNG_SCENE(PlayFirstGhostAmbushEvent), StorySite::STAGE_EXIT, 1, 1,
     CrossingTime::AFTER_FADE_IN, true, Is(0),
     "exit world 1 area 1 right edge (at the bottom) to area 2, after the fade-in",
     "side counter + 1 unless the battle is lost"},
    {SideScene::SECOND_GHOST_AMBUSH, STORY_RUNG_SCENE(PlaySecondGhostAmbushEvent), StorySite::STAGE_EXIT, 1, 12,
     CrossingTime::AFTER_FADE_IN, true, Below(2),
     "exit world 1 area 12 right edge (at the bottom) to area 13, after the fade-in",
     "side counter + 1 unless the battle is lost"},
    {SideScene::TURN_BACK_UNTIL_REMEDY, STORY_RUNG_SCENE(PlayTurnBackUntilRemedyEvent), StorySite::STAGE_EXIT, 3, 10,
     CrossingTime::BEFORE_FADE_IN, false, FromTo(13, 14),
     "the right edge of world 3 area 10, in place of the exit", "none (the player steps back 20 px)"},
    {SideScene::TURN_BACK_AFTER_SISTERS, STORY_RUNG_SCENE(PlayTurnBackAfterSistersEvent), StorySite::STAGE_EXIT, 5,
     7, CrossingTime::BEFORE_FADE_IN, false, AtLeast(27),
     "the right edge of world 5 area 7, in place of the exit", "none (the player steps back 20 px)"},
    {SideScene::RETURN_GATE, STORY_RUNG_SCENE(PlayReturnGateEvent), StorySite::ITEM_MENU, -1, -1,
     CrossingTime::AFTER_FADE_IN, false, {StoryTest::ALWAYS},
     "bag item 6 used from the pause menu, once it is gone from the bag", "none"},
    {SideScene::TALK_TO_OSKIE, STORY_RUNG_SCENE(TalkToOskie), StorySite::TALK, 0, 8, CrossingTime::AFTER_FADE_IN,
     false, {StoryTest::ALWAYS}, "a fresh A near the first or second villager of the square, no house shown",
     "none; its lines follow the story"},
};
}  // namespace story_ladder_rows

inline constexpr auto& STORY_LADDER = story_ladder_rows::LADDER;
inline constexpr auto& SIDE_SCENES = story_ladder_rows::SIDE;

#undef STORY_RUNG_SCENE

std::span<const StoryRung> StoryLadder();
std::span<const SideSceneRow> SideScenes();

// The rung that writes `value`; nullptr outside the ladder.
constexpr const StoryRung* FindStoryRung(int value) {
    for (const StoryRung& rung : STORY_LADDER)
        if (rung.value == value) return &rung;
    return nullptr;
}
constexpr const SideSceneRow& SideSceneOf(SideScene scene) { return SIDE_SCENES[static_cast<size_t>(scene)]; }

// Whether the trigger of the scene that writes `value` admits the story
// value `story`; false for a value off the ladder.
bool StoryTriggerAdmits(int value, int story);
// The same with GameWorld.storyProgress.
bool StoryTriggerOpen(int value);
// Whether a scene off the ladder may play with these counters.
bool SideSceneAdmits(SideScene scene, int story, int side);
// The same with GameWorld's counters.
bool SideSceneOpen(SideScene scene);

// Plays the scene of rung `value` (nothing for a rung without one); the
// sites call the scenes they test for through here.
void PlayRungScene(int value);
// Told the scene's name before each PlayRungScene plays it (tests only).
void SetRungSceneObserver(std::function<void(const char* scene)> observer);
// When set, the observer is told and the scene itself is skipped (tests of
// the trigger sites, which are not about the scenes).
void SetRungScenesStandIn(bool standIn);

// Whether the title card of travel-menu row `row` (0..3) is still to be
// shown at story value `story`: rows 0 to 2 by their rungs, row 3 (which
// writes nothing) while the value is below the sunflower field's.
bool ChapterCardDue(int row, int story);
