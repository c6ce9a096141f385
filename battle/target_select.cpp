// The target choice before an attack, an item or a card: the cursors show
// what it will reach; only the free type moves the cursor.  An enemy that
// holds evasion may dodge the confirmed attack.
#include "battle/target_select.h"

#include <algorithm>
#include <string>

#include "battle/battle_entry.h"
#include "battle/battle_hud.h"
#include "battle/battle_pieces.h"
#include "battle/battle_slots.h"
#include "battle/battle_sprites.h"
#include "battle/battle_types.h"
#include "battle/battle_view.h"
#include "battle/statuses.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr Color WHITE = 0xFFFFFF;
constexpr int TAB_X = 100, TAB_Y = 98;
constexpr int NAME_X = 110, NAME_Y = 100;
// The tab that names an ally.
constexpr int ALLY_TAB = 1;
// The chance an evading enemy dodges: a roll of 0..EVASION_ROLL below
// EVASION_BELOW.
constexpr int EVASION_ROLL = 3;
constexpr int EVASION_BELOW = 2;

bool Living(int slot) { return slot >= 0 && slot < EnemySlotsInUse() && gEnemies[slot].alive; }

// Living slots (from the first living one on) whose altitude the type
// reaches.
bool Reaches(TargetType type, int slot) {
    if (!Living(slot)) return false;
    const Altitude a = gEnemies[slot].altitude;
    switch (type) {
        case TARGET_ALL_GROUND: return a == ALTITUDE_GROUND;
        case TARGET_ALL_REACHABLE: return a == ALTITUDE_GROUND || a == ALTITUDE_LOW_AIR;
        default: return true;
    }
}

void DrawEnemyTab(int slot) {
    DrawCursorOverEnemy(slot);
    DrawImage(TAB_X, TAB_Y, gBattleView.enemyTab, 1);
    DrawTextWithFont(NAME_X, NAME_Y, gEnemies[slot].name.c_str(), WHITE, gView.commandFont);
}

void DrawAllyTab(const char* name) {
    DrawImage(TAB_X, TAB_Y, gBattleView.commandTabs[ALLY_TAB], 1);
    DrawTextWithFont(NAME_X, NAME_Y, name, WHITE, gView.commandFont);
}

// The next living slot after `from` in the direction `step`, wrapping at
// the ends of the slots in use; `from` itself when it is the only one.
int NextLiving(int from, int step) {
    const int count = EnemySlotsInUse();
    for (int i = 1; i <= count; ++i) {
        const int slot = ((from + step * i) % count + count) % count;
        if (Living(slot)) return slot;
    }
    return from;
}

}  // namespace

uint8_t SelectTarget(TargetType type, const char* prompt) {
    const int count = EnemySlotsInUse();
    int first = -1;
    for (int i = 0; i < count && first < 0; ++i)
        if (Living(i)) first = i;
    if (first < 0) first = 0;
    int cursor = first;
    if (type == TARGET_KNOCKED_DOWN)
        for (int i = 0; i < count; ++i)
            if (Living(i) && gEnemies[i].altitude == ALTITUDE_KNOCKED_DOWN) {
                cursor = i;
                break;
            }

    // The slot the confirmed choice strikes.
    const auto attacked = [&]() -> int { return type == TARGET_FIRST_REACHABLE ? gTarget : cursor; };
    // A confirm is taken only when the type has something to reach.
    const auto anyReached = [&] {
        switch (type) {
            case TARGET_PLAYER:
            case TARGET_PARTNER: return true;
            case TARGET_FIRST_REACHABLE: return gTarget != NO_TARGET;
            case TARGET_CHOOSE:
            case TARGET_KNOCKED_DOWN: return Living(cursor);
            case TARGET_ALL_REACHABLE:
                // Knocked-down enemies are within reach of the attack even
                // though no cursor marks them.
                for (int i = first; i < count; ++i)
                    if (Living(i) && IsReachableAltitude(gEnemies[i].altitude)) return true;
                return false;
            default:
                for (int i = first; i < count; ++i)
                    if (Reaches(type, i)) return true;
                return false;
        }
    };

    bool cancelled = false;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    RunFrameLoop(previous, [&](const FrameInput& input) {
        DrawBattleBackground();
        DrawPlayerSprite(gPlayerState.battlePose);
        DrawEnemies();
        DrawPartnerSprite(0);
        DrawBattleOverlay();
        if (prompt) DrawActionPrompt(prompt, true);
        switch (type) {
            case TARGET_FIRST_REACHABLE:
                SelectDefaultTarget();
                if (gTarget != NO_TARGET) DrawEnemyTab(gTarget);
                break;
            case TARGET_ALL_GROUND:
            case TARGET_ALL:
            case TARGET_ALL_REACHABLE:
                for (int i = first; i < count; ++i)
                    if (Reaches(type, i)) DrawCursorOverEnemy(i);
                break;
            case TARGET_PLAYER:
                DrawCursorOverPlayer();
                DrawAllyTab("べるか");
                break;
            case TARGET_PARTNER:
                DrawCursorOverPartner();
                DrawAllyTab("だっか");
                break;
            default:
                if (Living(cursor)) DrawEnemyTab(cursor);
                break;
        }

        const uint32_t n = input.pressed;
        if (type == TARGET_CHOOSE && (n & PAD_RIGHT)) {
            PlaySoundHandle(gSoundBank.cursorSound, PLAY_BACKGROUND, 1);
            cursor = NextLiving(cursor, 1);
        }
        if (type == TARGET_CHOOSE && (n & PAD_LEFT)) {
            PlaySoundHandle(gSoundBank.cursorSound, PLAY_BACKGROUND, 1);
            cursor = NextLiving(cursor, -1);
        }
        if (n & static_cast<uint32_t>(gConfig.buttonA)) {
            if (!anyReached()) {
                PlaySoundHandle(gSoundBank.refusalSound, PLAY_BACKGROUND, 1);
            } else {
                PlaySoundHandle(gSoundBank.confirmSound, PLAY_BACKGROUND, 1);
                return LoopStep::Exit;
            }
        }
        if (n & static_cast<uint32_t>(gConfig.buttonB)) {
            PlaySoundHandle(gSoundBank.cancelSound, PLAY_BACKGROUND, 1);
            cancelled = true;
            return LoopStep::Exit;
        }
        return LoopStep::Next;
    });
    if (cancelled) return NO_TARGET;

    // A closed window ends the choice on the slot the cursor names.
    if (type == TARGET_FIRST_REACHABLE) SelectDefaultTarget();
    const int slot = attacked();
    gAttackEvaded = 0;
    const bool lucky = RandomUpTo(EVASION_ROLL) < EVASION_BELOW;
    const bool onEnemy = type != TARGET_PLAYER && type != TARGET_PARTNER;
    if (lucky && onEnemy && Living(slot) && EnemyHasStatus(slot, STATUS_EVASION)) gAttackEvaded = 1;
    return slot < 0 || slot >= ENEMY_SLOT_COUNT ? NO_TARGET : static_cast<uint8_t>(slot);
}
