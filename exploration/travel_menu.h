// The travel menu: the village square has no exit at its right edge;
// walking into it asks where to go.  The party walks off to the right
// while the screen fades out, the region's first area is loaded and the
// party walks in from its left edge.  RunTravelMenu (exploration.h) is the
// whole sequence as one blocking call.
#pragma once

#include <cstdint>
#include <functional>

#include "field/places.h"

// The scene the first arrival in a region plays after the walk in, while
// the story ladder's test for `rung` (the value the scene writes) holds;
// none when `play` is null.
struct TravelArrival {
    int16_t rung = 0;
    const char* name = nullptr;
    void (*play)() = nullptr;
};

// A row of the menu: its label, the story value from which it is listed,
// the region's first area, where the player stands as the walk in begins,
// the camera there, and the arrival scene.
struct TravelDestination {
    const char* label;
    int16_t shownFrom;
    Place place;
    int16_t entryX, entryY;
    int16_t cameraX, cameraY;
    TravelArrival arrival;
};

constexpr int TRAVEL_DESTINATION_COUNT = 4;

// How many rows the menu lists at story value `story` (the first row is
// always listed).
int TravelRowsShown(int story);
// The row `row`; nullptr outside the table.
const TravelDestination* TravelDestinationAt(int row);

// The walks out of the square and into the region: 30 frames of 4 px.
constexpr int TRAVEL_WALK_FRAMES = 30;
constexpr double TRAVEL_WALK_STEP = 4;
// The step back from the edge when the menu is cancelled.
constexpr double TRAVEL_CANCEL_STEP_BACK = 50;
// The partner walks in this far behind the player.
constexpr double TRAVEL_PARTNER_BEHIND = 80;

// Tests only: while set, told the name of every arrival scene the menu
// starts, before it starts.
void SetTravelArrivalObserver(std::function<void(const char* scene)> observer);
// Tests only: while set, the observer is told and the arrival scene itself
// is skipped (tests of the trip, which are not about the scenes).
void SetTravelArrivalsStandIn(bool standIn);
