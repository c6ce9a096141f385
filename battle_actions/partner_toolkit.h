// What every partner action shares: the target choice that can send the
// player back to the menu, the payment in spirit and in hand cards, the
// damage of actions that strike several enemies, the hand-over of the turn,
// and three shows: the spell cut-in, the star sparkle and the charge-up.
//
// A skill runs in this order: BATTLE_PHASE_ACTING (most skills), the target
// choice, the payment, its action command and effect, the damage (one
// DamageEnemy per struck slot at the end; ShowEnemyHit every frame while
// it runs; a hit that does nothing plays the no-damage sound and throws
// the StruckStar of battle_actions/struck_star.h), the defeats
// (FinishPlayerAttack or FinishPartnerAttack), then the hand-over.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "battle/battle_types.h"

// The poses a struck enemy takes while an action hits it.
constexpr int16_t ENEMY_POSE_IDLE = 0;      // when the action ends
constexpr int16_t ENEMY_POSE_REELING = 1;   // after the hit
constexpr int16_t ENEMY_POSE_STRUCK = 6;    // on the frame a hit lands

// The partner spirit discount gives this much back on every payment.
constexpr double PARTNER_SPIRIT_DISCOUNT = 0.5;

// SelectTarget for a skill; after a cancel (NO_TARGET) the turn goes back
// to the partner's menu.  Returns the chosen slot or NO_TARGET.
uint8_t ChoosePartnerTarget(TargetType type, const char* prompt);

// Takes `spirit` (the whole cost, then the discount back while the partner
// discount badge is worn; every paid cost is at least the discount) and,
// once per gauge point, the front card of the hand: the cards behind it
// move up one slot, the last card slot empties and the gauge drops by 1
// (never below 0).
void PayPartnerSkill(double spirit, int gaugePoints);

// For actions that strike several enemies: every slot in use takes its
// total (a total below 0 as 0).
void DamageEnemiesByTotals(const int16_t totals[ENEMY_SLOT_COUNT]);

// The end of the partner's turn: player and partner trade places back,
// then the player acts when the partner went first, else the enemies.  (The
// substitute, who keeps the places, passes the turn with
// HandOverAfterPartner alone.)
void HandOverPartnerTurn();
// The end of a skill: its pictures released (0 and -1 are skipped), the
// one-shot effect cut off when `stopEffect`, and the hand-over.
void FinishPartnerSkill(std::initializer_list<int> pictures, bool stopEffect);

// Blocking, 60 frames over the darkened scene: the partner's spell picture
// slides in from the left and fades out from frame 20 (gone from frame 35),
// the spell's title slides in beside it and stays.  A partner without a
// spell show (partner 1, or an id outside the party) shows nothing.
void ShowPartnerSpellCutIn(int8_t partner);
// Blocking, 70 frames: `picture` drawn over the partner with a star
// shrinking and turning on it for 40 frames, then 30 frames without the
// star.  Sets BATTLE_PHASE_ACTING.
void ShowPowerUpSparkle(int picture);
// Blocking, 55 frames: partner 5 gathers sparks before her spell; with
// `dimmed` over the darkened background in her second pose.
void ShowSparkCharge(uint8_t dimmed);
