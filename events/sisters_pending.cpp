// Scenes still to be written: no-ops until then.
#include "events/story_events.h"

void PlayOrrunSistersEvent() {}
