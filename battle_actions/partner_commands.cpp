// The partner's basic attack with its way home, and the charge.  (The
// partner-turn twins of the item, change and escape commands live beside
// the player's commands they share their course with.)
#include "battle_actions/partner_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "battle/battle_hud.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle/card_gauge.h"
#include "battle/enemy_phase.h"
#include "battle_actions/defeat_burst.h"
#include "battle_actions/partner_toolkit.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr int16_t PARTNER_STANDING = 0;
// The doll is drawn in its own picture on the way back.
constexpr int16_t DOLL_POSE = 1;
// A way home (at the slowest speed from the far right) and a boss's defeat
// take far fewer frames; the loop never runs past this.
constexpr int WAY_HOME_FRAME_CAP = 2000;

bool PartnerAtHome() { return gPartnerX == gPartnerHomeX && gPartnerY == gPartnerHomeY; }

// An attack that left a position or speed that cannot be a number, or no
// speed toward home on an axis where the partner is away from it, would
// keep the partner from ever getting home: it stands at home on that axis
// at once instead.
void MendWayHome() {
    const float homeX = gPartnerHomeX, homeY = gPartnerHomeY;
    if (!std::isfinite(gPartnerX) || !std::isfinite(gPartnerVx) || (gPartnerVx == 0 && gPartnerX > homeX)) {
        gPartnerX = homeX;
        gPartnerVx = 0;
    }
    if (!std::isfinite(gPartnerY) || !std::isfinite(gPartnerVy) || (gPartnerVy == 0 && gPartnerY < homeY)) {
        gPartnerY = homeY;
        gPartnerVy = 0;
    }
}

// One frame's step home: never past the home on either axis.
void StepHome() {
    const float homeX = gPartnerHomeX, homeY = gPartnerHomeY;
    gPartnerX = std::max(gPartnerX + gPartnerVx, homeX);
    gPartnerY += gPartnerVy;
    gPartnerY = gPartnerVy >= 0 ? std::min(gPartnerY, homeY) : std::max(gPartnerY, homeY);
}

}  // namespace

void RunPartnerBasicAttack() { RunPartnerBasicAttackWith(PartnerBasicAttackFor(gPlayerState.currentPartner)); }

void RunPartnerBasicAttackWith(PartnerBasicAttack attack) {
    const PlayerState& p = gPlayerState;
    DefeatBurst burst;
    burst.Make();
    gBattlePhase = BATTLE_PHASE_ACTING;
    if (attack == nullptr) {
        // No such partner to attack with.
        PlaySoundHandle(gSoundBank.refusalSound, PLAY_BACKGROUND, 1);
        gBattlePhase = BATTLE_PHASE_PARTNER;
        return;
    }
    int8_t struck = -1;
    if (attack(&struck) == PARTNER_ATTACK_CANCELLED) return;

    const int slot = struck >= 0 && struck < EnemySlotsInUse() ? struck : -1;
    const auto defeatToPlay = [slot] {
        if (slot < 0) return false;
        const EnemySlot& e = gEnemies[slot];
        return !e.alive && !e.defeatShown;
    };
    const bool walking = !PartnerAtHome();
    // The rabbit fires from her place: the defeat of her target still plays
    // here.  The others' defeats play here only on their way back.
    const bool firedFromHome = !walking && p.currentPartner == PARTNER_PILKA && defeatToPlay();
    if (walking) {
        gPartnerVx = -std::fabs(gPartnerVx);
        gPartnerVy = -gPartnerVy;
        MendWayHome();
    }
    if (walking || firedFromHome) {
        int j = 0;
        int frames = 0;
        uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
        RunFrameLoop(previous, [&](const FrameInput&) {
            if (walking) StepHome();
            DrawBattleBackground();
            DrawPlayerSprite(p.battlePose);
            DrawPartnerSprite(p.currentPartner == PARTNER_LORRIM ? DOLL_POSE : PARTNER_STANDING);
            DrawEnemies();
            DrawBattleOverlay();
            bool defeatDone = true;
            if (defeatToPlay()) {
                const EnemySlot& e = gEnemies[slot];
                ++j;
                if (j >= DEFEAT_BURST_FROM_FRAME) burst.Step(e.x, e.y);
                defeatDone = StepEnemyDefeat(slot, j, burst.vx, burst.vy) != 0;
            }
            const bool done = PartnerAtHome() && defeatDone;
            return done || ++frames >= WAY_HOME_FRAME_CAP ? LoopStep::Last : LoopStep::Next;
        });
        // After a closed window the partner stands at home too.
        gPartnerX = gPartnerHomeX;
        gPartnerY = gPartnerHomeY;
    }
    gPartnerVx = gPartnerVy = 0;
    if (slot >= 0) gEnemies[slot].x = gEnemies[slot].homeX;
    HandOverPartnerTurn();
}

void RunPartnerChargeCommand() {
    gChargeCount += 1;
    AddCardGauge();
    AddCardGauge();
    HandOverPartnerTurn();
}
