// Wenna's challenge and rematch are no-ops until they are written.
#include "events/story_events.h"

void PlayWennaChallengeEvent() {}
void PlayWennaRematchEvent() {}
