// The prologue stands here with the least the field engine relies on (its
// room change and the first partner joining) until it is written.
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

void ShowChapterLogo(int) {}
