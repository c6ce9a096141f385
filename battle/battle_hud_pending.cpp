// The battle background and its display are not drawn yet.
#include "battle/battle_hud.h"
#include "battle/command_menu.h"

void DrawBattleBackground() {}
void DrawDimmedBattleBackground() {}
void DrawShakenBattleBackground(int, bool) {}
void DrawBattleOverlay() {}
void DrawStatusBarElements(int, int, bool) {}
void DrawCommandMenu(bool) {}
