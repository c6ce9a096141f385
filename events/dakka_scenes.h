// Chapter 3 underground: Dakka joining on the first trip down, and the two
// short lessons on the way through (the dark rooms and the raised water).
// Their entry points are in events/story_events.h; what is here lets a test
// read every line the scenes show, to check that each fits its window.
#pragma once

#include <vector>

#include "events/opening_scenes.h"

std::vector<SceneText> DakkaJoinsTexts();
std::vector<SceneText> CaveTutorialTexts();
