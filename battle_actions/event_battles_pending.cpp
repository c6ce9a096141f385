// The fixed battles are won the moment they start until they are written.
#include "battle_actions/event_battles.h"

// Returns 0 from each battle without touching any state, so a caller testing for BATTLE_LOST (2)
// sees no defeat, and music, HP and the player's position stay as they were.
int RunPracticeBattle(uint8_t) { return 0; }
int RunKedamaKingBattle() { return 0; }
// The first strike is ignored: 0, 1 and 2 all give 0.
int RunDarkDollsBattle(uint8_t) { return 0; }
int RunBigDarkDollsBattle(uint8_t) { return 0; }
int RunBlackBoxBattle() { return 0; }
int RunHuldenBrisaBattle() { return 0; }
int RunWennaBattle() { return 0; }
int RunWennaRematchBattle() { return 0; }
int RunDakkaBattle() { return 0; }
int RunGhostBattle() { return 0; }
int RunSecondGhostBattle() { return 0; }
int RunFairyTrioBattle() { return 0; }
int RunOlmoBattle() { return 0; }
int RunOrrunSistersBattle() { return 0; }
int RunLupineBattle() { return 0; }
int RunFribbBattle() { return 0; }
int RunKostiBattle() { return 0; }
int RunNebbinBattle() { return 0; }
