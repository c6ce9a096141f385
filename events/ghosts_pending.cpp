// The ghost ambushes, the turn-back edges and the return gate are no-ops
// until they are written.
#include "events/story_events.h"

void PlayFirstGhostAmbushEvent() {}
void PlaySecondGhostAmbushEvent() {}
void PlayTurnBackUntilRemedyEvent() {}
void PlayTurnBackAfterSistersEvent() {}
void PlayReturnGateEvent() {}
