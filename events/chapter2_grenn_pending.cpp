// Grenn joining and the doctor's remedy are no-ops until they are written.
#include "events/story_events.h"

void PlayPartnerJoinsEventGrenn() {}
void PlayPausaRemedyEvent() {}
