// Chapter 2 in the bamboo mansion: Grenn meets the party on her way to the
// princess and joins, and the doctor hands over the remedy peach (their
// entry points are in events/story_events.h).  What is here lets a test
// read every line the two scenes show, to check that each fits its window.
#pragma once

#include <vector>

#include "events/opening_scenes.h"

std::vector<SceneText> GrennJoinsTexts();
std::vector<SceneText> PausaRemedyTexts();
