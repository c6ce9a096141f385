// What the cards do.  The card command takes the leftmost hand card, pays
// its gauge cost and calls the card's effect from CARD_EFFECT_TABLE; an
// effect returns 0 when the card was played and -1 when the player backed
// out inside it (the command then gives the cards and the gauge back).
#pragma once

#include <cstdint>

constexpr int CARD_EFFECT_COUNT = 21;   // card ids 1..21
using CardEffect = int (*)();
// Entry id - 1 for card id 1..21.
extern const CardEffect CARD_EFFECT_TABLE[CARD_EFFECT_COUNT];
// The effect of card `id`; null for an id without one.
CardEffect CardEffectFor(int id);

// ---- the effects that need no action command (card_effects.cpp) -----------
int ArmCounterStance();      // cards 2, 4 and 18, told apart by the card in use
int CardStonePillar();       // 6
int CardFullSpirit();        // 7
int CardHealPercent();       // 8
int CardRedraw();            // 9
int CardGuardUp();           // 10
int CardSpiritRegenUp();     // 11
int CardGaugeBoost();        // 13
int CardWideGraze();         // 14
int CardReckless();          // 15
int CardIronWall();          // 16

// ---- the effects with an action command (card_action_effects.cpp) ---------
int CardRangeLaser();        // 1
int CardMashStrike();        // 3
int CardQuakeMeter();        // 5
int CardArmourBreak();       // 12

// ---- the spell cards (spell_cards.cpp) ---------------------------------------
int CardButtonMashSpell();   // 17
int CardMashSpell();         // 19
int CardSlashSpell();        // 20
int CardFinaleSpell();       // 21
// The spell's cut-in: 60 frames, blocking.
void ShowPlayerSpellCutIn(uint8_t card, uint8_t poseRow, int poseFrame);
