/*
 * Decides whether a story trigger may fire and plays the scene behind it, working from the
 * header's tables. The Admits functions judge counters passed in, while the Open ones hand them
 * the current counters of gWorld. Testing and playing are separate steps: PlayRungScene puts no
 * story test, so a site has to ask first.
 */
#include "events/story_ladder.h"

#include <iterator>
#include <utility>

#include "field/game_world.h"
#include "shell/globals.h"

// Each row stands where its value (or its scene) says, so that the lookups
// below can index the tables.
static_assert([] {
    for (size_t v = 0; v < std::size(STORY_LADDER); ++v)
        if (STORY_LADDER[v].value != static_cast<int>(v)) return false;
    // The loop alone would accept a table cut short at its end; the size ties the last row to
    // STORY_VERSION_END.
    return std::size(STORY_LADDER) == STORY_VERSION_END + 1;
}());
static_assert([] {
    for (size_t k = 0; k < std::size(SIDE_SCENES); ++k)
        if (static_cast<size_t>(SIDE_SCENES[k].scene) != k) return false;
    return true;
}());

std::span<const StoryRung> StoryLadder() { return STORY_LADDER; }
std::span<const SideSceneRow> SideScenes() { return SIDE_SCENES; }

bool StoryTriggerAdmits(int value, int story) {
    const StoryRung* rung = FindStoryRung(value);
    // A rung with test NONE gives false at any story value. Value 5 has AtMost(4), so story 4
    // passes and 5 does not.
    return rung && rung->test.Holds(story);
}

bool StoryTriggerOpen(int value) { return StoryTriggerAdmits(value, gWorld.storyProgress); }

bool SideSceneAdmits(SideScene scene, int story, int side) {
    const SideSceneRow& row = SideSceneOf(scene);
    // The remainder drops whole multiples of DOJO_STEP, so they cannot affect a ghost test.
    return row.test.Holds(row.onGhostCount ? side % DOJO_STEP : story);
}

bool SideSceneOpen(SideScene scene) { return SideSceneAdmits(scene, gWorld.storyProgress, gWorld.sideProgress); }

namespace {
std::function<void(const char*)> gRungSceneObserver;
bool gRungScenesStandIn = false;
}  // namespace

void PlayRungScene(int value) {
    const StoryRung* rung = FindStoryRung(value);
    // Title-card rungs have no play function, so they return here before the observer is told.
    if (!rung || !rung->play) return;
    if (gRungSceneObserver) gRungSceneObserver(rung->scene);
    if (!gRungScenesStandIn) rung->play();
}

void SetRungSceneObserver(std::function<void(const char*)> observer) { gRungSceneObserver = std::move(observer); }

void SetRungScenesStandIn(bool standIn) { gRungScenesStandIn = standIn; }

bool ChapterCardDue(int row, int story) {
    switch (row) {
        case 0: return StoryTriggerAdmits(STORY_CHAPTER1_STARTED, story);
        case 1: return StoryTriggerAdmits(STORY_CHAPTER2_STARTED, story);
        case 2: return StoryTriggerAdmits(STORY_CHAPTER3_STARTED, story);
        // The fourth card writes nothing: the scene after it writes the
        // sunflower field's value.
        case 3: return story < STORY_SUNFLOWER_FIELD_REACHED;
        default: return false;
    }
}
