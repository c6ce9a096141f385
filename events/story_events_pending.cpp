// The scenes of the later chapters are no-ops until they are written.
#include "events/story_events.h"


void PlayFogArrivesEvent() {}
void PlayBlackBoxEvent() {}
void PlaySuperHammerChestEvent() {}
void PlaySuperBootsChestEvent() {}
void PlayPartnerJoinsEventLorrim() {}
void PlayPartnerJoinsEventPilka() {}
void PlayPartnerJoinsEventGrenn() {}
void PlayPartnerJoinsEventSorrel() {}
void PlaySorrelGlimpseEvent() {}
void PlayPausaRemedyEvent() {}
void PlayBrisaEvent() {}
void PlayWennaChallengeEvent() {}
void PlayWennaRematchEvent() {}
void PlayOlmoRampageEvent() {}
void PlayOrrunSistersEvent() {}
void PlayLupineFinaleEvent() {}
void PlayDarknessTutorialEvent() {}
void PlayWaterTutorialEvent() {}
void RunScriptedFieldSequence() {}
void PlayPartnerJoinsEventDakka() {}
void PlaySunflowerFieldArrivalEvent() {}
