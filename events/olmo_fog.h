// Olmo's rampage in the underground and the fog that comes over the village
// after it (their entry points are in events/story_events.h).  What is here
// lets a test read every line the two scenes show, to check that each fits
// its window.
#pragma once

#include <vector>

#include "events/opening_scenes.h"

std::vector<SceneText> OlmoRampageTexts();
std::vector<SceneText> FogArrivesTexts();
