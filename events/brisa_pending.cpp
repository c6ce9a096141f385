// Brisa's scene is a no-op until it is written.
#include "events/story_events.h"

void PlayBrisaEvent() {}
