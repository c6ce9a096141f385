// The command list of the player's and the partner's turn: a row per button
// with its icon, letter, name and cost, crossed when the command cannot be
// used now.  The crosses only inform; the turn code makes its own checks.
#pragma once

// The player's page in BATTLE_PHASE_PLAYER, the current partner's in
// BATTLE_PHASE_PARTNER; `leftPage` the left-hand page (item, partner
// change, defend, flee) of either.  Also sets gTarget to the default target
// when it looks for a reachable enemy.  `chosenRow` (0..3) is the row the
// chosen command's banner confirms: its letter is white and the Left hint
// is left out; -1 draws the menu itself.
void DrawCommandMenu(bool leftPage, int chosenRow = -1);
