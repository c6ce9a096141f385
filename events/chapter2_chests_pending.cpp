// Pilka joining and the treasure chests are no-ops until they are written.
#include "events/story_events.h"

void PlayPartnerJoinsEventPilka() {}
void PlaySuperHammerChestEvent() {}
void PlaySuperBootsChestEvent() {}
