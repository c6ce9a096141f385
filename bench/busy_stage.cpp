/*
 * Finds or generates the game data, starts the platform, and fills one loaded stage with a fixed
 * crowd for measuring. Both start functions get their folder from BusyGameFolder and give up when
 * it is empty. StartHeadlessPlatform stops once the platform is up, while StartBusyStage goes on
 * to load a stage, append enemies, items and hazards to the shared gWorld, and run the warm-up
 * frames. Loading has to come before filling, because the added sprites take their kinds and
 * pictures from what was loaded.
 */
#include "bench/busy_stage.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "field/field_battle.h"
#include "field/field_frame.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/stage_data.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "platform/seams.h"
#include "shell/config.h"
#include "shell/player_state.h"

namespace fs = std::filesystem;

namespace {

constexpr int BUSY_WORLD = 0, BUSY_AREA = 4;
constexpr int ENEMIES = 24, ITEMS = 10, HAZARDS = 12;

// A picture for the hazards: the first enemy shot the world loads.
int HazardPicture() {
    // Zero means no picture here, so kinds without one are passed over; the hammer picture and
    // then the check mark stand in when none has one.
    for (int kind : EnemyKindsForWorld(gWorld.world))
        if (const int picture = FirstPicture(gView.enemyBBullets[kind])) return picture;
    return gView.hammerPicture > 0 ? gView.hammerPicture : gView.checkMark;
}

}  // namespace

std::string BusyGameFolder() {
    // A folder named by the environment is returned unchecked, and nothing is generated for it.
    if (const char* dir = std::getenv("SOLVETTA_GAME_DIR")) return dir;
    // <build>/bench/<program> beside <build>/tools/assetgen.
    const fs::path build = fs::read_symlink("/proc/self/exe").parent_path().parent_path();
    const fs::path folder = build / "bench-game";
    // This one file marks a finished folder: while it exists, later runs reuse the folder and skip
    // the generator.
    if (!fs::exists(folder / "Data" / "EnemyList.txt")) {
        const std::string command = (build / "tools" / "assetgen").string() + " " + folder.string() + " > /dev/null";
        if (std::system(command.c_str()) != 0) return "";
    }
    return folder.string();
}

bool StartHeadlessPlatform() {
    const std::string folder = BusyGameFolder();
    if (folder.empty()) return false;
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SetGameFolder(folder);
    SetFramePacing(false);
    SetManualAudio(true);
    SeedRandom(1);
    // Time follows flips, not the machine's speed: 1, 2 and 3 flips read 16, 33 and 50.
    // Multiplying before dividing keeps the rounding from adding up.
    SetClockSource([] { return GetFlipCount() * 1000 / 60; });
    SetScriptedPad([] { return 0u; });
    SetWindowedMode(1);
    if (InitPlatform() != 0) return false;
    SetScreenMode(SCREEN_WIDTH, SCREEN_HEIGHT, 16, 60);
    SetRunWhenInactive(1);
    SetDrawTarget(DRAW_TARGET_BACK_BUFFER);
    return true;
}

bool StartBusyStage(BusyWindow window, int warmUpFrames) {
    const std::string folder = BusyGameFolder();
    if (folder.empty()) return false;
    const bool real = window == BusyWindow::Real;
    if (!real) {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    SetGameFolder(folder);
    SetFramePacing(real);
    SetManualAudio(true);
    SeedRandom(1);
    if (real) SetClockSource(nullptr);
    else SetClockSource([] { return GetFlipCount() * 1000 / 60; });
    SetScriptedPad([] { return 0u; });
    SetWindowedMode(1);
    if (InitPlatform() != 0) return false;
    SetScreenMode(SCREEN_WIDTH, SCREEN_HEIGHT, 16, 60);
    SetRunWhenInactive(1);
    SetDrawTarget(DRAW_TARGET_BACK_BUFFER);
    // Nothing should touch the player; if something does, it is no battle.
    SetFieldBattleStandIn([](int, EncounterType) { return static_cast<int>(BATTLE_WON); });

    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    gConfig = DefaultConfig();
    w.hudOffset = -80;
    w.hudSlideStep = 8;
    w.StartGame();
    w.world = BUSY_WORLD;
    w.area = BUSY_AREA;
    p.x = BUSY_PLAYER_X;
    p.y = 300;
    LoadStageData(false);
    gView.LoadGraphicsBank();
    // Written again after loading, so the final position holds even if loading moved the player.
    p.x = BUSY_PLAYER_X;
    p.y = 300;
    w.partnerX = BUSY_PLAYER_X - 60;
    w.partnerY = 280;
    w.hudShown = 1;

    std::vector<int> kinds;
    for (int kind : EnemyKindsForWorld(w.world))
        if (FirstPicture(gView.enemyFrames[kind * ENEMY_LISTS_EACH]) > 0) kinds.push_back(kind);
    // The check for an empty list also keeps the modulo below from dividing by zero.
    for (int i = 0; i < ENEMIES && !kinds.empty(); ++i) {
        FieldEnemy e;
        e.kind = static_cast<int16_t>(kinds[static_cast<size_t>(i) % kinds.size()]);
        // Enemy 0 lands at 1030, enemy 1 at 860, and the last, 23, at 640.
        const double dx = 80 + 10 * i;   // both sides of the player, clear of him
        e.x = BUSY_PLAYER_X + (i % 2 == 0 ? dx : -dx);
        e.y = 250;
        e.vx = e.savedVx = e.speed = 0;
        w.fieldEnemies.push_back(e);
    }
    w.fieldEnemyCount = static_cast<uint8_t>(w.fieldEnemies.size());
    // A copy, because the loop appends to the very list it would otherwise read and take its size
    // from.
    const std::vector<LyingItem> stageItems = w.lyingItems;
    for (int i = 0; i < ITEMS && !stageItems.empty(); ++i) {
        LyingItem item = stageItems[static_cast<size_t>(i) % stageItems.size()];
        item.x = BUSY_PLAYER_X + (i % 2 == 0 ? 1 : -1) * (100 + 20 * i);
        item.y = 150;
        item.vx = item.vy = 0;
        w.lyingItems.push_back(item);
    }
    const int shot = HazardPicture();
    for (int i = 0; i < HAZARDS; ++i) {
        Hazard h;
        // Spaced 50 apart from 650 to 1200.
        h.x = static_cast<float>(BUSY_PLAYER_X - 300 + 50 * i);
        h.y = 120;
        h.picture = shot;
        w.hazards.push_back(h);
    }
    for (int i = 0; i < warmUpFrames; ++i) {
        UpdateFieldFrame();
        FlipScreen();
    }
    return true;
}
