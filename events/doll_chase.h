// The doll chase through the forest beyond the black box
// (RunScriptedFieldSequence, events/story_events.h): a field of its own in
// which every dark doll the player or the thrown doll touches is a battle.
#pragma once

#include <cstdint>
#include <functional>

// The chase's two battles: a small dark doll brings the dark dolls' party,
// either big one the big dark dolls', whose defeat clears the chase.
enum class ChaseBattle : uint8_t { DARK_DOLLS, BIG_DARK_DOLLS };

// For tests: when set, the chase asks `standIn` for a battle's result in
// place of fighting it (`firstStrike` 0 for a touch, 2 for the thrown
// doll's blow); the transition before it and everything after it play as
// usual.  nullptr fights again.
using ChaseBattleStandIn = std::function<int(ChaseBattle battle, uint8_t firstStrike)>;
void SetChaseBattleStandIn(ChaseBattleStandIn standIn);
