// The player's command menu, the chosen command's banner and the two-line
// description box other command lists share.
#pragma once

#include <cstdint>
#include <string>

#include "battle/battle_types.h"

// Waits for one command and runs it; returns after a handler ran, after a
// refusal, after the L swap, or when the window closes.
void RunPlayerTurn(BattleMode mode);
// `page` 0 the main commands, 1 the left-hand ones; `index` the row.
void ShowChosenCommand(uint8_t page, uint8_t index);
// Draws the box at the bottom of the screen; does not present.
void DrawDescriptionBox(const std::string& line1, const std::string& line2);
