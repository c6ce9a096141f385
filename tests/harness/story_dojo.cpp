// The dojo's masters, each taken at the point a player who fought his way
// there would take them: Fribb once the super hammer is in hand and the
// second chapter is over, Kosti at the end of the story.  From the village
// square's save block: a night at the inn, into the hut and down its pipe
// to the dojo, the master asked for a battle and answered yes, then back
// through the dojo's pipe, which comes up in the hut, out of it and saved
// at the square's block again.
#include "field/places.h"
#include "harness/story_chapters.h"

namespace {

// The stage objects by their place in their area's list.
constexpr int DOJO_PIPE_IN_HUT = 7;
constexpr int DOJO_PIPE = 0;
// The masters by their place among the dojo's villagers.
constexpr int FRIBB = 0, KOSTI = 1;

const Stage DOJO{WORLD_VILLAGE, AREA_DOJO};

// A sitting for one master, from the save block and back to it.
ChapterScript MasterSitting(const char* name, int master) {
    ChapterScript s;
    s.name = name;
    s.legs = {
        // A night at the inn.
        {Leg::DOOR, INN_DOOR, SQUARE}, {Leg::REST, 0, SQUARE}, {Leg::DOOR, INN_DOOR, SQUARE},
        // Into the hut and down its pipe; the master asked and answered.
        {Leg::DOOR, HUT_DOOR, SQUARE}, {Leg::PIPE, DOJO_PIPE_IN_HUT, DOJO}, {Leg::TALK, master, DOJO},
        // Up in the hut again, out of it, and saved.
        {Leg::PIPE, DOJO_PIPE, SQUARE}, {Leg::DOOR, HUT_DOOR, SQUARE}, {Leg::SAVE, SQUARE_SAVE_BLOCK, SQUARE},
    };
    return s;
}

}  // namespace

ChapterScript DojoFirstMaster() { return MasterSitting("the dojo's first master", FRIBB); }

ChapterScript DojoSecondMaster() { return MasterSitting("the dojo's second master", KOSTI); }
