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

// Shared with the partner's menu, which has the same shape:
// The scene behind the menu and the banner (the player in his battle pose).
void DrawTurnScene();
// R: the hand turns one step, the front card going behind the others.
void RotateHand();
// The row whose button alone was newly pressed, or -1: a command is chosen
// only by exactly one button.
int ChosenRow(uint32_t pressed);
