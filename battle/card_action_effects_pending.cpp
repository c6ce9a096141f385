// The cards with action commands and the spell cards are not built yet:
// each backs out, so the card command gives the cards and the gauge back.
#include "battle/card_effects.h"

int CardRangeLaser() { return -1; }
int CardMashStrike() { return -1; }
int CardQuakeMeter() { return -1; }
int CardArmourBreak() { return -1; }
int CardButtonMashSpell() { return -1; }
int CardMashSpell() { return -1; }
int CardSlashSpell() { return -1; }
int CardFinaleSpell() { return -1; }
void ShowPlayerSpellCutIn(uint8_t, uint8_t, int) {}
