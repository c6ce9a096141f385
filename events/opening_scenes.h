// The new game's opening: the prologue in the home and the first partner's
// joining on the road (their entry points are in events/story_events.h).
// What is here lets a test read every line the two scenes show, to check
// that each fits its window.
#pragma once

#include <vector>

#include "shell/scene_pages.h"

// A page of a scene: its lines, whether the bubble shows line 1 alone in
// the big font, and whether it is a notice (else a speech bubble).
struct SceneText {
    PageLines lines;
    bool bigText = false;
    bool notice = false;
};

std::vector<SceneText> PrologueTexts();
std::vector<SceneText> FirstPartnerTexts();
