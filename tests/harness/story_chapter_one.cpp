// The first chapter's road, from the save block at the forest's edge: into
// the forest, where Lorrim joins as the party comes under the trees; the
// climb and the drop to the black box, spoken to until it has taught paper
// mode; the doll chase through the next area, walked by the road pilot
// while the battle pilot fights the dolls it meets; the doll maker's area,
// whose scene ends in the village shop; out of the shop's door, where the
// party decides to see the doctor; and the square's save block.
#include "events/story_progress.h"
#include "field/game_world.h"
#include "field/places.h"
#include "harness/story_chapters.h"

namespace {

constexpr int16_t AREA_CLIMB = 4;      // the long stairs up from the forest's floor
constexpr int16_t AREA_LEDGES = 5;     // upper ledges stepping over a gap, a third one below them
constexpr int16_t AREA_CHASE = 7;      // the doll chase
constexpr int BLACK_BOX = 5;           // its area's sixth stage object

}  // namespace

ChapterScript ChapterOne() {
    constexpr int R = 1;
    ChapterScript s;
    s.name = "chapter one";
    s.legs = {
        {Leg::WALK, R, {WORLD_FOREST, 2}},
        // Lorrim joins as the party walks in.
        {Leg::WALK, R, {WORLD_FOREST, AREA_FOREST_INSIDE}},
        {Leg::WALK, R, {WORLD_FOREST, AREA_CLIMB}},
        {Leg::WALK, R, {WORLD_FOREST, AREA_LEDGES}},
        // Along the upper ledges, and down onto the black box's ledge.
        {Leg::RUN, R, {WORLD_FOREST, AREA_BLACK_BOX}},
        {Leg::CONFIRM, BLACK_BOX, {WORLD_FOREST, AREA_BLACK_BOX}},
        // Off the ledge and down the stairs; the chase plays on arrival.
        {Leg::WALK, R, {WORLD_FOREST, AREA_CHASE}},
        // Through the chase to its far edge: the doll maker's scene plays
        // before the next area is seen, and leaves the party in the shop.
        {Leg::WALK, R, {WORLD_VILLAGE, AREA_VILLAGE_SQUARE}},
        {Leg::DOOR, SHOP_DOOR, {WORLD_VILLAGE, AREA_VILLAGE_SQUARE}},
        {Leg::SAVE, SQUARE_SAVE_BLOCK, {WORLD_VILLAGE, AREA_VILLAGE_SQUARE}},
    };
    s.fieldScenes = {"RunScriptedFieldSequence"};
    // About 45,000 frames as fought, by what ran before it.
    s.frameCap = 60000;
    return s;
}
