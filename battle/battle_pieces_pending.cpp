// The battle's small pieces are not drawn yet.
#include "battle/battle_pieces.h"

// Gives the battle's drawing pieces empty bodies, so battle loops can call them while nothing of
// theirs appears on the screen.
void DrawRedFieldFrame() {}
void DrawPurpleFieldFrame() {}
void DrawBlindDarkness() {}
void DrawBlindDarknessOverEnemy() {}
void DrawListCursor(int8_t) {}
void DrawCursorOverPlayer() {}
void DrawCursorOverPartner() {}
void DrawCursorOverEnemy(int) {}
void DrawPlayerShot(float, float, float) {}
void DrawPlayerSmallShot(float, float, float) {}
void DrawDefeatSmoke(float, float, int16_t) {}
void DrawNoDamageStar(float, float, uint8_t) {}
void DrawPowerMeterFrame() {}
void DrawActionPrompt(const std::string&, bool) {}
void DrawRatingStamp(int8_t) {}
void DrawEnemyNiceStamp() {}
void DrawDrillCounter(int8_t) {}
void DrawPillar(float, float, bool) {}
void DrawHitSpark(float, float, int) {}
void DrawPlayerOverlayEffect() {}
void DrawPartnerSpeech(const std::string&, const std::string&, const std::string&, bool) {}
void DrawBattleSpeech(const std::string&, const std::string&, const std::string&, bool, int, int, bool) {}
void DrawResultBackdrop(int, int, int, int) {}
// Zero is also the answer for a missing picture file, so a caller that copes with a missing
// picture copes with this too.
int MakeGreyscaleImage(const char*) { return 0; }
int MakeMaskImage(const char*) { return 0; }
