// The battle's actors are not drawn yet.
#include "battle/battle_sprites.h"

// A namespace-scope const is internal by default; the header's extern declaration is what lets
// other files link to this table.
const char* const PARTNER_BATTLE_NAMES[6] = {"", "", "", "", "", ""};

// battle_sprites.cpp defines these same functions, so a program can link only one of the two
// files.
void DrawPlayerSprite(int16_t) {}
void DrawBattlePlayerPose(int, int) {}
void DrawPlayerPoseMirrored(int, int) {}
// Returns at once without a FlipScreen, so the caller is held for no frames.
void PlayPlayerPoseAnimation(int) {}
void DrawDamageOnPlayer(int16_t) {}
void DrawDamageAtLeftEdge(int16_t) {}
void DrawResultPlayer(float, uint8_t, bool, int8_t) {}
void DrawPartnerSprite(int16_t) {}
void DrawPartnerAnimFrame(int, int) {}
void DrawPartnerActionFrame(int, int) {}
void DrawPartnerRunMirrored(int) {}
void DrawResultPartner(float, bool, int8_t) {}
void DrawEnemies() {}
void DrawEnemy(int, int) {}
void DrawEnemyScaled(int, int, float) {}
void DrawEnemySquashed(int, int, float) {}
void DrawEnemyEffectFrame(int, int, int) {}
void DrawEnemyBulletImage(float, float, float, int) {}
void DrawActingEnemyBBullet(float, float, float, int) {}
void DrawActingEnemyCBullet(float, float, float) {}
void DrawEnemyInfoPanel(int) {}
void DrawItemList() {}
void DrawItemIcon(int, int, int) {}
// Makes no TellShownPiece call, so the cursor row is not reported from here.
void DrawPartnerList(int) {}
