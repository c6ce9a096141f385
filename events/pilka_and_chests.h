// The first steps of chapter 2: Pilka joining in the bamboo forest, and
// the two treasure chests (the super hammer's and the super boots') with
// their locked notice.  Their entry points are in events/story_events.h;
// what is here lets a test read every line the scenes show, to check that
// each fits its window.
#pragma once

#include <vector>

#include "events/opening_scenes.h"

std::vector<SceneText> PilkaJoinsTexts();
std::vector<SceneText> TreasureChestTexts();
