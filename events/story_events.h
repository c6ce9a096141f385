// The story scenes the field engine starts.  Every scene is a blocking
// screen with no arguments and no result.
#pragma once

#include <vector>

// The object the field passes when it calls a story scene, a village
// service or a field gimmick.
struct StoryEventHost {
    // Colours of the push switches pressed in world 4 area 6, in press order;
    // emptied at every stage load.
    std::vector<int> pushedSwitchOrder;
};

void PlayPrologueEvent();
void PlayPartnerJoinsEventOmra();
void PlayDecideToVisitDoctorEvent();
void PlayFogArrivesEvent();
void PlayBlackBoxEvent();
void PlaySuperHammerChestEvent();
void PlaySuperBootsChestEvent();
void TalkToOskie();
void PlayTurnBackUntilRemedyEvent();
void PlayTurnBackAfterSistersEvent();
void PlayKedamaKingEvent();
void PlayPartnerJoinsEventLorrim();
void PlayPartnerJoinsEventPilka();
void PlayPartnerJoinsEventGrenn();
void PlayPartnerJoinsEventSorrel();
void PlaySorrelGlimpseEvent();
void PlayPausaRemedyEvent();
void PlayBrisaEvent();
void PlayWennaChallengeEvent();
void PlayWennaRematchEvent();
void PlayOlmoRampageEvent();
void PlayOrrunSistersEvent();
void PlayLupineFinaleEvent();
void PlayFirstGhostAmbushEvent();
void PlaySecondGhostAmbushEvent();
void PlayDarknessTutorialEvent();
void PlayWaterTutorialEvent();
void PlayVillageArrivalEvent();
void RunScriptedFieldSequence();
void PlayPartnerJoinsEventDakka();
void PlaySunflowerFieldArrivalEvent();
// The return item's warp: the party spins away and reappears in the
// village square.  The pause menu runs it with the item already gone from
// the bag and itself told to close.
void PlayReturnGateEvent();
// The title card of the chapter that travel-menu row `row` (0..3) opens,
// shown while the story has not reached that chapter.
void ShowChapterLogo(int row);
