// The first steps of the sunflower-field chapter: the arrival in the
// fields with the figure at their far end, the glimpse of Sorrel going
// down a pipe, and Sorrel joining.  Their entry points are in
// events/story_events.h; what is here lets a test read every line the
// scenes show, to check that each fits its window.
#pragma once

#include <vector>

#include "events/opening_scenes.h"

std::vector<SceneText> SunflowerFieldTexts();
std::vector<SceneText> SorrelJoinsTexts();
