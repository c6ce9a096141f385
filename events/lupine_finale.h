// The last scene of the story (its entry point, PlayLupineFinaleEvent, is
// in events/story_events.h): the poison doll Lupine in the fields' far
// corner.  What is here lets a test read every line the scene shows, to
// check that each fits its window, and follow the flight of the beaten
// doll and of the peach she drops, frame by frame.
#pragma once

#include <vector>

#include "events/opening_scenes.h"

std::vector<SceneText> LupineFinaleTexts();

// The beaten Lupine blown away up and to the right, turning, while the
// Power Peach she drops drifts left and bounces on the ground line.
struct LupineFlight {
    int fleeX = 0, fleeY = 0;
    double fleeAngle = 0;
    int peachX = 0, peachY = 0;
    double peachSpeed = 0;

    // Both start where she stood, at the player's height `y`.
    static LupineFlight From(int y);
    // One frame of the flight.
    void Step();
};
