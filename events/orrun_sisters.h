// The harvest sisters at the ultra hammer's chest (the entry point is in
// events/story_events.h).  What is here lets a test read every line the
// scene shows, to check that each fits its window.
#pragma once

#include <vector>

#include "events/opening_scenes.h"

std::vector<SceneText> OrrunSistersTexts();
