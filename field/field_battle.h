// Every battle that begins on the field goes through StartFieldBattle: the
// field picture is frozen with the attack that started it, the battle
// transition plays, the battle runs and the field is put back together
// by its result.  The thrown hammer's flight lives here too, since its
// hits start battles of their own.
#pragma once

#include <cstdint>
#include <functional>

#include "battle/battle_entry.h"

// FieldEnemy.state while the battle with a struck enemy starts.
constexpr int16_t FIELD_ENEMY_STRUCK = 2;

// The battle with field enemy `index` (also its line in the stage's
// enemy-party file), met in the way `approach` names.  Returns BATTLE_LOST
// when the battle was lost: the game-over screen has then rebuilt the
// world, so the caller must not use anything it found in the stage vectors
// before the call.  Any other outcome returns 0 (BATTLE_WON), whether won
// or fled.  An index outside the field enemies starts nothing, and so does
// an enemy whose party has no enemy that can fight.
int StartFieldBattle(int index, EncounterType approach);

// The field as it was when the battle with field enemy `index` began, with
// the attack that began it, drawn once and not flipped: the battle's
// transition starts from this picture.  Also marks the struck enemy and
// starts the thrown doll's bounce.
void DrawBattleFreezeFrame(int index, EncounterType approach);

// When set, StartFieldBattle calls `standIn` in place of the whole battle
// (freeze frame, transition, battle and the field put back together) and
// returns what it returns.  Tests use it to see which contacts start
// battles and to play a lost one; nullptr plays battles again.
using FieldBattleStandIn = std::function<int(int index, EncounterType approach)>;
void SetFieldBattleStandIn(FieldBattleStandIn standIn);

// When set, StartFieldBattle runs everything of its own as usual and asks
// `battle` for the result in place of RunBattle; nullptr fights again.
using BattleOutcome = std::function<int(int index, EncounterType approach)>;
void SetBattleOutcome(BattleOutcome battle);

// One frame of the thrown hammer while GameWorld.boomerangActive is set:
// its flight out and back, the items it carries, the enemies and switches
// it hits, and its picture.
void UpdateBoomerang();
