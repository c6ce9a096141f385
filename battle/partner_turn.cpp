// The partner's command menu in the partner's phase.  It has the player's
// menu's shape: one button picks the basic attack or one of the skills the
// partner's rank has unlocked, with Left held the item list, the partner
// change, the charge or the escape; R turns the hand and L gives the front
// back to the player.  The menu tests each command's costs before it runs;
// the skill pays them itself.
#include "battle/partner_turn.h"

#include <algorithm>
#include <cstdint>

#include "battle/battle_entry.h"
#include "battle/battle_slots.h"
#include "battle/command_menu.h"
#include "battle/player_turn.h"
#include "battle_actions/partner_commands.h"
#include "battle_actions/partner_skills.h"
#include "battle_actions/partner_toolkit.h"
#include "battle_actions/player_commands.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

enum MenuPage : uint8_t { PAGE_MAIN = 0, PAGE_LEFT_HAND = 1 };

// The skills' costs as the menu tests them: spirit before the discount,
// gauge never discounted (0: none).  Partner 3's second skill, the phoenix
// feather, is offered only while no feather has been used this battle.
struct SkillCosts {
    double bSpirit;
    double cSpirit;
    double cGauge;
    bool cNeedsUnusedFeather;
    double dSpirit;
    double dGauge;
};
constexpr SkillCosts SKILL_COSTS[PARTNER_COUNT] = {
    // B     C    C gauge  feather  D    D gauge
    {0.0, 1.5, 0, false, 1, 1},   // partner 0
    {1.0, 1.0, 0, false, 4, 0},   // partner 1: her spell costs no gauge
    {1.0, 3.0, 0, false, 3, 3},   // partner 2
    {2.0, 3.0, 3, true, 4, 4},    // partner 3
    {1.0, 1.0, 0, false, 3, 3},   // partner 4
    {1.5, 1.5, 0, false, 4, 4},   // partner 5
};
// The ranks that unlock skills 2 and 3; the attack and skill 1 are always there.
constexpr int RANK_FOR_C = 1, RANK_FOR_D = 2;
constexpr double SPIRIT_DISCOUNT = -0.5;

void Refuse() { PlaySoundHandle(gSoundBank.refusalSound, PLAY_BACKGROUND, 1); }

// The torch partner lights the dark: without her a dark area hides the
// enemies from every command but the two that need no sight of them.
bool DarkFor(int partner) { return gWorld.darkRoom && partner != PARTNER_GRENN; }

// The lift needs the first living enemy to be in high air (with nobody
// living, there is nobody in the way).
bool FirstLivingEnemyFlies() {
    for (int i = 0; i < EnemySlotsInUse(); ++i)
        if (gEnemies[i].alive) return gEnemies[i].altitude == ALTITUDE_HIGH_AIR;
    return true;
}

void RunSkill(int partner, int skill) {
    if (PartnerSkill run = PartnerSkillFor(partner, skill)) run();
}

void ChooseMain(CommandRow row, int partner) {
    const PlayerState& p = gPlayerState;
    const SkillCosts& cost = SKILL_COSTS[partner];
    const int rank = gPartners[partner].rank;
    const double d = gBadgeFlags[BADGE_FLAG_PARTNER_DISCOUNT] ? SPIRIT_DISCOUNT : 0.0;
    switch (row) {
        case COMMAND_A:
            if (DarkFor(partner)) return Refuse();
            SelectDefaultTarget();
            if ((partner == PARTNER_OMRA || partner == PARTNER_DAKKA) && gTarget == NO_TARGET) return Refuse();
            if (partner == PARTNER_SORREL && !FirstLivingEnemyFlies()) return Refuse();
            ShowChosenCommand(PAGE_MAIN, COMMAND_A);
            RunPartnerBasicAttack();
            break;
        case COMMAND_B:
            // The encyclopedia needs no light either.
            if (DarkFor(partner) && partner != PARTNER_OMRA) return Refuse();
            if (partner == PARTNER_SORREL) {
                SelectDefaultTarget();
                if (gTarget == NO_TARGET) return Refuse();
            }
            if (cost.bSpirit + d > p.spiritPower) return Refuse();
            ShowChosenCommand(PAGE_MAIN, COMMAND_B);
            RunSkill(partner, 0);
            break;
        case COMMAND_C:
            if (DarkFor(partner) || rank < RANK_FOR_C) return Refuse();
            if (cost.cSpirit + d > p.spiritPower || cost.cGauge > p.cardGauge) return Refuse();
            if (cost.cNeedsUnusedFeather && gPhoenixArmed != 0) return Refuse();
            ShowChosenCommand(PAGE_MAIN, COMMAND_C);
            RunSkill(partner, 1);
            break;
        case COMMAND_D:
            if (DarkFor(partner) || rank < RANK_FOR_D) return Refuse();
            if (cost.dSpirit + d > p.spiritPower || cost.dGauge > p.cardGauge) return Refuse();
            ShowChosenCommand(PAGE_MAIN, COMMAND_D);
            RunSkill(partner, 2);
            break;
    }
}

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
                RunItemOnPartnerTurn();
            }
            break;
        case COMMAND_B:
            ShowChosenCommand(PAGE_LEFT_HAND, COMMAND_B);
            RunPartnerChangeOnPartnerTurn();
            break;
        case COMMAND_C:
            ShowChosenCommand(PAGE_LEFT_HAND, COMMAND_C);
            RunPartnerChargeCommand();
            break;
        case COMMAND_D:
            if (mode == BATTLE_MODE_NO_ESCAPE) return Refuse();
            ShowChosenCommand(PAGE_LEFT_HAND, COMMAND_D);
            RunEscapeOnPartnerTurn();
            break;
    }
}

}  // namespace

void RunPartnerTurn(BattleMode mode) {
    PlayerState& p = gPlayerState;
    const int partner = p.currentPartner;
    // A partner the party has no record of has no commands: its turn passes.
    if (partner < 0 || partner >= PARTNER_COUNT) {
        HandOverPartnerTurn();
        return;
    }
    p.commandRepeat = 0;
    std::fill_n(gPendingDamage, EnemySlotsInUse(), 0.0f);

    // A button held on entry does not count.
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    MenuPage page = PAGE_MAIN;
    RunFrameLoop(previous, [&](const FrameInput& input) {
        DrawTurnScene();
        DrawCommandMenu(page == PAGE_LEFT_HAND);

        const uint32_t n = input.pressed;
        const int row = ChosenRow(n);
        if (row >= 0) {
            if (page == PAGE_LEFT_HAND) ChooseLeftHand(static_cast<CommandRow>(row), mode);
            else ChooseMain(static_cast<CommandRow>(row), partner);
            return LoopStep::Exit;
        }
        if (n & static_cast<uint32_t>(gConfig.buttonR)) RotateHand();
        if (n & static_cast<uint32_t>(gConfig.buttonL)) {
            // Only a partner standing in front can give the front back.
            if (gPartnerActsFirst) {
                PlaySoundFile(".\\SE\\Replace.wav");
                SwapActionOrder(true);
                return LoopStep::Exit;
            }
            Refuse();
        }
        DrawFrameRate();
        // The page follows Left from the next frame on.
        page = (input.pad & PAD_LEFT) ? PAGE_LEFT_HAND : PAGE_MAIN;
        return LoopStep::Next;
    });
}
