// The battle background with its heads-up display.  Every battle frame is
// one background operation (each advances gBattleView.frameCounter), the
// sprites, DrawBattleOverlay, the loop's own prompts and effects, then the
// flip.  A scene that draws no background does not advance the animations.
#pragma once

#include <string>

struct EnemySlot;

// The ordinary frame: sky, clouds, back picture, shadows, floating effects,
// status bar, enemy HP numbers and the status labels.
void DrawBattleBackground();
// A darkened frame, behind spell cut-ins and the level-up screen.
void DrawDimmedBattleBackground();
// The back picture `offsetY` pixels lower (quakes); `dimmed` darkens it.
void DrawShakenBattleBackground(int offsetY, bool dimmed);
// Redraws the display over the sprites; draws nothing unless the player is
// blind, the area is dark or the red or purple field is up.
void DrawBattleOverlay();

// The label under an enemy whose defence stands above or below its own
// ("DEF +2", "DEF -1"), drawn in the player's and the partner's phases;
// "" while it is at its own.
std::string EnemyDefenceLabel(const EnemySlot& e);
// The label over an enemy whose armour is broken, with the turns the
// break has left ("パリン 3"); "" without one.
std::string EnemyArmourBreakLabel(const EnemySlot& e);

// Whether the display shows this enemy's HP: its kind has been looked up
// by Omra, or the HP badge is worn.
bool ShowsEnemyHp(const EnemySlot& e);

// The status bar's elements (1 the top bar, 2 HP, 3 the pinch, 4 spirit,
// 5 the card row, 6 NEXT), for the background operations and the result
// backdrop.  `resultCardRow` draws the result screens' card row.
void DrawStatusBarElements(int first, int last, bool resultCardRow = false);
