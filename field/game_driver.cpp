/*
 * Runs the game from set-up to shutdown. State is built first, then the pictures that depend on
 * it, then any opening scenes; field updates and screen flips alternate until the window closes,
 * and clean-up follows.
 */
#include "field/game_driver.h"

#include "events/story_events.h"
#include "events/story_ladder.h"
#include "events/story_progress.h"
#include "field/field_frame.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/stage_graphics.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/sound_bank.h"

void ReleaseFieldImages() {
    ReleaseAllImages();
    // Decor items hold picture handles, which the release has just made stale.
    gView.decor.clear();
}

void CleanUpAfterGame() {
    ReleaseAllSounds();
    ReleaseAllImages();
    gView.decor.clear();
    FreeCollisionGrid();
}

int RunGame() {
    GameWorld& w = gWorld;
    w.musicFadeIn = 0;
    w.hudOffset = -80;
    w.hudSlideStep = 8;
    w.blockFragmentsFlying = 0;
    w.dustFrame = 0;
    if (PumpWindowMessages() != 0) return 0;

    // Must precede the bank load, which depends on the world and hammer level set here; a damaged
    // save clears continueFromSave, tested below.
    w.StartGame();
    gView.LoadGraphicsBank();
    if (!w.continueFromSave) PlayPrologueEvent();
    for (int i = 0; i < 12; ++i) FlipScreen();
    if (!w.continueFromSave) PlayPartnerJoinsEventOmra();
    if (w.continueFromSave) PlayAreaMusic();
    // At most one of these scenes plays, the doctor's first.
    if (StoryTriggerOpen(STORY_DOCTOR_VISIT_DECIDED)) PlayRungScene(STORY_DOCTOR_VISIT_DECIDED);
    else if (StoryTriggerOpen(STORY_FOG_ARRIVED)) PlayRungScene(STORY_FOG_ARRIVED);
    TakeInputAfterScreen();

    while (PumpWindowMessages() == 0) {
        UpdateFieldFrame();
        FlipScreen();
    }
    CleanUpAfterGame();
    return 0;
}
