// The jump command's pieces: its special moves by kind, the damage rule of
// a stomp, the arc that carries the player onto an enemy, the timed press
// every jump shares, and the seven jump routines.
#pragma once

#include <cstdint>

#include "battle/battle_types.h"

// How a good timed press pays off in a jump move.
enum class JumpPressReward : uint8_t {
    SecondStompDoubles,    // the player bounces and stomps again: twice the damage
    SecondStompAddsBase,   // the player bounces and stomps again: one uncharged base more
    BaseCountsTwice,       // the one stomp counts the base twice
    Chain,                 // the player bounces again for as long as the presses come
    NoStomp,               // the charge
};

// A jump special move of the badges' list, by kind.  Kind 0 is the plain
// jump; kind 4 is never in the list.
struct JumpMove {
    uint8_t kind;
    double spiritCost;     // before the badge discount; what the list tests
    bool paysInside;       // the routine pays itself (the charge)
    int damageBonus;       // added to the base
    bool piercing;         // the target's defence is ignored
    JumpPressReward reward;
    // The routine: returns the damage and writes its rating (the chain
    // jump: its bounce count) through the pointer.
    int (*run)(int8_t slot, uint8_t* rating);
};
// nullptr for a kind that is no jump move.
const JumpMove* FindJumpMove(uint8_t kind);

// The base of every stomp: the boots' level, one, and the attack bonus.
int JumpBase(int bootsLevel, int attackBonus);

// The damage of a stomp of `kind` (an unknown kind as the plain jump) at
// `base`: `charged` doubles (the base and the bonus, not the extra base of
// the piercing jump), `pressed` is the timed press's success; the defence
// is taken off unless the move pierces, and the result is never below 0.
// For the chain jump this is its first stomp.
int JumpDamage(uint8_t kind, int base, int defence, bool charged, bool pressed);

// The chain jump's stomps after the first: `previous` is what the last
// stomp added before it was raised to 0; each adds one less, but never
// less than 1 once the first stomp did damage.
int NextChainStomp(int previous, bool firstDidDamage);

// The press windows, in frames: a press counts when the feet meet the enemy
// in its own frame or in the window - 2 frames after it.
constexpr int JUMP_PRESS_WINDOW = 9;
constexpr int CHAIN_FIRST_PRESS_WINDOW = 8;
constexpr int CHAIN_SMALLEST_PRESS_WINDOW = 3;
// The window of the chain's bounce after one with `window`.
constexpr int NextChainWindow(int window) {
    return window - 1 < CHAIN_SMALLEST_PRESS_WINDOW ? CHAIN_SMALLEST_PRESS_WINDOW : window - 1;
}

// The timed press: the first newly pressed A of a flight starts a count
// that lives `window` - 1 frames; later presses of the flight are spent.
struct JumpPressCounter {
    int8_t count = 0;      // 0: no press alive
    bool latch = false;    // a press was taken this flight
    // One frame in the air.
    void Step(bool newlyPressedA, int window);
    bool Alive() const { return count > 0; }
};

// The arc onto an enemy: where the player takes off and its speeds.  The
// jump is aimed so that the player comes down on the enemy's top, `height`
// being the enemy's picture height; a target lower than the player's feet
// is reached by a short hop.  `stepBack`: the player first steps 10 px back
// (the hard-hit jump).
struct JumpArc {
    double startX;
    double vx, vy;
};
JumpArc SolveJumpArc(double playerX, double playerY, double targetX, double targetY, int height, Altitude altitude,
                     bool stepBack);

// The step of the piercing wave toward the target, 28 px a frame; level to
// the right when the target stands on the player.
struct WaveStep {
    double x, y;
};
WaveStep PiercingWaveStep(double playerX, double playerY, double targetX, double targetY);

// The jump routines on `slot`: each walks or leaps to the enemy, runs the
// timed press, draws and moves the player and returns the damage, applying
// none.  `rating` is set to 1 on a good press and left alone otherwise.
int RunJump(int8_t slot, uint8_t* rating);
int RunJumpPlus2(int8_t slot, uint8_t* rating);
int RunHighJumpPlus5(int8_t slot, uint8_t* rating);
int RunPiercingJump(int8_t slot, uint8_t* rating);
int RunPiercingJumpPlus2(int8_t slot, uint8_t* rating);
// Writes the number of bounces after the first stomp.
int RunChainJump(int8_t slot, uint8_t* bounces);
// Pays, plays the charge and arms it: the next jump damage is doubled once.
void RunJumpCharge();
