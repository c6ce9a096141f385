// The hammer command's pieces: its special moves by kind, the routine of
// each move, the damage rule every hammer move shares and the strike that
// turns a meter value into the target's pending damage.
#pragma once

#include <cstdint>

// What the command does once a move's routine is over.
enum class HammerFollowUp : uint8_t {
    Strike,      // the meter value becomes the target's damage; the combo window opens
    OwnDamage,   // the routine applied its own damage and handed the turn on
    ArmCharge,   // no damage and no combo: the next hammer damage is doubled
};

// A hammer special move of the badges' list, by kind.  Kind 0 is the
// plain hammer; kind 6 is never in the list.
struct HammerMove {
    uint8_t kind;
    double spiritCost;      // before the badge discount; what the list tests
    int damageBonus;        // added to the base damage
    bool piercing;          // the target's defence is ignored
    bool paysAfterSwing;    // the cost is paid once the action command is over
    int hitPicture;         // the picture of the swing row the hit is shown with
    int16_t (*routine)();   // returns the meter value (0 for the charge)
    HammerFollowUp followUp;
};
// nullptr for a kind that is no hammer move.
const HammerMove* FindHammerMove(uint8_t kind);
// The kind's spirit cost as the list shows and tests it: the listed cost,
// 0.5 lower while the player's discount badge is worn; 0 for no move.
double HammerMoveCost(uint8_t kind);

// The meter value from which a swing does twice its base damage and is
// rated Nice.
constexpr int16_t HAMMER_TOP_METER = 100;

// The damage of a hammer move of `kind` (an unknown kind as the plain
// hammer): the base 2 x attack x meter / 100 (the meter capped at
// HAMMER_TOP_METER, `attack` the attack bonus plus the hammer power), the
// move's bonus, doubled by an armed charge, less the defence unless the
// move pierces, and never below 0.
int HammerDamage(uint8_t kind, int meter, int attack, int defence, bool charged);

// The hit of a swing of `kind` at `meter` on gTarget: the target is knocked
// back, a move that pays after its swing pays, the damage goes into the
// target's pending damage (an armed charge is used up), the card gauge
// grows and the hit's sounds play.  Returns the rating: 1 (Nice) for a
// meter at HAMMER_TOP_METER or above, else 0.
uint8_t StrikeWithHammer(uint8_t kind, int meter);

// The swings on gTarget.  Each returns the meter value at the press,
// before the cap; applies no damage and leaves the player where the swing
// ended.
//
// The plain hammer: the approach (a walk, or a jump onto a knocked-down
// enemy), the power meter until A and the swing.
int16_t RunHammer();
// The meter at home, then a leap to the target (or the jump onto a
// knocked-down one).
int16_t RunHammerPlus2();
// The meter at home, then a leap high above the target and the slam down.
int16_t RunHighHammerPlus5();
// The meter at home, a wave thrust through the target, then the approach.
int16_t RunPiercingHammer();
// The same with a level wave, and always the leap.
int16_t RunPiercingHammerPlus2();
// The thrown hammer: the meter, then the hammer flies out and back and
// strikes every ground and low-air enemy on its way.  Pays, applies its
// own damage, plays the defeats and hands the turn on; returns the meter
// value, capped.
int16_t RunHammerBoomerang();
// The charge: pays and plays it.  The command then arms the charge.
void RunHammerCharge();
