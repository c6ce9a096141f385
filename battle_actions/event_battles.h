// The fixed battles the story, the dojo and the battle practice start: each
// fights one set of enemies to its end and returns BATTLE_LOST (2) when the
// party was defeated, another value otherwise.  They stop the area music
// and play their own battle track, and leave the player at his battle
// position: the caller puts him back on the field.  After a defeat the
// caller runs the game over (the dojo excepted).
#pragma once

#include <cstdint>

// The practice battle against one dummy of 1000 HP; `withTutorial` shows the
// six tutorial pages first.  HP and spirit come back at its end; returns 0.
int RunPracticeBattle(uint8_t withTutorial);

int RunKedamaKingBattle();
// `firstStrike`: 0 none, 1 the hammer's, 2 the thrown doll's.
int RunDarkDollsBattle(uint8_t firstStrike);
int RunBigDarkDollsBattle(uint8_t firstStrike);
int RunBlackBoxBattle();
int RunHuldenBrisaBattle();
// The one event battle the party may flee; a win and a flight both return 0.
int RunWennaBattle();
int RunWennaRematchBattle();
int RunDakkaBattle();
int RunGhostBattle();
int RunSecondGhostBattle();
int RunFairyTrioBattle();
int RunOlmoBattle();
int RunOrrunSistersBattle();
int RunLupineBattle();

// The dojo's three opponents.
int RunFribbBattle();
int RunKostiBattle();
int RunNebbinBattle();
