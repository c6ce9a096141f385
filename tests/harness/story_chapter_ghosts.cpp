// The ghosts under the village, fought between the second chapter and the
// third, from the village square's save block.  The merged ghost's armour
// turns every blow the party has until the oni's hammer aside; the shop
// sells the card that takes it off once Wenna is beaten, so the party buys
// it (and heals) first.  Then into the hut and down its pipe; off the first
// cave's right edge, where the first ghosts waylay the party; through the
// caves to the long cave before the dungeon's pipe and off its right edge,
// where the second ghosts wait; and all the way back up the hut's pipe to
// the square, whose save block ends the sitting.
#include "field/places.h"
#include "harness/story_chapters.h"

namespace {

constexpr int16_t W1 = WORLD_UNDER_VILLAGE;
constexpr int16_t AREA_FIRST_AMBUSH = 2;    // walked into off the first cave's right edge
constexpr int16_t AREA_THREE_PIPES = 3;
constexpr int16_t AREA_FOUR_PIPES = 10;
constexpr int16_t AREA_BEFORE_SECOND = 12;  // off its right edge: the second ambush
constexpr int CARD_ARMOUR_BREAK = 12;

// The stage objects the road uses, by their place in their area's list.
constexpr int HUT_PIPE_DOWN = 6;      // the hut's left pipe, set up as the hut is entered
constexpr int FIRST_CAVE_PIPE = 1;    // back up to the hut

}  // namespace

ChapterScript GhostsUnderTheVillage() {
    constexpr int R = 1, L = -1;
    ChapterScript s;
    s.name = "the ghosts under the village";
    s.legs = {
        // A night at the inn; the armour break and heals from the shop.
        {Leg::DOOR, INN_DOOR, SQUARE}, {Leg::REST, 0, SQUARE}, {Leg::DOOR, INN_DOOR, SQUARE},
        {Leg::DOOR, SHOP_DOOR, SQUARE},
        {Leg::BUY_CARD, CARD_ARMOUR_BREAK, SQUARE},
        {Leg::BUY, 0, SQUARE},
        {Leg::DOOR, SHOP_DOOR, SQUARE},
        // Into the hut and down its pipe; the first ghosts as the next cave
        // is walked into.
        {Leg::DOOR, HUT_DOOR, SQUARE},
        {Leg::PIPE, HUT_PIPE_DOWN, {W1, 1}},
        {Leg::WALK, R, {W1, AREA_FIRST_AMBUSH}},
        {Leg::PIPE, 0, {W1, AREA_THREE_PIPES}},
        {Leg::PIPE, 2, {W1, 5}},
        {Leg::WALK, R, {W1, 8}},
        {Leg::WALK, R, {W1, 9}},
        {Leg::PIPE, 0, {W1, AREA_FOUR_PIPES}},
        {Leg::PIPE, 2, {W1, AREA_BEFORE_SECOND}},
        // The second ghosts as the cave beyond is walked into.
        {Leg::WALK, R, {W1, 13}},
        // And back the way the party came, up into the hut.
        {Leg::WALK, L, {W1, AREA_BEFORE_SECOND}},
        {Leg::PIPE, 0, {W1, AREA_FOUR_PIPES}},
        {Leg::PIPE, 0, {W1, 9}},
        {Leg::WALK, L, {W1, 8}},
        {Leg::WALK, L, {W1, 5}},
        {Leg::PIPE, 0, {W1, AREA_THREE_PIPES}},
        {Leg::PIPE, 0, {W1, AREA_FIRST_AMBUSH}},
        {Leg::WALK, L, {W1, 1}},
        {Leg::PIPE, FIRST_CAVE_PIPE, SQUARE},
        {Leg::DOOR, HUT_DOOR, SQUARE},
        {Leg::SAVE, SQUARE_SAVE_BLOCK, SQUARE},
    };
    s.frameCap = 60000;
    return s;
}
