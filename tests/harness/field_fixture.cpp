#include "harness/field_fixture.h"

#include "field/game_world.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

void FieldTest::SetUp() {
    ASSERT_TRUE(game_.Started());
    gWorld = GameWorld();
    gPlayerState = PlayerState();
    gSoundBank = SoundBank();
    // The battle pilots read the phase outside battles too; a battle an
    // earlier test lost in the enemies' phase must not mute them.
    gBattlePhase = BATTLE_PHASE_NONE;
}

void FieldTest::TearDown() { gWorld = GameWorld(); }

void SetStageSize(int width, int height) {
    gWorld.stageWidth = width;
    gWorld.stageHeight = height;
}

void MakeBlankStage(int width, int height) {
    SetStageSize(width, height);
    gWorld.grid.Allocate(width, height);
}

void FillSolid(int x1, int y1, int x2, int y2) { gWorld.grid.Fill(x1, y1, x2, y2, 1); }

void SolidFloor(int top) { FillSolid(0, top, gWorld.stageWidth, gWorld.stageHeight); }
