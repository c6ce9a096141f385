// The player's menu is not built yet.
#include "battle/player_turn.h"

void RunPlayerTurn(BattleMode) {}
void ShowChosenCommand(uint8_t, uint8_t) {}
void DrawDescriptionBox(const std::string&, const std::string&) {}
