#include "field/game_world.h"

#include <cstring>

#include "events/story_progress.h"
#include "field/master_lists.h"
#include "field/stage_data.h"
#include "platform/platform.h"
#include "platform/sjis.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/save_file.h"

namespace {

void LoadCardNames() {
    PlayerState& p = gPlayerState;
    for (std::string& name : p.cardNames) name.clear();
    const std::vector<std::string> names = ReadMasterListTokens(".\\Data\\CardList.txt");
    for (size_t k = 0; k < names.size() && k < CARD_ID_COUNT; ++k)
        p.cardNames[k + 1] = SjisPrefix(names[k], CARD_NAME_MAX_SJIS_BYTES);
}

}  // namespace

void GameWorld::StartGame() {
    PlayerState& p = gPlayerState;
    ApplyNewGameStatistics(p);
    p.partnerCount = 1;
    p.currentPartner = 0;
    p.comboUnlocked = p.paperUnlocked = p.hammerLevel = p.bootsLevel = p.jumpCommand = 0;
    EmptyPlayerCollections(p);
    p.bpUsed = 0;

    p.x = 200;
    p.y = -100;
    p.vx = 0;
    p.battlePose = 1;
    partnerX = 120;
    partnerY = p.y - 30;
    partnerVX = partnerVY = 0;
    partnerBobSpeed = 0.05;

    ApplyNewGamePartners();
    world = WORLD_VILLAGE;
    area = AREA_HOME;
    storyProgress = STORY_NEW_GAME;
    sideProgress = 0;

    std::memset(itemTakenFlags, 0, sizeof itemTakenFlags);
    defeatedEnemies.Clear();
    std::memset(gKnownEnemyKinds, 0, sizeof gKnownEnemyKinds);
    std::memset(objectFlags, 0, sizeof objectFlags);
    std::memset(badgeTradeSold, 0, sizeof badgeTradeSold);
    std::memset(itemBuyCount, 0, sizeof itemBuyCount);

    // A file that went bad after the file select read it (or that reaches
    // here by another way in) loads nothing: the game then starts as a new
    // game, and the callers play the prologue and its music instead of
    // continuing at 0-0 with no story.  No refusal sound: this runs behind
    // a fade, and the prologue is what tells the player.
    if (continueFromSave && LoadSaveFile() == SaveLoad::Damaged) continueFromSave = 0;
    // The doctor decision plays in the square, wherever the game was saved.
    if (storyProgress == STORY_BRISA_BEATEN) {
        world = WORLD_VILLAGE;
        area = AREA_VILLAGE_SQUARE;
    }
    LoadStageData(continueFromSave != 0);
    LoadCardNames();
    prevPad = ReadPadState(PAD_KEYBOARD_AND_PAD1);
}
