// The doll maker's scene at the end of the forest (its entry point,
// PlayBrisaEvent, is in events/story_events.h).  What is here lets a test
// read every line the scene shows, to check that each fits its window.
#pragma once

#include <vector>

#include "events/opening_scenes.h"

std::vector<SceneText> BrisaTexts();
