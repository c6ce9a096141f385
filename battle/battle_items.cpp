// The recoveries the items, the end of turn, victory and the boss battles
// share: the HP or spirit is added at once, then a 70-frame display shows
// the amount rising over the player.
#include "battle/battle_items.h"

#include <algorithm>
#include <numbers>

#include "battle/battle_hud.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "field/field_view.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr int RECOVERY_FRAMES = 70;
constexpr double RISE_PER_FRAME = 0.8;
constexpr double SPIRIT_PICTURE_SCALE = 2.0;
constexpr const char* HEAL_SOUND = ".\\SE\\Heal.wav";

// The recovery scene with `picture` rising over the player (upside down
// and red for the HP bubble), and the amount in white over it.
void ShowRecovery(int16_t amount, int picture, double scale, double angle, bool redTint) {
    const PlayerState& p = gPlayerState;
    RunTimedLoop(RECOVERY_FRAMES, [&](int t) {
        DrawBattleBackground();
        DrawPlayerSprite(0);
        DrawEnemies();
        DrawPartnerSprite(0);
        DrawBattleOverlay();
        if (picture > 0) {
            if (redTint) SetDrawTint(255, 0, 0);
            DrawImageRotated(Trunc(p.x), Trunc(p.y - 50 - RISE_PER_FRAME * t), scale, angle, picture, 1, 0);
            SetDrawTint(255, 255, 255);
        }
        const int width = MeasureFormattedTextWithFont(gView.numberFont, "%d", amount);
        DrawFormattedTextWithFont(Trunc(p.x) - width / 2, Trunc(p.y - 68 - RISE_PER_FRAME * t),
                                  MakeColor(255, 255, 255), gView.numberFont, "%d", amount);
    });
}

}  // namespace

void HealPlayer(int16_t amount) {
    PlaySoundFile(HEAL_SOUND);
    PlayerState& p = gPlayerState;
    p.hp = std::min(p.hp + amount, p.maxHp);
    ShowRecovery(amount, gView.numberBubble, 1.0, std::numbers::pi, true);
}

void RestoreSpirit(int16_t amount, uint8_t) {
    PlaySoundFile(HEAL_SOUND);
    PlayerState& p = gPlayerState;
    p.spiritPower = std::min(p.spiritPower + amount, static_cast<double>(p.maxSpiritPower));
    ShowRecovery(amount, gView.spiritIcons[SPIRIT_ICON_COUNT - 1], SPIRIT_PICTURE_SCALE, 0.0, false);
}
