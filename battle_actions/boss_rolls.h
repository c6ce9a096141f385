// A boss's rolls between its ways of fighting.
//
// A roll draws 0..top (RandomUpTo) and each way it may choose holds a share
// of the draws.  ChooseByRoll both tells the battle's observer which ways
// were in play with the chance their shares give them, and reads the draw
// against those same shares: the chance told and the choice made come from
// one value, so they cannot part.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

// A share of a roll's draws: from..below-1, or only the even or the odd
// ones among them (some bosses choose by a draw's parity).
struct RollShare {
    enum class Parity : uint8_t { ANY, EVEN, ODD };
    int from = 0;
    int below = 0;
    Parity parity = Parity::ANY;

    constexpr bool Holds(int r) const {
        if (r < from || r >= below) return false;
        if (parity == Parity::EVEN) return r % 2 == 0;
        if (parity == Parity::ODD) return r % 2 != 0;
        return true;
    }
    // How many of the draws 0..top it holds.
    constexpr int64_t CountUpTo(int top) const {
        const int64_t a = from < 0 ? 0 : from;
        const int64_t b = below > top + 1 ? static_cast<int64_t>(top) + 1 : below;
        if (b <= a) return 0;
        // The even numbers below n are (n + 1) / 2 of them, the odd n / 2.
        if (parity == Parity::EVEN) return (b + 1) / 2 - (a + 1) / 2;
        if (parity == Parity::ODD) return b / 2 - a / 2;
        return b - a;
    }
    // The draws both shares hold (empty when their parities differ).
    constexpr RollShare Within(const RollShare& other) const {
        RollShare both{from > other.from ? from : other.from, below < other.below ? below : other.below, parity};
        if (parity == Parity::ANY) both.parity = other.parity;
        if (parity != Parity::ANY && other.parity != Parity::ANY && parity != other.parity) both.below = both.from;
        return both;
    }
};

// The shares most rolls use.
constexpr RollShare DrawsBelow(int below) { return {0, below}; }
constexpr RollShare DrawsFrom(int from) { return {from, INT32_MAX}; }
constexpr RollShare EvenDraws() { return {0, INT32_MAX, RollShare::Parity::EVEN}; }
constexpr RollShare OddDraws() { return {0, INT32_MAX, RollShare::Parity::ODD}; }

// A way a roll may choose: its action's name (as the observer is told it),
// its share, and whether it is in play (its other conditions met).  A way
// out of play is neither told nor chosen.
struct RolledWay {
    const char* action;
    RollShare share;
    bool inPlay = true;
};

// What ChooseByRoll returns besides a way's index.
constexpr int ROLL_NO_WAY = -1;         // the draw fell in no way's share: the boss's plain action
constexpr int ROLL_WINDOW_CLOSED = -2;  // the window closed before a draw stood

// Draws 0..`top` once and returns the index (in `ways`) of the way in play
// whose share holds the draw, or ROLL_NO_WAY.  The shares of the ways in
// play must not overlap.
int ChooseByRoll(int top, std::initializer_list<RolledWay> ways);

// The same roll, drawn again while `again` holds the draw (a slot without
// the attack that share names); the chances told are then those among the
// draws that stand.  The window is checked before every draw, so a closed
// window ends the turn (ROLL_WINDOW_CLOSED) rather than drawing for ever.
int ChooseByRedrawnRoll(int top, std::initializer_list<RolledWay> ways, RollShare again);

// The chance a way's share gives it among the draws 0..`top` that `again`
// does not hold: what ChooseByRoll tells.
double RollChance(RollShare share, int top, RollShare again = {});

// A way a boss tries only once those before it declined, on a roll of its
// own (0..top, taken when the draw lands in `share`), drawn only while the
// way is in play.
struct TriedWay {
    const char* action;
    int top;
    RollShare share;
    bool inPlay = true;
};

// Draws the way's roll when it is in play: whether the way takes the turn.
bool TakesItsRoll(const TriedWay& way);

// Tells the observer, before a boss tries `ways` in this order, the chance
// that each one in play is the one its turn takes: its own roll's, with
// every earlier one in play declining, times `reachedBy`, the chance that
// a roll drawn before brings the boss to try them at all.  A way behind
// another's roll is so told as reached whenever its own conditions hold,
// and whether a roll ahead of it took the turn is luck like its own.
void TellTriedInTurn(std::span<const TriedWay> ways, double reachedBy = 1);
