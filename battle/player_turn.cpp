// The player's command menu in the player's phase: one button picks one of
// four commands, and with Left held the same buttons pick the left-hand
// page's.  The chosen command's banner plays, then its handler, which
// carries out the action and hands the turn on.
#include "battle/player_turn.h"

#include <algorithm>
#include <cstdint>

#include "battle/battle_entry.h"
#include "battle/battle_hud.h"
#include "battle/battle_sprites.h"
#include "battle/battle_types.h"
#include "battle/battle_view.h"
#include "battle/command_menu.h"
#include "battle_actions/player_commands.h"
#include "field/pickups.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr Color BLACK = 0x000000;

enum MenuPage : uint8_t { PAGE_MAIN = 0, PAGE_LEFT_HAND = 1 };

// The badge that lets the hammer be swung with nothing in reach (and while
// blind or in the dark): the buzzer still sounds, then the hammer swings.
constexpr uint8_t BADGE_HAMMER_IN_THE_AIR = 27;
// Cards that walk up to an enemy: they need it in reach and the light to
// see it.
constexpr uint8_t WALKING_CARDS[] = {3, 12, 19};
// Cards below this id cost spirit as well.
constexpr uint8_t FIRST_SPIRIT_FREE_CARD = 7;
constexpr double SHOT_SPIRIT_COST = 1.0;
constexpr double SPIRIT_DISCOUNT = 0.5;

void Refuse() { PlaySoundHandle(gSoundBank.refusalSound, PLAY_BACKGROUND, 1); }

// The spirit every shot and the spirit cards need before they may start.
double LeastSpirit() {
    return gBadgeFlags[BADGE_FLAG_PLAYER_DISCOUNT] ? SHOT_SPIRIT_COST - SPIRIT_DISCOUNT : SHOT_SPIRIT_COST;
}

bool InTheDark() { return gWorld.darkRoom && gPlayerState.currentPartner != PARTNER_GRENN; }

// Each returns after the handler ran or the command was refused.
void ChooseLeftHand(CommandRow row, BattleMode mode) {
    switch (row) {
        case COMMAND_A:
            if (mode == BATTLE_MODE_PRACTICE) {
                ShowChosenCommand(PAGE_LEFT_HAND, COMMAND_A);
                RunBattleManualBrowser();
            } else if (gPlayerState.bag.empty()) {
                Refuse();
            } else {
                ShowChosenCommand(PAGE_LEFT_HAND, COMMAND_A);
                RunItemCommand();
            }
            break;
        case COMMAND_B:
            if (gSubstitute) return Refuse();
            ShowChosenCommand(PAGE_LEFT_HAND, COMMAND_B);
            RunPartnerChangeCommand();
            break;
        case COMMAND_C:
            ShowChosenCommand(PAGE_LEFT_HAND, COMMAND_C);
            RunDefendCommand();
            break;
        case COMMAND_D:
            if (mode == BATTLE_MODE_NO_ESCAPE) return Refuse();
            ShowChosenCommand(PAGE_LEFT_HAND, COMMAND_D);
            RunEscapeCommand();
            break;
    }
}

void ChooseMain(CommandRow row) {
    const PlayerState& p = gPlayerState;
    switch (row) {
        case COMMAND_A: {
            // CanUseCommand sounds the buzzer itself when it refuses.
            const bool usable = CanUseCommand(gCommandCosts[COMMAND_COST_HAMMER], false);
            if (!usable && FindEquippedBadge(BADGE_HAMMER_IN_THE_AIR) == 0) return;
            ShowChosenCommand(PAGE_MAIN, COMMAND_A);
            RunHammerCommand(HAMMER_MENU);
            break;
        }
        case COMMAND_B:
            if (p.jumpCommand) {
                ShowChosenCommand(PAGE_MAIN, COMMAND_B);
                RunJumpCommand(0);
                break;
            }
            if (p.spiritPower < LeastSpirit() || gBlind) return Refuse();
            ShowChosenCommand(PAGE_MAIN, COMMAND_B);
            RunBShotCommand();
            break;
        case COMMAND_C:
            if (p.jumpCommand || p.spiritPower < LeastSpirit()) return Refuse();
            ShowChosenCommand(PAGE_MAIN, COMMAND_C);
            RunCShotCommand();
            break;
        case COMMAND_D: {
            const uint8_t card = p.hand[1];
            if ((card < FIRST_SPIRIT_FREE_CARD && p.spiritPower < LeastSpirit()) || p.cardGauge < 1) return Refuse();
            if (std::find(std::begin(WALKING_CARDS), std::end(WALKING_CARDS), card) != std::end(WALKING_CARDS)) {
                if (gBlind || InTheDark()) return Refuse();
                SelectDefaultTarget();
                if (gTarget == NO_TARGET) return Refuse();
            }
            ShowChosenCommand(PAGE_MAIN, COMMAND_D);
            RunCardCommand();
            break;
        }
    }
}

}  // namespace

void DrawTurnScene() {
    DrawBattleBackground();
    DrawPlayerSprite(gPlayerState.battlePose);
    DrawPartnerSprite(0);
    DrawEnemies();
    DrawBattleOverlay();
}

void RotateHand() {
    PlayerState& p = gPlayerState;
    const int k = std::clamp(static_cast<int>(p.cardGauge), 0, static_cast<int>(CARD_GAUGE_MAX));
    if (k < 1) return;
    const uint8_t front = p.hand[1];
    for (int slot = 1; slot < k; ++slot) p.hand[slot] = p.hand[slot + 1];
    p.hand[k] = front;
}

int ChosenRow(uint32_t pressed) {
    const int masks[4] = {gConfig.buttonA, gConfig.buttonB, gConfig.buttonC, gConfig.buttonD};
    for (int row = 0; row < 4; ++row)
        if (pressed == static_cast<uint32_t>(masks[row])) return row;
    return -1;
}

void RunPlayerTurn(BattleMode mode) {
    PlayerState& p = gPlayerState;
    gBattleMode = mode;
    p.commandRepeat = 0;
    std::fill_n(gPendingDamage, std::clamp(static_cast<int>(gEnemyCount), 0, ENEMY_SLOT_COUNT), 0.0f);

    // A button held on entry does not count.
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    MenuPage page = PAGE_MAIN;
    RunFrameLoop(previous, [&](const FrameInput& input) {
        DrawTurnScene();
        DrawCommandMenu(page == PAGE_LEFT_HAND);
        DrawFrameRate();

        const uint32_t n = input.pressed;
        const int row = ChosenRow(n);
        if (row >= 0) {
            if (page == PAGE_LEFT_HAND) ChooseLeftHand(static_cast<CommandRow>(row), mode);
            else ChooseMain(static_cast<CommandRow>(row));
            return LoopStep::Exit;
        }
        if (n & static_cast<uint32_t>(gConfig.buttonR)) RotateHand();
        if (n & static_cast<uint32_t>(gConfig.buttonL)) {
            // The partner has acted or cannot act: the order stays, and so
            // does the menu.
            if (gPartnerActsFirst || gPartnerKoTurns) {
                Refuse();
            } else {
                PlaySoundFile(".\\SE\\Replace.wav");
                SwapActionOrder(true);
                return LoopStep::Exit;
            }
        }
        // The page follows Left from the next frame on.
        page = (input.pad & PAD_LEFT) ? PAGE_LEFT_HAND : PAGE_MAIN;
        return LoopStep::Next;
    });
}

void ShowChosenCommand(uint8_t page, uint8_t index) {
    PlaySoundHandle(gSoundBank.confirmSound, PLAY_BACKGROUND, 1);
    constexpr int BANNER_FRAMES = 5;
    RunTimedLoop(BANNER_FRAMES, [&](int) {
        DrawTurnScene();
        DrawCommandMenu(page == PAGE_LEFT_HAND, index);
        if (page == PAGE_MAIN) {
            DrawImage(30, 220, gBattleView.leftIcon, 1);
            DrawTextWithFont(90, 234, "左コマンド表示", MakeColor(230, 230, 20), gView.commandFont);
        }
    });
}

void DrawDescriptionBox(const std::string& line1, const std::string& line2) {
    DrawImage(20, 385, gBattleView.menuWindow, 1);
    DrawTextWithFont(40, 398, line1.c_str(), BLACK, gView.listFont);
    DrawTextWithFont(40, 428, line2.c_str(), BLACK, gView.listFont);
}
