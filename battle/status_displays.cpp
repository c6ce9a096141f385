// The blocking displays of the statuses and the end of turn: the burn, the
// enemies' healing and regeneration, direct damage to the player, the buffs
// and the flip of the hanging enemies.  Each makes its change and shows it.
#include <algorithm>
#include <numbers>
#include <vector>

#include "battle/battle_hud.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle/battle_view.h"
#include "battle/enemy_damage.h"
#include "battle/statuses.h"
#include "field/field_view.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr const char* BURN_SOUND = ".\\SE\\Tomoshibi.wav";
constexpr const char* HEAL_SOUND = ".\\SE\\Heal.wav";
constexpr const char* POWER_UP_SOUND = ".\\SE\\PowerUp.wav";
constexpr const char* DEFENCE_PICTURE = ".\\Graphic\\PlusDef.png";
constexpr const char* ATTACK_PICTURE = ".\\Graphic\\PlusAtk.png";

// The burn: the flames catch (a new picture every 4 frames), then burn on
// (two pictures alternating every 2 frames) while the hit shows.
constexpr int BURN_CATCH_FRAMES = 13;
// Integer division turns the frame number into a picture index: frames 0 to 3 give 0, and frame 12
// gives 12 / 4 = 3, the same picture the second stage begins with, so the two stages join
// smoothly.
constexpr int BURN_CATCH_STEP = 4;
constexpr int BURN_FRAMES = 40;
constexpr int BURN_FIRST_PICTURE = 3;
constexpr int BURN_ALTERNATE_EVERY = 2;
constexpr int16_t BURN_DAMAGE = 1;
constexpr int16_t ENEMY_POSE_BURNING = 10;

constexpr int HEAL_FRAMES = 70;
constexpr double HEAL_RISE_PER_FRAME = 0.8;
constexpr int REGENERATING_KIND = 49;

constexpr int DAMAGE_CALM_FRAMES = 20;
constexpr int DAMAGE_FRAMES = 40;

constexpr int BUFF_GROW_FRAMES = 10;
constexpr double BUFF_GROW_START = 1.0;
constexpr double BUFF_GROW_STEP = 0.1;
constexpr int BUFF_FRAMES = 60;
constexpr int BUFF_TEXT_RISE = 10;
constexpr int BUFF_FONT = 3;

constexpr int FLIPPING_KIND = 25;
constexpr int FLIP_ROLL = 10000;
// The roll has to exceed this value, so 5000 leaves the enemy where it is and 5001 flips it.
constexpr int FLIP_ABOVE = 5000;
constexpr int FLIP_FRAMES = 30;
constexpr int FLIP_MOVING_FRAMES = 10;
// Ten moving frames of 10 carry a flipped enemy 100 units in all.
constexpr float FLIP_STEP = 10;

// ALL_ENEMIES is tested as a bit, so when it is set the rest of the value no longer selects a
// slot.
bool TargetsAll(uint8_t target) { return (target & ALL_ENEMIES) != 0; }
// Every slot in use, or the one slot (none when outside the table).
std::vector<int> Targets(uint8_t target) {
    std::vector<int> slots;
    if (TargetsAll(target)) {
        for (int slot = 0; slot < EnemySlotsInUse(); ++slot) slots.push_back(slot);
    } else if (target < ENEMY_SLOT_COUNT) {
        slots.push_back(target);
    }
    return slots;
}

// The usual frame: background, player, enemies, partner, overlay.
void DrawScene(int16_t playerPose) {
    // Later draws cover earlier ones, so the overlay has to stay last and the background first.
    DrawBattleBackground();
    DrawPlayerSprite(playerPose);
    DrawEnemies();
    DrawPartnerSprite(0);
    DrawBattleOverlay();
}

// A centred text line.
void DrawCentredText(int x, int y, Color color, int font, const char* format, int value) {
    const int width = MeasureFormattedTextWithFont(font, format, value);
    DrawFormattedTextWithFont(x - width / 2, y, color, font, format, value);
}

// The upside-down red bubble and the amount rising over each healed slot.
void ShowEnemyRecovery(int16_t amount, const std::vector<int>& slots) {
    // The loop's result can be ignored because both callers have changed the HP before they get
    // here; closing the window only cuts the picture short.
    RunTimedLoop(HEAL_FRAMES, [&](int t) {
        DrawScene(0);
        for (int slot : slots) {
            const EnemySlot& e = gEnemies[slot];
            // The red tint is meant for the bubble alone, so it goes back to full white before the
            // number and the next frame's scene are drawn.
            SetDrawTint(255, 0, 0);
            DrawImageRotated(Trunc(e.x), Trunc(e.y - 50 - HEAL_RISE_PER_FRAME * t), 1.0, std::numbers::pi,
                             gView.numberBubble, 1, 0);
            SetDrawTint(255, 255, 255);
            // The number shares the bubble's rise and keeps 18 pixels above its centre: at t = 50
            // both have moved up by 40.
            DrawCentredText(Trunc(e.x), Trunc(e.y - 68 - HEAL_RISE_PER_FRAME * t), MakeColor(255, 255, 255),
                            gView.numberFont, "%d", amount);
        }
    });
}

// The sum is made as an int and capped before it is narrowed, so a large amount cannot wrap round.
// With 95 HP, a maximum of 100 and an amount of 10, the result is 100.
void Heal(EnemySlot& e, int16_t amount) { e.hp = static_cast<int16_t>(std::min(e.hp + amount, static_cast<int>(e.maxHp))); }

// The buff picture growing up from its lower edge, then standing with its
// text, over each point of `at`.
struct Point {
    float x, y;
};
// Runs in two stages, and a window closed during the first skips the second. The picture stays the
// caller's to release, and an empty `at` still plays both stages over the plain scene.
void ShowBuff(bool isDefence, int picture, int8_t amount, const std::vector<Point>& at, int16_t playerPose) {
    int w = 0, h = 0;
    GetImageSize(picture, &w, &h);
    const char* format = isDefence ? "DEF +%d" : "ATK +%d";
    if (!RunTimedLoop(BUFF_GROW_FRAMES, [&](int frame) {
            DrawScene(playerPose);
            const double g = BUFF_GROW_START + BUFF_GROW_STEP * frame;
            for (const Point& p : at) {
                const int left = Trunc(p.x - w / 2.0), right = Trunc(p.x + w / 2.0);
                // Only the top edge depends on g. For h = 40 the bottom stays 20 below the point,
                // while the top is 10 above it at g = 1.0, 20 above (natural height) at g = 1.5
                // and 28 above at g = 1.9. The standing stage then shows the natural size.
                const int top = Trunc(p.y + h * (0.5 - g) / 2), bottom = Trunc(p.y + h / 2.0);
                DrawImageQuad(left, top, right, top, right, bottom, left, bottom, picture, 1);
            }
        }))
        return;
    RunTimedLoop(BUFF_FRAMES, [&](int) {
        DrawScene(playerPose);
        for (const Point& p : at) {
            DrawImageRotated(Trunc(p.x), Trunc(p.y), 1.0, 0.0, picture, 1, 0);
            DrawCentredText(Trunc(p.x), Trunc(p.y) - BUFF_TEXT_RISE, MakeColor(255, 255, 255),
                            gView.hudFonts[BUFF_FONT], format, amount);
        }
    });
}

}  // namespace

// The burning slots are gathered once, and that same list drives the flames, the hit display and
// the HP loss. The HP goes only after the display and is taken even if the window closes. With
// nobody burning it returns before any sound or frame.
void ApplyBurnDamage() {
    std::vector<int> burning;
    for (int slot = 0; slot < EnemySlotsInUse(); ++slot)
        if (gEnemies[slot].alive && EnemyHasStatus(slot, STATUS_BURN)) burning.push_back(slot);
    if (burning.empty()) return;

    PlaySoundFile(BURN_SOUND);
    const PlayerState& p = gPlayerState;
    // Differs from DrawScene in keeping the player's current battle pose and leaving out the
    // overlay.
    auto drawScene = [&] {
        DrawBattleBackground();
        DrawPlayerSprite(p.battlePose);
        DrawEnemies();
        DrawPartnerSprite(0);
    };
    bool open = RunTimedLoop(BURN_CATCH_FRAMES, [&](int t) {
        drawScene();
        const int picture = gBattleView.firePictures[t / BURN_CATCH_STEP];
        for (int slot : burning) {
            const EnemySlot& e = gEnemies[slot];
            // Draws one flame per burn entry, so a slot with three burns has the picture drawn
            // three times on the same spot. The later stage draws it once per slot.
            for (const StatusEntry& s : e.statuses)
                if (s.id == STATUS_BURN) DrawImageRotated(e.x, e.y, 1.0, 0.0, picture, 1, 0);
        }
    });
    PlaySoundHandle(gSoundBank.hitSound, PLAY_BACKGROUND);
    for (int slot : burning) gEnemies[slot].pose = ENEMY_POSE_BURNING;
    if (open) {
        open = RunTimedLoop(BURN_FRAMES, [&](int t) {
            drawScene();
            // Frames 0 and 1 show picture 3, frames 2 and 3 show picture 4, and frame 4 is back to
            // 3.
            const int picture = gBattleView.firePictures[BURN_FIRST_PICTURE + (t / BURN_ALTERNATE_EVERY) % 2];
            for (int slot : burning) {
                const EnemySlot& e = gEnemies[slot];
                DrawImageRotated(e.x, e.y, 1.0, 0.0, picture, 1, 0);
                ShowEnemyHit(slot, BURN_DAMAGE, 0);
            }
        });
    }
    // The burning pose is for the display only and has to be gone before the damage is applied.
    for (int slot = 0; slot < ENEMY_SLOT_COUNT; ++slot) gEnemies[slot].pose = 0;
    // However many burns a slot holds, it loses 1 HP.
    for (int slot : burning) DamageEnemy(slot, BURN_DAMAGE);
    // `open` holds the result of the last loop that ran, so a window closed in either stage skips
    // this step.
    if (open) FinishPlayerAttack();
    // Clears the poses again, so none set during the two calls above outlasts the burn.
    for (int slot = 0; slot < ENEMY_SLOT_COUNT; ++slot) gEnemies[slot].pose = 0;
    StopSoundFile();
}

void HealEnemies(int16_t amount, uint8_t target) {
    PlaySoundFile(HEAL_SOUND);
    const std::vector<int> healed = Targets(target);
    // HP changes before the display, which shows the amount asked for: a slot only 3 HP short of
    // its maximum still shows the full number.
    for (int slot : healed) Heal(gEnemies[slot], amount);
    ShowEnemyRecovery(amount, healed);
    StopSoundFile();
}

void RegenEnemies(int16_t amount) {
    std::vector<int> healed;
    for (int slot = 0; slot < EnemySlotsInUse(); ++slot) {
        EnemySlot& e = gEnemies[slot];
        if (!e.alive || e.kind != REGENERATING_KIND) continue;
        Heal(e, amount);
        healed.push_back(slot);
    }
    // Unlike HealEnemies, which plays its sound and frames even for an empty list, this stays
    // silent when nobody regenerates.
    if (healed.empty()) return;
    PlaySoundFile(HEAL_SOUND);
    ShowEnemyRecovery(amount, healed);
    StopSoundFile();
}

void DamagePlayer(int16_t amount) {
    PlayerState& p = gPlayerState;
    // Damage never heals.
    p.hp = static_cast<int16_t>(std::max(0, p.hp - std::max<int>(0, amount)));
    if (!RunTimedLoop(DAMAGE_CALM_FRAMES, [](int) { DrawScene(0); })) return;
    PlaySoundHandle(gSoundBank.hitSound, PLAY_BACKGROUND);
    int w = 0, h = 0;
    const FrameList& hurt = gView.playerFrames[PLAYER_FRAMES_DAMAGE];
    // With no hurt picture the size stays 0 by 0, and the bubble is placed from the player's own
    // position.
    if (!hurt.empty()) GetImageSize(hurt.front(), &w, &h);
    RunTimedLoop(DAMAGE_FRAMES, [&](int) {
        DrawScene(1);
        const int left = Trunc(p.x - w / 2.0), top = Trunc(p.y - h / 2.0);
        DrawImage(left - 40, top - 50, gView.numberBubble, 1);
        const int width = MeasureFormattedTextWithFont(gView.numberFont, "%d", amount);
        // Centres the number on left - 13: a width of 20 starts it at left - 23.
        DrawFormattedTextWithFont(left - 13 - width / 2, top - 40, MakeColor(255, 0, 0), gView.numberFont, "%d",
                                  amount);
    });
}

void BuffEnemies(bool isDefence, uint8_t target, int8_t amount, int8_t turns) {
    PlaySoundFile(POWER_UP_SOUND);
    const int picture = LoadImageFile(isDefence ? DEFENCE_PICTURE : ATTACK_PICTURE);
    const StatusId id = isDefence ? STATUS_DEFENCE_UP : STATUS_ATTACK_UP;
    std::vector<Point> shown;
    for (int slot : Targets(target)) {
        // The status is applied before the armour break test, so a slot skipped below still
        // receives it; only its picture is left out.
        ApplyEnemyStatus(slot, id, turns, amount);
        // Armour break keeps the defence down: nothing to show there.
        if (isDefence && EnemyHasStatus(slot, STATUS_ARMOUR_BREAK)) continue;
        shown.push_back({gEnemies[slot].x, gEnemies[slot].y});
    }
    // A buff on all enemies plays its frames even when no slot has anything to show, while a
    // single target with nothing to show skips them. The picture is released either way.
    if (TargetsAll(target) || !shown.empty()) ShowBuff(isDefence, picture, amount, shown, 0);
    ReleaseHandle(picture);
    StopSoundFile();
}

void BuffPlayer(bool isDefence, int slot, int8_t amount, int8_t turns) {
    PlaySoundFile(POWER_UP_SOUND);
    const int picture = LoadImageFile(isDefence ? DEFENCE_PICTURE : ATTACK_PICTURE);
    // The status is in place before the display, so closing the window loses only the picture.
    ApplyPlayerStatus(slot, isDefence ? STATUS_DEFENCE_UP : STATUS_ATTACK_UP, turns, amount);
    const PlayerState& p = gPlayerState;
    ShowBuff(isDefence, picture, amount, {{static_cast<float>(p.x), static_cast<float>(p.y)}}, 0);
    ReleaseHandle(picture);
    StopSoundFile();
}

void FlipEnemyAltitudes() {
    // Each chosen enemy's step per frame: up into high air, or down to low air.
    std::vector<float> step(ENEMY_SLOT_COUNT, 0);
    for (int slot = 0; slot < EnemySlotsInUse(); ++slot) {
        EnemySlot& e = gEnemies[slot];
        // The kind is tested first, so a random number is drawn only for enemies that can flip.
        if (e.kind != FLIPPING_KIND || RandomUpTo(FLIP_ROLL) <= FLIP_ABOVE) continue;
        if (e.altitude == ALTITUDE_LOW_AIR) {
            e.altitude = ALTITUDE_HIGH_AIR;
            // Screen y grows downwards, so a negative step raises the enemy. Any altitude other
            // than low air takes the other branch and comes down.
            step[slot] = -FLIP_STEP;
        } else {
            e.altitude = ALTITUDE_LOW_AIR;
            step[slot] = FLIP_STEP;
        }
    }
    // Counts the steps really made, so the loop after the display can add the rest. If the window
    // closes after 4 steps, 6 more follow at once and the total is still 100.
    int moved = 0;
    RunTimedLoop(FLIP_FRAMES, [&](int t) {
        DrawBattleBackground();
        DrawPlayerSprite(0);
        DrawPartnerSprite(0);
        if (t < FLIP_MOVING_FRAMES) {
            for (int slot = 0; slot < ENEMY_SLOT_COUNT; ++slot) gEnemies[slot].y += step[slot];
            ++moved;
        }
        DrawEnemies();
    });
    // A closed window still leaves each chosen enemy at its new place.
    for (; moved < FLIP_MOVING_FRAMES; ++moved)
        for (int slot = 0; slot < ENEMY_SLOT_COUNT; ++slot) gEnemies[slot].y += step[slot];
    // Has to come after the catch-up steps, or the home position would be stored partway. It is
    // renewed for every slot in use, flipped or not.
    for (int slot = 0; slot < EnemySlotsInUse(); ++slot) {
        gEnemies[slot].homeX = gEnemies[slot].x;
        gEnemies[slot].homeY = gEnemies[slot].y;
    }
}
