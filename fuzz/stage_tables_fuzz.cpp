// Fuzzes the stage tables' load: any bytes as a stage's object, field-enemy
// and lying-item tables (or a dungeon floor's object table), loaded into
// the stage vectors.  Beyond the sanitizers, it stops when a loaded stage
// holds what the field would index out of range: an unknown object type, a
// flag index outside its flags, a pipe to no object, a field-enemy count
// past the vector's end, an unknown item kind.
//
// Input: one byte choosing the world (and whether the stage is entered from
// a save), one choosing the area or floor, then the three tables, each
// ended by a NUL byte.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "exploration/exploration.h"
#include "field/game_world.h"
#include "field/places.h"
#include "field/stage_data.h"
#include "fuzz/tables_world.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

void RequireStageInRange() {
    const GameWorld& w = gWorld;
    for (const StageObject& o : w.stageObjects) {
        Require((o.type >= 0 && o.type < STAGE_OBJECT_TYPE_COUNT) || o.type == OBJECT_REMOVED, "object type");
        if (o.type == OBJECT_PIPE)
            Require(o.flagIndex >= 0 && o.flagIndex <= static_cast<int>(w.stageObjects.size()), "pipe target");
        else
            Require(o.flagIndex >= 0 && o.flagIndex < OBJECT_FLAG_COUNT, "object flag index");
    }
    // The field's loops run to the count over the vector.
    Require(w.fieldEnemyCount <= w.fieldEnemies.size(), "field-enemy count");
    for (const FieldEnemy& e : w.fieldEnemies) Require(e.kind >= 0 && e.kind < FIELD_ENEMY_KIND_COUNT, "enemy kind");
    if (w.world == WORLD_DUNGEON) {
        Require(w.fieldEnemies.size() <= 1, "one enemy a dungeon floor");
        for (const FieldEnemy& e : w.fieldEnemies)
            Require(std::find(DUNGEON_KIND_LIST, DUNGEON_KIND_LIST + DUNGEON_KIND_COUNT, e.kind) !=
                        DUNGEON_KIND_LIST + DUNGEON_KIND_COUNT,
                    "dungeon kind");
    }
    for (const LyingItem& item : w.lyingItems) {
        Require(item.kind <= LYING_PEACH_COIN, "item kind");
        Require(item.flagIndex >= 0 && item.flagIndex < ITEM_FLAG_COUNT, "item flag index");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
    const int world = data[0] % (WORLD_DUNGEON + 1);
    const bool continuing = (data[0] & 0x80) != 0;
    const int area = world == WORLD_DUNGEON ? data[1] % (AREA_DUNGEON_LAST_FLOOR + 1) : data[1] % 32;

    const std::vector<std::string_view> tables = SplitAtNul(text, 3);
    ClearFuzzFiles();
    SetFuzzFile(StageTablePath(world, area, "_Enemy"), tables[1]);
    SetFuzzFile(StageTablePath(world, area, "_Item"), tables[2]);
    SetFuzzFile(world == WORLD_DUNGEON ? StageTablePath(WORLD_DUNGEON, AREA_DUNGEON_FIRST_FLOOR, "Object")
                                       : StageTablePath(world, area, "Object"),
                tables[0]);
    SeedFuzzRandom(static_cast<uint32_t>(size) * 2654435761u);

    gWorld = GameWorld();
    gPlayerState = PlayerState();
    gView.dungeonKinds.clear();
    gView.npcFrames.clear();
    gWorld.world = static_cast<int16_t>(world);
    gWorld.area = static_cast<int16_t>(area);
    LoadStageData(continuing);
    RequireStageInRange();
    return 0;
}
