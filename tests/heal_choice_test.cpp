// The heal the pilots take from the bag, in battle and on the field alike:
// the weakest item that heals all that is missing, else the strongest; the
// first of two alike; nothing where the bag holds no heal.
#include <gtest/gtest.h>

#include <vector>

#include "battle/battle_items.h"
#include "field/item_records.h"
#include "harness/battle_pilot.h"

namespace {

std::vector<ItemRecord> Bag(std::initializer_list<int> ids) {
    std::vector<ItemRecord> bag;
    for (int id : ids) {
        ItemRecord item;
        item.id = id;
        bag.push_back(item);
    }
    return bag;
}

TEST(HealChoice, TheWeakestThatHealsItAllElseTheStrongest) {
    // The heals give 5, 15 and 50.
    const struct {
        const char* what;
        std::vector<ItemRecord> bag;
        int missing;
        int row;
    } cases[] = {
        {"a little missing", Bag({ITEM_LARGE_HEAL, ITEM_MIDDLE_HEAL, ITEM_SMALL_HEAL}), 4, 2},
        {"exactly the small heal", Bag({ITEM_LARGE_HEAL, ITEM_SMALL_HEAL}), 5, 1},
        {"more than the small heal", Bag({ITEM_SMALL_HEAL, ITEM_MIDDLE_HEAL, ITEM_LARGE_HEAL}), 6, 1},
        {"more than the middle heal", Bag({ITEM_SMALL_HEAL, ITEM_MIDDLE_HEAL, ITEM_LARGE_HEAL}), 16, 2},
        {"more than any heals", Bag({ITEM_MIDDLE_HEAL, ITEM_LARGE_HEAL, ITEM_SMALL_HEAL}), 60, 1},
        {"none heals it all", Bag({ITEM_SMALL_HEAL, ITEM_MIDDLE_HEAL}), 30, 1},
        {"two alike", Bag({ITEM_MIDDLE_HEAL, ITEM_MIDDLE_HEAL}), 10, 0},
        {"the others skipped", Bag({ITEM_SPIRIT, ITEM_THUNDER, ITEM_SMALL_HEAL, ITEM_TWINKLE}), 3, 2},
        {"no heal", Bag({ITEM_SPIRIT, ITEM_THUNDER, ITEM_FIELD_ONLY}), 10, -1},
        {"an empty bag", Bag({}), 10, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(HealRowFor(c.bag, c.missing), c.row) << c.what;
}

}  // namespace
