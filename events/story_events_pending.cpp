// The scenes stand here with the least the field engine relies on until
// the story itself is written: the prologue's room change and the first
// partner joining.  Every other scene is a no-op.
#include "events/story_events.h"

#include "events/story_progress.h"
#include "field/field_view.h"
#include "field/game_driver.h"
#include "field/game_world.h"
#include "field/stage_data.h"
#include "field/stage_graphics.h"
#include "shell/globals.h"

void PlayPrologueEvent() {
    ReleaseFieldImages();
    gWorld.world = WORLD_VILLAGE;
    gWorld.area = 1;
    FreeCollisionGrid();
    gWorld.stageObjects.clear();
    gWorld.lyingItems.clear();
    LoadStageData(false);
    gView.LoadGraphicsBank();
}

void PlayPartnerJoinsEventOmra() {
    gWorld.storyProgress = STORY_OMRA_JOINED;
}

void PlayDecideToVisitDoctorEvent() {}
void PlayFogArrivesEvent() {}
void PlayBlackBoxEvent() {}
void PlaySuperHammerChestEvent() {}
void PlaySuperBootsChestEvent() {}
void TalkToOskie() {}
void PlayTurnBackUntilRemedyEvent() {}
void PlayTurnBackAfterSistersEvent() {}
void PlayKedamaKingEvent() {}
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
void PlayFirstGhostAmbushEvent() {}
void PlaySecondGhostAmbushEvent() {}
void PlayDarknessTutorialEvent() {}
void PlayWaterTutorialEvent() {}
void PlayVillageArrivalEvent() {}
void RunScriptedFieldSequence() {}
void PlayPartnerJoinsEventDakka() {}
void PlaySunflowerFieldArrivalEvent() {}
void PlayReturnGateEvent() {}
void ShowChapterLogo(int) {}
