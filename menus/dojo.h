// The village dojo: three masters beaten in turn, each win counted on the
// side counter and paid with a badge.  The challenge is one function of
// the master and the battle it plays, so that a test can see the rungs and
// their results without fighting the masters' battles.
#pragma once

#include <cstdint>
#include <functional>

enum class DojoMaster : uint8_t { FRIBB, KOSTI, NEBBIN };

// Where a master's rung stands on the side counter: not yet reached (the
// earlier master is still unbeaten), open, or already won.
enum class DojoStanding : uint8_t { NOT_YET, OPEN, WON };
DojoStanding DojoRungStanding(DojoMaster master, int sideProgress);

// The master's own battle, and the badge a win over it earns.
using DojoBattle = int (*)();
DojoBattle DojoOpponent(DojoMaster master);
int DojoPrizeBadge(DojoMaster master);

// The whole talk with `master`, fighting `battle` when the player takes up
// the challenge.  A loss leaves the player where he stood with 1 HP; a win
// moves the counter on and hands over the badge.
void ChallengeDojo(DojoMaster master, const std::function<int()>& battle);
