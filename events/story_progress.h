// The story ladder: GameWorld.storyProgress names the last step of the
// story the player has seen.  Each step is written by the one scene (or
// title card) that ends with it; every trigger of a scene tests the value
// together with the place, and the rest of the game derives unlocks,
// stock, travel rows and the fog from it.  Along the normal path the value
// climbs one step at a time.
#pragma once

#include <cstdint>

constexpr int16_t STORY_NEW_GAME = 0;                  // a new game, before the prologue
constexpr int16_t STORY_OMRA_JOINED = 1;               // Omra, the first partner, has joined
constexpr int16_t STORY_KEDAMA_KING_BEATEN = 2;        // the king fuzzball on the road is beaten; combo learned
constexpr int16_t STORY_VILLAGE_REACHED = 3;           // the party has come out of the pipe into the village square
constexpr int16_t STORY_CHAPTER1_STARTED = 4;          // the first title card, on the first trip to the forest
constexpr int16_t STORY_LORRIM_JOINED = 5;             // Lorrim, beset by the dark dolls, has joined
constexpr int16_t STORY_PAPER_MODE_LEARNED = 6;        // the black box has taught paper mode
constexpr int16_t STORY_DOLL_CHASE_CLEARED = 7;        // the big dark doll beaten: the doll chase is over
constexpr int16_t STORY_BRISA_BEATEN = 8;              // Brisa, the doll maker, is beaten
constexpr int16_t STORY_DOCTOR_VISIT_DECIDED = 9;      // back in the village, the party decides to see the doctor
constexpr int16_t STORY_CHAPTER2_STARTED = 10;         // the second title card, on the first trip to the bamboo forest
constexpr int16_t STORY_PILKA_JOINED = 11;             // Pilka has joined
constexpr int16_t STORY_SUPER_HAMMER_FOUND = 12;       // the super hammer is out of its chest
constexpr int16_t STORY_WENNA_FIRST_MET = 13;          // the first fight with the princess Wenna, broken off
constexpr int16_t STORY_GRENN_JOINED = 14;             // Grenn has joined
constexpr int16_t STORY_REMEDY_PEACH_RECEIVED = 15;    // the doctor Pausa has given the remedy peach
constexpr int16_t STORY_WENNA_BEATEN = 16;             // Wenna, weakened by the remedy, is beaten in the rematch
constexpr int16_t STORY_CHAPTER3_STARTED = 17;         // the third title card, on the first trip underground
constexpr int16_t STORY_DAKKA_JOINED = 18;             // Dakka has joined
constexpr int16_t STORY_DARKNESS_EXPLAINED = 19;       // Grenn has explained the dark rooms
constexpr int16_t STORY_WATER_EXPLAINED = 20;          // Omra has explained the raised water
constexpr int16_t STORY_SUPER_BOOTS_FOUND = 21;        // the super boots are out of their chest
constexpr int16_t STORY_OLMO_BEATEN = 22;              // Olmo, grown giant on a peach, is beaten
constexpr int16_t STORY_FOG_ARRIVED = 23;              // the fog has come over the village
constexpr int16_t STORY_SUNFLOWER_FIELD_REACHED = 24;  // the party has arrived in the sunflower field
constexpr int16_t STORY_SORREL_GLIMPSED = 25;          // Sorrel seen spinning down into a pipe
constexpr int16_t STORY_SORREL_JOINED = 26;            // Sorrel, the last partner, has joined
constexpr int16_t STORY_ORRUN_SISTERS_BEATEN = 27;     // the harvest sisters are beaten; the ultra hammer won
constexpr int16_t STORY_VERSION_END = 28;              // Lupine is beaten, the fog cleared: this version's story ends

// The side counter, GameWorld.sideProgress, counts the battles off the
// ladder: each dojo win adds a whole step, each ghost ambush survived adds
// one, so the ghost count is the counter modulo the step.
constexpr int16_t DOJO_STEP = 50;
