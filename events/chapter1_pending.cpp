// Lorrim joining and the black box are no-ops until they are written.
#include "events/story_events.h"

void PlayPartnerJoinsEventLorrim() {}
void PlayBlackBoxEvent() {}
