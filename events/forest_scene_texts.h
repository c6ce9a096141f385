// The pages of the two scenes at the forest's way in, Lorrim's joining and
// the black box's lesson, so that a test can check that every line fits
// its window.
#pragma once

#include <vector>

#include "events/opening_scenes.h"

std::vector<SceneText> LorrimJoinsTexts();
std::vector<SceneText> BlackBoxTexts();
