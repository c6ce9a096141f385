// Where the party is: a world and an area of it (GameWorld.world and
// GameWorld.area).  The worlds by name, and the areas the game treats
// apart from the rest (scenes, villagers, doors, water, darkness, music
// and pictures that change within a world).  An area's name belongs to its
// world; the other areas keep their numbers, in the connection tables too.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------
// Worlds
// ---------------------------------------------------------------------------
constexpr int16_t WORLD_VILLAGE = 0;        // the home, the road, the cave below it, the village square, the dojo
constexpr int16_t WORLD_UNDER_VILLAGE = 1;  // the caves under the village square, down to the dungeon's pipe
constexpr int16_t WORLD_FOREST = 2;         // the forest of the dolls
constexpr int16_t WORLD_BAMBOO = 3;         // the bamboo forest (areas 1 to 5) and the doctor's mansion (6 to 15)
constexpr int16_t WORLD_UNDERGROUND = 4;    // the oni's underground, with its dark rooms and its water
constexpr int16_t WORLD_FLOWER_FIELD = 5;   // the sunflower field, under the fog until the story's end
constexpr int16_t WORLD_UNFINISHED = 6;     // beyond this version: no exit or pipe of another world leads there
constexpr int16_t WORLD_TIMED_GATES = 9;    // beyond this version too; only its timer switches' gate is known
constexpr int16_t WORLD_DUNGEON = 10;       // the 100-floor dungeon; its area is the floor

// ---------------------------------------------------------------------------
// Areas
// ---------------------------------------------------------------------------
// WORLD_VILLAGE
constexpr int16_t AREA_HOME = 0;              // the home the game starts in; its door gives a night's rest
constexpr int16_t AREA_ROAD_START = 1;        // the road's first stretch, outside the home, where the party sets out
constexpr int16_t AREA_ROAD_CAVE = 6;         // the cave below the road, reached by a pipe
constexpr int16_t AREA_KEDAMA_KING_ROAD = 7;  // the road's last stretch, where the king fuzzball waits
constexpr int16_t AREA_VILLAGE_SQUARE = 8;    // the square: the houses, the hut and the travel edge
constexpr int16_t AREA_DOJO = 9;

// WORLD_UNDER_VILLAGE
constexpr int16_t AREA_BATTLE_GATE = 6;       // its gate opens when a field battle there is won
constexpr int16_t AREA_DUNGEON_GATE = 11;     // the pipe down into the dungeon

// WORLD_FOREST
constexpr int16_t AREA_FOREST_INSIDE = 3;     // the first area under the trees; 1 and 2 are the open edge
constexpr int16_t AREA_BLACK_BOX = 6;         // where the black box stands until it has taught paper mode

// WORLD_BAMBOO: the mansion is the areas from its entrance on.
constexpr int16_t AREA_MANSION_ENTRANCE = 6;  // its door leads to the wing and back
constexpr int16_t AREA_MANSION_WING = 12;     // behind that door: the way to the lab
constexpr int16_t AREA_DOCTORS_LAB = 15;      // the doctor's laboratory and status trade

// WORLD_UNDERGROUND (its dark and flooded areas are the places below)
constexpr int16_t AREA_UNDERGROUND_ENTRANCE = 1;  // the way down from the village, under the sky
constexpr int16_t AREA_PRIZE_BALL = 6;            // the push switches' colour order opens its prize ball
constexpr int16_t AREA_SLUICE_ROOM = 8;           // the lever here slides the sluice walls, not the water

// WORLD_UNFINISHED
constexpr int16_t AREA_UNFINISHED_ENTRANCE = 1;   // under the sky, like the underground's
constexpr int16_t AREA_TIMER_GATE = 3;            // its timer switch opens the gate it later closes

// WORLD_DUNGEON
constexpr int16_t AREA_DUNGEON_FIRST_FLOOR = 1;
constexpr int16_t AREA_DUNGEON_LAST_FLOOR = 100;  // its pipe ends the run

// ---------------------------------------------------------------------------
// Places
// ---------------------------------------------------------------------------
struct Place {
    int16_t world = 0, area = 0;
    friend constexpr bool operator==(Place, Place) = default;
};

constexpr Place PLACE_HOME{WORLD_VILLAGE, AREA_HOME};
constexpr Place PLACE_ROAD_START{WORLD_VILLAGE, AREA_ROAD_START};
constexpr Place PLACE_KEDAMA_KING_ROAD{WORLD_VILLAGE, AREA_KEDAMA_KING_ROAD};
constexpr Place PLACE_VILLAGE_SQUARE{WORLD_VILLAGE, AREA_VILLAGE_SQUARE};
constexpr Place PLACE_DOJO{WORLD_VILLAGE, AREA_DOJO};
constexpr Place PLACE_BLACK_BOX{WORLD_FOREST, AREA_BLACK_BOX};
constexpr Place PLACE_MANSION_ENTRANCE{WORLD_BAMBOO, AREA_MANSION_ENTRANCE};
constexpr Place PLACE_MANSION_WING{WORLD_BAMBOO, AREA_MANSION_WING};
constexpr Place PLACE_DOCTORS_LAB{WORLD_BAMBOO, AREA_DOCTORS_LAB};
constexpr Place PLACE_BATTLE_GATE{WORLD_UNDER_VILLAGE, AREA_BATTLE_GATE};
constexpr Place PLACE_PRIZE_BALL{WORLD_UNDERGROUND, AREA_PRIZE_BALL};
constexpr Place PLACE_SLUICE_ROOM{WORLD_UNDERGROUND, AREA_SLUICE_ROOM};
constexpr Place PLACE_TIMER_GATE{WORLD_UNFINISHED, AREA_TIMER_GATE};
// The two areas the raised water floods (GameWorld.waterRaised); the water
// tutorial plays in the first.
constexpr Place PLACE_FIRST_FLOODED{WORLD_UNDERGROUND, 5};
constexpr Place PLACE_SECOND_FLOODED{WORLD_UNDERGROUND, 9};
constexpr bool IsFloodable(Place p) { return p == PLACE_FIRST_FLOODED || p == PLACE_SECOND_FLOODED; }

// The areas that stay dark until a torch is lit; the darkness tutorial
// plays in area 3.
constexpr bool IsDarkRoom(Place p) {
    return p.world == WORLD_UNDERGROUND && (p.area == 3 || p.area == 4 || p.area == 7 || p.area == 10);
}
