// The pause menu, the village services and the puzzle minigame, as the
// field engine calls them.
#pragma once

#include <string>

#include "menus/pause_menu.h"
#include "menus/peach_puzzle.h"

// The peach puzzle from its own title menu until the player quits; the
// score of the last game played.
int RunPeachPuzzle();

// 1 when an item used from the menu has moved the party, else 0.
int RunPauseMenu();
void DrawItemExplanationBox(const std::string lines[2]);

// The shop keeper's services; each returns when the player leaves it.
void BuyItems();
void SellItems();
void DepositItems();
void WithdrawItems();
void BuyCards();
void PlayPuzzleForPrize();
// The exchange counter, the status trader and the dojo's side counter.
void VisitStatusTrader();
void ExchangeBadgesForCoins();
void RepairBadgePiece();
void ChallengeDojoFribb();
void ChallengeDojoKosti();
void ChallengeDojoNebbin();
