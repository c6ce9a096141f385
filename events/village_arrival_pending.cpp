// The king fuzzball, the village arrival and the decision to see the
// doctor are no-ops until they are written.
#include "events/story_events.h"

void PlayKedamaKingEvent() {}
void PlayVillageArrivalEvent() {}
void PlayDecideToVisitDoctorEvent() {}
