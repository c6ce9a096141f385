// The pause menu, the village services and the puzzle minigame, as the
// field engine calls them.
#pragma once

#include <string>

#include "menus/pause_menu.h"

// The puzzle's state: never reset as a whole, zero at start.
struct PeachPuzzle {
    int lastScore = 0;
};


// 1 when an item used from the menu has moved the party, else 0.
int RunPauseMenu();
void DrawItemExplanationBox(const std::string lines[2]);
void VisitStatusTrader();
void ExchangeBadgesForCoins();
void RepairBadgePiece();
void ChallengeDojoFribb();
void ChallengeDojoKosti();
void ChallengeDojoNebbin();
