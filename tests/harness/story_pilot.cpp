#include "harness/story_pilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "battle/battle_entry.h"
#include "battle/battle_slots.h"
#include "battle/battle_view.h"
#include "events/story_ladder.h"
#include "exploration/travel_menu.h"
#include "field/field_battle.h"
#include "field/field_frame.h"
#include "field/game_world.h"
#include "field/stage_exits.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

// By the count and by the slots alike: some battles are won on the count,
// the bosses' on their slots.
void CountEveryEnemyBeaten() {
    if (gEnemyCount <= 0) return;
    for (EnemySlot& e : gEnemies) {
        if (e.alive <= 0) continue;
        e.alive = 0;
        e.defeatShown = 1;
    }
    gDefeatedCount = static_cast<int8_t>(gEnemyCount);
}

// A battle's own pictures are loaded from its set-up to its end.
bool BattleRuns() { return gBattleView.menuWindow != 0; }

const char* PhaseName(BattlePhase phase) {
    switch (phase) {
        case BATTLE_PHASE_PLAYER: return "the player's";
        case BATTLE_PHASE_PARTNER: return "the partner's";
        case BATTLE_PHASE_ACTING: return "an action's";
        case BATTLE_PHASE_ENEMY: return "the enemies'";
        case BATTLE_PHASE_NONE: break;
    }
    return "no";
}

}  // namespace

StoryPilot::StoryPilot(std::vector<Leg> legs) : road_(std::move(legs)) {}

StoryPilot::~StoryPilot() {
    SetScriptedPad(nullptr);
    SetCrossingSceneObserver(nullptr);
    SetRungSceneObserver(nullptr);
    SetTravelArrivalObserver(nullptr);
    SetBattleOutcome(nullptr);
    SetFlipHook(nullptr);
}

void StoryPilot::Install(int frameCap) {
    const auto begins = [this](const char* name) { SceneBegins(name); };
    SetCrossingSceneObserver(begins);
    SetRungSceneObserver(begins);
    SetTravelArrivalObserver(begins);
    SetScriptedPad([this] { return Pad(); });
    if (!fight)
        SetBattleOutcome([this](int, EncounterType) {
            ++fieldBattles_;
            ++battles_;
            return static_cast<int>(BATTLE_WON);
        });
    lowestHp_ = INT16_MAX;
    const int lastFrame = GetFlipCount() + frameCap;
    SetFlipHook([this, lastFrame] {
        if (!fight && !onTitle_) gPlayerState.hp = gPlayerState.maxHp;
        Tally();
        if (onFlip) onFlip();
        if (GetFlipCount() >= lastFrame && !capReached_) {
            capReached_ = true;
            if (inBattle_)
                stall_ = BattleName() + ", turn " + std::to_string(gTurnCount) + ", in " + PhaseName(gBattlePhase) +
                         " phase";
            RequestWindowClose();
        }
    });
}

int StoryPilot::Turns() const {
    int turns = turnsBefore_;
    if (scene_) turns += scene_->pilot.playerTurns;
    if (fieldPilot_) turns += fieldPilot_->playerTurns;
    return turns;
}

std::string StoryPilot::BattleName() const {
    if (scene_) return "the battle of " + scene_->name;
    return "a field battle in " + std::to_string(gWorld.world) + "/" + std::to_string(gWorld.area);
}

void StoryPilot::Tally() {
    const bool runs = BattleRuns();
    if (runs && !inBattle_) {
        ++battles_;
        if (!scene_) {
            ++fieldBattles_;
            if (fight) fieldPilot_.emplace(Tactic::FIGHT);
        }
    }
    if (!runs && inBattle_ && gBattleLost && stall_.empty()) {
        // A lost battle leads to the game over: the sitting cannot go on.
        stall_ = BattleName() + " lost at turn " + std::to_string(gTurnCount);
        capReached_ = true;
        RequestWindowClose();
    }
    if (!runs && inBattle_ && fieldPilot_) {
        turnsBefore_ += fieldPilot_->playerTurns;
        fieldPilot_.reset();
    }
    inBattle_ = runs;
    if (!onTitle_) lowestHp_ = std::min(lowestHp_, static_cast<int>(gPlayerState.hp));
}

void StoryPilot::SceneBegins(const char* name) {
    if (scene_) turnsBefore_ += scene_->pilot.playerTurns;
    scenes_.emplace_back(name);
    scene_.emplace();
    scene_->name = name;
    scene_->fieldFrame = FieldFramesBegun();
    scene_->pilot.SetTactic(!fight ? Tactic::ATTACK : fleeScenes.count(name) != 0 ? Tactic::FLEE : Tactic::FIGHT);
    scene_->pilot.onPlayerMenu = [this] {
        if (onSceneMenu) onSceneMenu();
        if (!fight) CountEveryEnemyBeaten();
    };
}

uint32_t StoryPilot::Pad() {
    const int frame = GetFlipCount();
    if (frame == padFrame_) return pad_;
    padFrame_ = frame;
    Tally();
    if (onTitle_) {
        // START on the prompt, then A on the file select's first slot.
        const uint32_t start = static_cast<uint32_t>(gConfig.buttonStart), a = static_cast<uint32_t>(gConfig.buttonA);
        pad_ = frame % 4 == 1 ? start : frame % 4 == 3 ? a : 0u;
        return pad_;
    }
    if (scene_ && FieldFramesBegun() != scene_->fieldFrame) {
        // The field runs again: the scene is over, its last key still down.
        turnsBefore_ += scene_->pilot.playerTurns;
        scene_.reset();
        held_ = KEY_HELD_AFTER_SCENE;
    }
    if (scene_) {
        const auto own = scenePads.find(scene_->name);
        if (own != scenePads.end()) pad_ = own->second();
        else if (fieldScenes.count(scene_->name) != 0 && !BattleRuns()) pad_ = road_.Pad();
        else pad_ = scene_->pilot.Read();
    } else if (fieldPilot_ && BattleRuns()) {
        pad_ = fieldPilot_->Read();
    } else if (held_ > 0) {
        --held_;
    } else if (padOverride && padOverride(pad_)) {
    } else {
        pad_ = road_.Pad();
    }
    return pad_;
}
