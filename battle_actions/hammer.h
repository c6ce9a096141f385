// The hammer command's pieces: its special moves by kind, the plain
// hammer's swing and the damage rule every hammer move shares.
#pragma once

#include <cstdint>

// A hammer special move of the badges' list, by kind.  Kind 0 is the
// plain hammer; kind 6 is never in the list.
struct HammerMove {
    uint8_t kind;
    double spiritCost;      // before the badge discount; what the list tests
    int damageBonus;        // added to the base damage
    bool piercing;          // the target's defence is ignored
    bool paysAfterSwing;    // the cost is paid once the action command is over
};
// nullptr for a kind that is no hammer move.
const HammerMove* FindHammerMove(uint8_t kind);

// The meter value from which a swing does twice its base damage and is
// rated Nice.
constexpr int16_t HAMMER_TOP_METER = 100;

// The damage of a hammer move of `kind` (an unknown kind as the plain
// hammer): the base 2 x attack x meter / 100 (the meter capped at
// HAMMER_TOP_METER, `attack` the attack bonus plus the hammer power), the
// move's bonus, doubled by an armed charge, less the defence unless the
// move pierces, and never below 0.
int HammerDamage(uint8_t kind, int meter, int attack, int defence, bool charged);

// The plain hammer on gTarget: the approach (a walk, or a jump onto a
// knocked-down enemy), the power meter until A and the swing.  Returns the
// meter value at the press, before the cap; applies no damage and leaves
// the player where the swing ended.
int16_t RunHammer();
