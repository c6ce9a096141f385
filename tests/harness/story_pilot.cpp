#include "harness/story_pilot.h"

#include <utility>

#include "battle/battle_entry.h"
#include "battle/battle_view.h"
#include "events/story_ladder.h"
#include "exploration/travel_menu.h"
#include "field/field_battle.h"
#include "field/field_frame.h"
#include "field/stage_exits.h"
#include "platform/platform.h"
#include "platform/seams.h"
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
        else CountEveryEnemyBeaten();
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
        if (own != scenePads.end()) pad_ = own->second();
        else if (fieldScenes.count(scene_->name) != 0 && !BattleRuns()) pad_ = road_.Pad();
        else pad_ = scene_->pilot.Read();
    } else if (held_ > 0) {
        --held_;
    } else if (padOverride && padOverride(pad_)) {
    } else {
        pad_ = road_.Pad();
    }
    return pad_;
}
