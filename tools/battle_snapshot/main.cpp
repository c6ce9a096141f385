// battle_snapshot <game folder> <out.png> [world-area row] [--busy]
//
// Sets a battle up from a row of a stage's enemy-party file, as meeting that
// field enemy would, and writes the first frame of the player's turn (the
// background, the actors, the heads-up display and the command menu) to a
// PNG, without playing.  --busy then writes a crowded state over it: the
// player in a pinch with statuses, part-filled spirit and cards, the
// partner knocked out, and four enemies, one at each altitude, with labels
// and HP shown, so that every piece of the display can be checked by eye.
// Runs headless (SDL's dummy drivers).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "battle/battle_hud.h"
#include "battle/battle_setup.h"
#include "battle/battle_sprites.h"
#include "battle/command_menu.h"
#include "battle/enemy_list.h"
#include "field/game_world.h"
#include "field/stage_data.h"
#include "field/stage_graphics.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/sound_bank.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: battle_snapshot <game folder> <out.png> [world-area row] [--busy]\n");
    return 2;
}

// Crowds the set-up battle with everything the display can show.
void MakeBusy() {
    PlayerState& p = gPlayerState;
    p.maxHp = 20;
    p.hp = 6;   // a pinch
    p.maxSpiritPower = 5;
    p.spiritPower = 2.75;
    p.statuses = {{STATUS_POISON, 2}, {STATUS_GUARD_UP, 3}};
    p.attackBonus = 1;
    p.counterStance = 4;
    p.hand[1] = 3;
    p.hand[2] = 7;
    p.cardGauge = 2.5;
    p.drawPile = {10, 14};
    gBadgeFlags[BADGE_FLAG_SHOW_DRAW_PILE] = 1;
    gSpiritCardUses = 2;
    gPartnerKoTurns = 2;

    const Altitude altitudes[PARTY_SLOT_COUNT] = {ALTITUDE_GROUND, ALTITUDE_LOW_AIR, ALTITUDE_HIGH_AIR,
                                                 ALTITUDE_KNOCKED_DOWN};
    const int kind = gEnemyCount > 0 ? gEnemies[0].kind : 0;
    gEnemyCount = PARTY_SLOT_COUNT;
    for (int i = 0; i < PARTY_SLOT_COUNT; ++i) {
        EnemySlot& e = gEnemies[i];
        if (i > 0) {
            e = gEnemies[0];
            e.kind = static_cast<int16_t>(kind);
        }
        e.alive = 1;
        e.altitude = altitudes[i];
        e.x = e.homeX = static_cast<float>(ENEMY_RIGHTMOST_X - 100 * (PARTY_SLOT_COUNT - 1 - i));
        int w = 0, h = 0;
        GetEnemyImageSize(i, &w, &h);
        e.y = static_cast<float>(BATTLE_GROUND_Y - h / 2);
        if (e.altitude == ALTITUDE_LOW_AIR) e.y -= LOW_AIR_LIFT;
        if (e.altitude == ALTITUDE_HIGH_AIR) e.y -= HIGH_AIR_LIFT;
        e.homeY = e.y;
    }
    gEnemies[0].statuses = {{STATUS_BURN, 2}, {STATUS_ARMOUR_BREAK, 1}};
    gEnemies[0].defence = static_cast<int16_t>(gEnemies[0].baseDefence - 1);
    gEnemies[1].attackBonus = 2;
    gKnownEnemyKinds[kind] = 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string folder = argv[1], out = argv[2];
    int world = 0, area = 1, row = 0;
    bool busy = false;
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--busy") == 0) {
            busy = true;
        } else if (std::sscanf(argv[i], "%d-%d", &world, &area) == 2 && i + 1 < argc) {
            row = std::atoi(argv[++i]);
        } else {
            return Usage();
        }
    }

    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SetGameFolder(folder);
    SetFramePacing(false);
    SetManualAudio(true);
    SetWindowedMode(1);
    if (InitPlatform() != 0) {
        std::fprintf(stderr, "battle_snapshot: the platform did not start\n");
        return 1;
    }
    SetScreenMode(SCREEN_WIDTH, SCREEN_HEIGHT, 16, 60);
    SetDrawTarget(DRAW_TARGET_BACK_BUFFER);
    gConfig = DefaultConfig();
    gWorld.StartGame();
    LoadSoundBank();
    gWorld.world = static_cast<int16_t>(world);
    gWorld.area = static_cast<int16_t>(area);
    LoadStageData(false);
    gView.LoadGraphicsBank();

    if (!EnemyPartyCanFight(row)) {
        std::fprintf(stderr, "battle_snapshot: row %d of %s has no enemy that can fight\n", row,
                     EnemyPartyPath(world, area).c_str());
        ShutdownPlatform();
        return 1;
    }
    LoadEnemyParty(row);
    if (busy) MakeBusy();

    const std::filesystem::path parent = std::filesystem::path(out).parent_path();
    std::error_code ec;
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);

    ClearDrawTarget();
    DrawBattleBackground();
    DrawPlayerSprite(0);
    DrawPartnerSprite(0);
    DrawEnemies();
    DrawBattleOverlay();
    DrawCommandMenu(false);
    const bool saved = SaveBackBufferPng(out);
    gBattleView.FreeBattleGraphics();
    ShutdownPlatform();
    if (!saved) {
        std::fprintf(stderr, "battle_snapshot: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s\n", out.c_str());
    return 0;
}
