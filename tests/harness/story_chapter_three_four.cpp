// The third and fourth chapters' road, from the village square's save
// block.  Off the square's right edge to the underground, where Dakka
// tests the party and joins, and then pushes her own block off the pipe
// down; out of a pipe into the first dark room, where Grenn explains the
// darkness; into the flooded room's dry pit, up to its lever to let the
// water in, through the next room and back, so that Omra explains the
// water, and the lever again to let it out, as the pit further on is only
// dry then; down through the dark rooms to the boots' room, over to the
// next room for the boots' key and back to the chest; out of a pipe into
// the last room and off its right edge into Olmo's rampage, whose end
// brings the party home to the fogged square.  Off the square's edge again
// to the sunflower field, where a figure goes by; off the first field's
// edge, where Sorrel is glimpsed; along the second field to the pipe on its
// rise and off the next field's edge, where Sorrel joins; back up to the
// second field and down its middle pipe, off the next edges into the
// harvest sisters' area and back; and round again through the fields to
// the far edge, where Lupine's finale ends in the square.  Saved there.
#include "field/places.h"
#include "harness/story_chapters.h"

namespace {

constexpr int16_t W4 = WORLD_UNDERGROUND;
constexpr int16_t W5 = WORLD_FLOWER_FIELD;
constexpr int16_t AREA_FIRST_DARK = 3;   // the underground's first dark room
constexpr int16_t AREA_FLOODED = 5;      // the flooded room, its pit dry while the water is down
constexpr int16_t AREA_BOOTS = 10;       // six pipes and the boots' chest
constexpr int16_t AREA_BOOTS_KEY = 11;
constexpr int16_t AREA_LAST = 12;        // off its right edge: Olmo
constexpr int16_t AREA_SECOND_FIELD = 2; // the long field with three pipes
constexpr int16_t AREA_BEFORE_SORREL = 4;
constexpr int16_t AREA_SISTERS_HILL = 7; // off its right edge: the sisters
constexpr int16_t AREA_LAST_FIELD = 14;  // off its right edge: Lupine

// The stage objects the road uses, by their place in their area's list.
constexpr int SEALING_BLOCK = 1;     // the block Dakka sets on the way down
constexpr int FLOODED_LEVER = 4;     // the flooded room's lever
constexpr int BOOTS_CHEST = 6;       // after the boots' room's six pipes
constexpr int BOOTS_KEY_FLAG = 51;   // the item flag the boots' key sets

}  // namespace

ChapterScript ChaptersThreeAndFour() {
    constexpr int R = 1, L = -1;
    ChapterScript s;
    s.name = "chapters three and four";
    // Pipes by their index in their area's objects.
    s.legs = {
        // A night at the inn and heals from the shop.
        {Leg::DOOR, INN_DOOR, SQUARE}, {Leg::REST, 0, SQUARE}, {Leg::DOOR, INN_DOOR, SQUARE},
        {Leg::DOOR, SHOP_DOOR, SQUARE}, {Leg::BUY, 0, SQUARE}, {Leg::DOOR, SHOP_DOOR, SQUARE},
        // The third card, then Dakka on arrival; her block off the pipe.
        {Leg::TRAVEL, W4 - WORLD_FOREST, {W4, AREA_UNDERGROUND_ENTRANCE}},
        {Leg::PUSH, SEALING_BLOCK, {W4, AREA_UNDERGROUND_ENTRANCE}},
        {Leg::PIPE, 0, {W4, 2}},
        // Grenn's lesson on the way out of the pipe.
        {Leg::PIPE, 6, {W4, AREA_FIRST_DARK}},
        {Leg::PIPE, 1, {W4, AREA_FLOODED}},
        {Leg::LEVER, FLOODED_LEVER, {W4, AREA_FLOODED}},
        {Leg::PIPE, 1, {W4, AREA_PRIZE_BALL}},
        // Omra's lesson on the way back out of the pipe; the water let out.
        {Leg::PIPE, 0, {W4, AREA_FLOODED}},
        {Leg::LEVER, FLOODED_LEVER, {W4, AREA_FLOODED}},
        {Leg::PIPE, 1, {W4, AREA_PRIZE_BALL}},
        {Leg::PIPE, 1, {W4, 7}},
        {Leg::PIPE, 5, {W4, 9}},
        {Leg::PIPE, 2, {W4, AREA_BOOTS}},
        {Leg::PIPE, 1, {W4, AREA_BOOTS_KEY}},
        {Leg::FETCH, BOOTS_KEY_FLAG, {W4, AREA_BOOTS_KEY}},
        {Leg::PIPE, 0, {W4, AREA_BOOTS}},
        {Leg::CONFIRM, BOOTS_CHEST, {W4, AREA_BOOTS}},
        {Leg::PIPE, 2, {W4, AREA_LAST}},
        // Olmo's rampage before the last room is seen; the fog scene after
        // it leaves the party in the square.
        {Leg::WALK, R, {WORLD_VILLAGE, AREA_VILLAGE_SQUARE}},
        // The inn and the shop again, in the fogged square.
        {Leg::DOOR, INN_DOOR, SQUARE}, {Leg::REST, 0, SQUARE}, {Leg::DOOR, INN_DOOR, SQUARE},
        {Leg::DOOR, SHOP_DOOR, SQUARE}, {Leg::BUY, 0, SQUARE}, {Leg::DOOR, SHOP_DOOR, SQUARE},
        // The fourth card, then the figure at the field's far end; Sorrel
        // glimpsed in the next field.
        {Leg::TRAVEL, W5 - WORLD_FOREST, {W5, 1}},
        {Leg::WALK, R, {W5, AREA_SECOND_FIELD}},
        {Leg::PIPE, 5, {W5, AREA_BEFORE_SORREL}},
        // Sorrel joins before her area is seen; back the way the party came.
        {Leg::WALK, R, {W5, 5}},
        {Leg::WALK, L, {W5, AREA_BEFORE_SORREL}},
        {Leg::PIPE, 0, {W5, AREA_SECOND_FIELD}},
        // Home for heals before the sisters: the fields so far have used
        // the bag up.
        {Leg::WALK, L, {W5, 1}},
        {Leg::WALK, L, SQUARE},
        {Leg::DOOR, SHOP_DOOR, SQUARE}, {Leg::BUY, 0, SQUARE}, {Leg::DOOR, SHOP_DOOR, SQUARE},
        {Leg::TRAVEL, W5 - WORLD_FOREST, {W5, 1}},
        {Leg::WALK, R, {W5, AREA_SECOND_FIELD}},
        {Leg::PIPE, 6, {W5, 6}},
        {Leg::WALK, R, {W5, AREA_SISTERS_HILL}},
        // The sisters' scene plays before their area is seen and walks the
        // party back onto the hill.
        {Leg::WALK, R, {W5, AREA_SISTERS_HILL}},
        {Leg::WALK, L, {W5, 6}},
        {Leg::PIPE, 2, {W5, AREA_SECOND_FIELD}},
        // Home again before the last fields, which have no shop: the bag
        // filled for Lupine with what the road paid.
        {Leg::WALK, L, {W5, 1}},
        {Leg::WALK, L, SQUARE},
        {Leg::DOOR, SHOP_DOOR, SQUARE}, {Leg::BUY, 0, SQUARE}, {Leg::DOOR, SHOP_DOOR, SQUARE},
        {Leg::TRAVEL, W5 - WORLD_FOREST, {W5, 1}},
        {Leg::WALK, R, {W5, AREA_SECOND_FIELD}},
        {Leg::PIPE, 5, {W5, AREA_BEFORE_SORREL}},
        {Leg::PIPE, 1, {W5, 9}},
        {Leg::WALK, R, {W5, 12}},
        {Leg::WALK, R, {W5, AREA_LAST_FIELD}},
        // Lupine's finale ends in the square.
        {Leg::WALK, R, {WORLD_VILLAGE, AREA_VILLAGE_SQUARE}},
        {Leg::SAVE, SQUARE_SAVE_BLOCK, {WORLD_VILLAGE, AREA_VILLAGE_SQUARE}},
    };
    // 88,800 to 92,400 frames as fought over the seeds run; the cap leaves
    // room for a seed that fights longer before a stall is called.
    s.frameCap = 150000;
    return s;
}
