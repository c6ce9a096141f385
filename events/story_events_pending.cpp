// The scenes of the later chapters are no-ops until they are written.
#include "events/story_events.h"

void PlayFogArrivesEvent() {}
void PlayPartnerJoinsEventSorrel() {}
void PlaySorrelGlimpseEvent() {}
void PlayOlmoRampageEvent() {}
void PlayOrrunSistersEvent() {}
void PlayLupineFinaleEvent() {}
void PlayDarknessTutorialEvent() {}
void PlayWaterTutorialEvent() {}
void PlayPartnerJoinsEventDakka() {}
void PlaySunflowerFieldArrivalEvent() {}
