#include "harness/story_pilot.h"

#include <utility>

#include "battle/battle_entry.h"
#include "events/story_ladder.h"
#include "exploration/travel_menu.h"
#include "field/field_battle.h"
#include "field/field_frame.h"
#include "field/stage_exits.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"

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
    SetBattleOutcome([this](int, EncounterType) {
        ++fieldBattles_;
        return static_cast<int>(BATTLE_WON);
    });
    const int lastFrame = GetFlipCount() + frameCap;
    SetFlipHook([this, lastFrame] {
        gPlayerState.hp = gPlayerState.maxHp;
        if (onFlip) onFlip();
        if (GetFlipCount() >= lastFrame) {
            capReached_ = true;
            RequestWindowClose();
        }
    });
}

void StoryPilot::SceneBegins(const char* name) {
    scenes_.emplace_back(name);
    scene_.emplace();
    scene_->name = name;
    scene_->fieldFrame = FieldFramesBegun();
    scene_->pilot.onPlayerMenu = [this] {
        if (onSceneMenu) onSceneMenu();
        else if (gEnemyCount > 0) gDefeatedCount = static_cast<int8_t>(gEnemyCount);
    };
}

uint32_t StoryPilot::Pad() {
    const int frame = GetFlipCount();
    if (frame == padFrame_) return pad_;
    padFrame_ = frame;
    if (scene_ && FieldFramesBegun() != scene_->fieldFrame) {
        // The field runs again: the scene is over, its last key still down.
        scene_.reset();
        held_ = KEY_HELD_AFTER_SCENE;
    }
    if (scene_) {
        const auto own = scenePads.find(scene_->name);
        pad_ = own != scenePads.end() ? own->second() : scene_->pilot.Read();
    } else if (held_ > 0) {
        --held_;
    } else if (padOverride && padOverride(pad_)) {
    } else {
        pad_ = road_.Pad();
    }
    return pad_;
}
