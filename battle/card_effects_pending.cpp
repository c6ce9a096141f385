// The card table and the simple effects are not built yet: no card has an
// effect, and each simple effect backs out.
#include "battle/card_effects.h"

const CardEffect CARD_EFFECT_TABLE[CARD_EFFECT_COUNT] = {};
CardEffect CardEffectFor(int) { return nullptr; }
int ArmCounterStance() { return -1; }
int CardStonePillar() { return -1; }
int CardFullSpirit() { return -1; }
int CardHealPercent() { return -1; }
int CardRedraw() { return -1; }
int CardGuardUp() { return -1; }
int CardSpiritRegenUp() { return -1; }
int CardGaugeBoost() { return -1; }
int CardWideGraze() { return -1; }
int CardReckless() { return -1; }
int CardIronWall() { return -1; }
