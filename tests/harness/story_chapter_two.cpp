// The second chapter's road: from the village square's save block by the
// travel menu's second row into the bamboo forest and on to the mansion;
// there twice to the princess at the far end of its corridor and once,
// through the entrance hall's door, to the doctor's laboratory; the
// rematch brings the party home to the square, whose save block ends the
// chapter.  The road is run, not walked: the bamboo forest's upper paths
// have gaps only a running jump clears, and the chapter is long.
//
// The scenes on the way: Pilka on entering the clearing (3/5), the super
// hammer from the clearing's chest, Wenna's challenge on leaving the
// corridor (3/10) to the right, Grenn on coming back into the entrance
// hall (3/6), the remedy on entering the laboratory (3/15), and the
// rematch at the corridor's end again.  Fought, Wenna's first battle, in
// which she heals faster than the party can hurt her, is fled, as the
// scene after it tells; the rematch is fought to the end.
#include "events/story_progress.h"
#include "field/places.h"
#include "harness/story_chapters.h"

ChapterScript ChapterTwo() {
    constexpr int L = -1, R = 1;
    constexpr int BAMBOO_ROW = 1;
    // Stage objects by their place in the generated stages' lists.
    constexpr int CHEST = 1;               // the clearing's chest
    constexpr int WALL_SWITCH = 3;         // the switch raising each corridor's wall (3/9, 3/10)
    constexpr int ENTRANCE_DOOR = 2;       // the entrance hall's door to the wing
    constexpr int WING_DOOR = 1;           // and the wing's back
    auto bamboo = [](int area) { return Stage{WORLD_BAMBOO, area}; };

    ChapterScript s;
    s.name = "chapter two";
    // About 40,000 frames as fought.
    s.frameCap = 55000;
    s.fleeScenes = {"PlayWennaChallengeEvent"};
    s.legs = {
        // A night at the inn and heals from the shop, with what the first
        // chapter paid.
        {Leg::DOOR, INN_DOOR, SQUARE}, {Leg::REST, 0, SQUARE}, {Leg::DOOR, INN_DOOR, SQUARE},
        {Leg::DOOR, SHOP_DOOR, SQUARE}, {Leg::BUY, 0, SQUARE}, {Leg::DOOR, SHOP_DOOR, SQUARE},
        // The second chapter's card, then the forest's upper paths.
        {Leg::TRAVEL, BAMBOO_ROW, bamboo(1)},
        {Leg::RUN, R, bamboo(2)},
        {Leg::RUN, R, bamboo(4)},
        {Leg::RUN, R, bamboo(5)},
        {Leg::CONFIRM, CHEST, bamboo(5)},
        // To the corridor's end: each corridor's wall rises from its switch.
        {Leg::RUN, R, bamboo(AREA_MANSION_ENTRANCE)},
        {Leg::RUN, R, bamboo(7)},
        {Leg::RUN, R, bamboo(9)},
        {Leg::STRIKE, WALL_SWITCH, bamboo(9)},
        {Leg::RUN, R, bamboo(10)},
        {Leg::STRIKE, WALL_SWITCH, bamboo(10)},
        {Leg::RUN, R, bamboo(10)},   // the challenge, which ends back here
        // Back to the entrance hall, and through its door to the lab.
        {Leg::RUN, L, bamboo(9)},
        {Leg::RUN, L, bamboo(7)},
        {Leg::RUN, L, bamboo(AREA_MANSION_ENTRANCE)},
        {Leg::DOOR, ENTRANCE_DOOR, bamboo(AREA_MANSION_WING)},
        {Leg::RUN, R, bamboo(13)},
        {Leg::RUN, R, bamboo(14)},
        {Leg::RUN, R, bamboo(AREA_DOCTORS_LAB)},
        // And all the way back to the corridor's end: the rematch ends in
        // the square.
        {Leg::RUN, L, bamboo(14)},
        {Leg::RUN, L, bamboo(13)},
        {Leg::RUN, L, bamboo(AREA_MANSION_WING)},
        {Leg::DOOR, WING_DOOR, bamboo(AREA_MANSION_ENTRANCE)},
        {Leg::RUN, R, bamboo(7)},
        {Leg::RUN, R, bamboo(9)},
        {Leg::RUN, R, bamboo(10)},
        {Leg::RUN, R, SQUARE},
        {Leg::SAVE, SQUARE_SAVE_BLOCK, SQUARE},
    };
    return s;
}
