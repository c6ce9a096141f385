#include "harness/scene_fixture.h"

#include <algorithm>
#include <utility>

#include "battle/battle_types.h"
#include "battle_actions/event_battle_parts.h"
#include "field/field_view.h"
#include "field/stage_exits.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {
// The picture the game over shows the player down with; battles may show
// it too, so it tells the game over only once a battle was lost.
constexpr const char* GAME_OVER_PICTURE = "Velka-Down.png";
}   // namespace

void SceneTest::SetUp() {
    ASSERT_NO_FATAL_FAILURE(PlaceTest::SetUp());
    gBattlePhase = BATTLE_PHASE_NONE;
    gBattleLost = 0;
    gPlayerState.nextExp = 9999;
}

void SceneTest::TearDown() {
    SetGamePathObserver(nullptr);
    SetEventEnemyPhaseStandIn(nullptr);
    SetCrossingSceneObserver(nullptr);
    SetScriptedPad(nullptr);
    PlaceTest::TearDown();
}

void SceneTest::Party(int size, int leader) {
    gPlayerState.partnerCount = size;
    gPlayerState.currentPartner = leader;
    gView.LoadPartnerSprites();
}

void SceneTest::WatchFiles(std::function<void(const std::string& file)> onFile) {
    ForgetFiles();
    SetGamePathObserver([this, onFile = std::move(onFile)](const std::string& path, bool found) {
        // Either slash ends the folder part; with none, npos + 1 wraps to 0 and the whole path is
        // kept.
        const std::string file = path.substr(path.find_last_of("\\/") + 1);
        asked_.push_back(file);
        if (found) found_.push_back(file);
        if (onFile) onFile(file);
        if (file == GAME_OVER_PICTURE && gBattleLost) {
            gameOver_ = true;
            RequestWindowClose();
        }
    });
}

void SceneTest::ForgetFiles() {
    asked_.clear();
    found_.clear();
}

bool SceneTest::Asked(const std::string& file) const { return AskedAt(file) >= 0; }

bool SceneTest::Found(const std::string& file) const {
    return std::find(found_.begin(), found_.end(), file) != found_.end();
}

// Gives the place of the first request since the list was last cleared, -1 for none; repeats stay
// in the list, so later places count them.
long SceneTest::AskedAt(const std::string& file) const {
    const auto at = std::find(asked_.begin(), asked_.end(), file);
    return at == asked_.end() ? -1 : at - asked_.begin();
}

void SceneTest::StartCap(int frames) {
    // The cap counts from the current frame: at frame 500, 300 more gives 800.
    cap_ = game_.Frame() + frames;
    game_.CloseAtFrame(cap_);
}

uint32_t SceneTest::Play(const std::function<uint32_t()>& pad, const std::function<void()>& scene) {
    StartCap(capFrames_);
    SetScriptedPad(pad);
    scene();
    // The pad is read once more after the scene returns, then replaced, since it may hold
    // references to the caller's locals.
    const uint32_t after = pad();
    SetScriptedPad([] { return 0u; });
    return after;
}

uint32_t SceneTest::Play(BattlePilot& pilot, const std::function<void()>& scene) {
    return Play([&pilot] { return pilot.Read(); }, scene);
}

void SceneTest::Fight(BattlePilot& pilot, Outcome outcome) {
    pilot.onPlayerMenu = [this, outcome] {
        partnersInBattle_.push_back(gPlayerState.currentPartner);
        if (outcome == Outcome::WIN_AT_PLAYER_MENU) BeatEveryEnemy();
    };
    pilot.onPartnerMenu = [outcome] {
        if (outcome == Outcome::WIN_AT_PARTNER_MENU) BeatEveryEnemy();
    };
}

// With two enemies, all four slots lose their HP, but only slots 0 and 1 are marked as shown
// defeated, and the count becomes 2.
void SceneTest::BeatEveryEnemy() {
    for (int i = 0; i < 4; ++i) {
        gEnemies[i].hp = 0;
        gEnemies[i].alive = 0;
        if (i < gEnemyCount) gEnemies[i].defeatShown = 1;
    }
    gDefeatedCount = static_cast<int8_t>(gEnemyCount);
}

void SceneTest::DefeatThePlayer() {
    gPlayerState.hp = 0;
    gBattleLost = 1;
}

void SceneTest::LoseTheBattle() { SetEventEnemyPhaseStandIn(DefeatThePlayer); }
