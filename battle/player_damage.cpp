#include "battle/player_damage.h"

#include "battle/card_gauge.h"
#include "battle/enemy_phase.h"
#include "platform/platform.h"
#include "shell/globals.h"

namespace {

// A press opens a window of this many frames (the press frame included).
constexpr int PRESS_WINDOW_FRAMES = 9;
// The badge dodges: out of RandomUpTo(DODGE_ROLL).
constexpr int DODGE_ROLL = 999;
constexpr int PINCH_DODGE_FROM = 500;    // at or above: dodged (one in two)
constexpr int LUCKY_DODGE_BELOW = 100;   // below: dodged (one in ten)
// The purple field: out of RandomUpTo(EVASION_ROLL), at or above: missed.
constexpr int EVASION_ROLL = 20000;
constexpr int EVASION_FROM = 10000;

// The press of one attack: the routine's own previous pad, whether A was
// pressed in this attack, and the window's timer.
struct PressWindow {
    uint32_t previousPad = 0;
    bool pressed = false;
    int timer = 0;

    // Reads the pad; true for a fresh A press that opens the window (once
    // per attack).  A reset, or a sleeping player, closes it.
    bool Poll(bool reset) {
        const uint32_t pad = ReadPadState(PAD_KEYBOARD_AND_PAD1);
        const bool fresh = (pad & ~previousPad & static_cast<uint32_t>(gConfig.buttonA)) != 0;
        previousPad = pad;
        if (reset || gPlayerAsleep) {
            pressed = false;
            timer = 0;
            return false;
        }
        if (timer > 0) ++timer;
        if (fresh && timer == 0 && !pressed) {
            pressed = true;
            timer = 1;
            return true;
        }
        if (timer > PRESS_WINDOW_FRAMES) timer = 0;
        return false;
    }
};

PressWindow gGuard;
PressWindow gGraze;

// The hit misses on the purple field one time in two.
void RollPurpleField(uint8_t& dodged) {
    if (gPurpleField && RandomUpTo(EVASION_ROLL) >= EVASION_FROM) dodged = 1;
}

void DodgeCompletely(float& damage, uint8_t& rating) {
    damage = 0;
    rating = RATING_PERFECT_GUARD;
    PlaySoundHandle(gSoundBank.dodgeSound, PLAY_BACKGROUND);
}

// A dodged hit costs nothing; it shows (the silhouette) unless it was
// guarded anyway.
void ApplyDodge(float& damage, uint8_t dodged, uint8_t& hitShown, int16_t guardResult) {
    if (!dodged) return;
    damage = 0;
    if (guardResult != GUARD_MADE) hitShown = 1;
    PlaySoundHandle(gSoundBank.hitSound, PLAY_BACKGROUND);
}

void MarkGuarded(uint8_t& rating, int16_t& guardResult) {
    guardResult = GUARD_MADE;
    rating = RATING_NICE;
    PlaySoundHandle(gSoundBank.niceSound, PLAY_BACKGROUND);
}

}  // namespace

int PollGuardKey(bool reset, uint8_t& countered) {
    const bool opened = gGuard.Poll(reset);
    // A counter stance answers the press instead of the guard (not while
    // blind: the darkness disables every counter).
    const uint8_t stance = gPlayerState.counterStance;
    if (opened && stance >= 2 && !gBlind) {
        countered = 1;
        const int slot = gActingEnemy;
        if (stance == 2) {
            CounterMelee();
            KnockBackCounteredEnemy(slot);
        } else {
            CounterAny(0);
        }
        if (slot < ENEMY_SLOT_COUNT) gEnemies[slot].charged = 0;
        return -1;
    }
    return gGuard.timer;
}

int PollGrazeKey(bool reset) {
    gGraze.Poll(reset);
    return gGraze.timer;
}

void ApplyDamageToPlayer(float& damage, uint8_t& dodged, uint8_t& rating, PlayerHitType type, int16_t guardTimer,
                         uint8_t& hitShown, int16_t& guardResult) {
    PlayerState& p = gPlayerState;
    if (type != HIT_UNGUARDABLE) {
        const bool guarded = guardTimer > 0;
        if (guarded) {
            MarkGuarded(rating, guardResult);
            // The dodge badges answer only a guard.
            if (gBadgeFlags[BADGE_FLAG_PINCH_DODGE] && p.hp <= PINCH_RATIO * p.maxHp &&
                RandomUpTo(DODGE_ROLL) >= PINCH_DODGE_FROM)
                DodgeCompletely(damage, rating);
            if (gBadgeFlags[BADGE_FLAG_LUCKY_DODGE] && RandomUpTo(DODGE_ROLL) < LUCKY_DODGE_BELOW)
                DodgeCompletely(damage, rating);
            // One point off however many copies are worn.
            if (gBadgeFlags[BADGE_FLAG_DAMAGE_DOWN]) {
                damage -= 1;
                if (damage < 0) damage = 0;
            }
        }
        RollPurpleField(dodged);
        if (damage > 0) {
            if (!dodged && !gSubstitute) AddCardGauge();
            PlaySoundHandle(gSoundBank.hitSound, PLAY_BACKGROUND);
        }
    }
    // No hit ever heals, whatever its type.
    if (damage < 0) damage = 0;
    ApplyDodge(damage, dodged, hitShown, guardResult);

    const bool reachesPlayer = (!gPillarUp && !gSubstitute) || (gSubstitute && type == HIT_PAST_SUBSTITUTE);
    if (reachesPlayer) {
        p.hp = static_cast<int>(p.hp - static_cast<double>(damage));
    } else {
        // The pillar takes it; with the substitute out and no pillar this
        // lowers a durability nothing uses, so the hit costs nothing.
        gPillarDurability = static_cast<int>(gPillarDurability - static_cast<double>(damage));
        if (gPillarDurability < 1) gPillarUp = 0;
    }
    if (p.hp < 0) p.hp = 0;
}

void ApplyDamageToPartner(float& damage, uint8_t& dodged, uint8_t& rating, bool unguardable, int16_t guardTimer,
                          uint8_t& hitShown, int16_t& guardResult) {
    if (!unguardable) {
        if (guardTimer > 0) MarkGuarded(rating, guardResult);
        if (damage > 0) {
            AddCardGauge();
            PlaySoundHandle(gSoundBank.hitSound, PLAY_BACKGROUND);
        }
        RollPurpleField(dodged);
    }
    if (damage < 0) damage = 0;
    ApplyDodge(damage, dodged, hitShown, guardResult);
    // Replaces any earlier knock-out, so a hit of 0 ends it.
    gPartnerKoTurns = static_cast<int16_t>(damage);
}
