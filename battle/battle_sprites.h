// The actors of a battle frame, drawn after the background and before
// DrawBattleOverlay: the player, the partner and the enemies in their
// current animation, single frames of actions and effects, bullets, damage
// numbers, the enemy data window, the item and partner lists, and the actors
// of the result screens.  Pictures come from gView's frame lists; an index
// outside a list draws nothing.  Animations count with
// gBattleView.frameCounter.
#pragma once

#include <cstdint>

#include "field/field_view.h"

// The checked per-kind lists: an empty list for a kind outside the bank
// (logged once per kind and list when a kind of the enemy list has none).
const FrameList& EnemyFrames(int kind, int list);
const FrameList& EnemyEffectFrames(int kind, int list);

// ---- the player ------------------------------------------------------------
// Standing, pinch, asleep or the first picture of list `pose` of
// gView.playerFrames; behind the pillar while it stands.
void DrawPlayerSprite(int16_t pose);
void DrawBattlePlayerPose(int row, int n);
void DrawPlayerPoseMirrored(int row, int n);
// Blocking: one frame per picture of pose list `row`, each showing picture
// i / 3, over the background, partner and enemies.  Reads no input.
void PlayPlayerPoseAnimation(int row);
void DrawDamageOnPlayer(int16_t damage);
void DrawDamageAtLeftEdge(int16_t damage);
// `screen`: 1 victory, 2 hit, 3 down, otherwise standing or (animated) walking.
void DrawResultPlayer(float scale, uint8_t screen, bool animated, int8_t frame);

// ---- the partner -----------------------------------------------------------
void DrawPartnerSprite(int16_t pose);
void DrawPartnerAnimFrame(int list, int n);
void DrawPartnerActionFrame(int list, int frame);
void DrawPartnerRunMirrored(int ignored);
void DrawResultPartner(float scale, bool animated, int8_t frame);

// ---- the enemies -----------------------------------------------------------
// Every living slot in use, in slot order, with its status pictures.
void DrawEnemies();
void DrawEnemy(int slot, int anim);
void DrawEnemyScaled(int slot, int anim, float factor);
void DrawEnemySquashed(int slot, int anim, float factor);
void DrawEnemyEffectFrame(int slot, int list, int n);
void DrawEnemyBulletImage(float x, float y, float angle, int kind);
void DrawActingEnemyBBullet(float x, float y, float angle, int n);
void DrawActingEnemyCBullet(float x, float y, float angle);
void DrawEnemyInfoPanel(int slot);

// ---- lists -----------------------------------------------------------------
void DrawItemList();
void DrawItemIcon(int x, int y, int n);
void DrawPartnerList(int cursor);

// The partners' names as the battle lists them, in partner order.
extern const char* const PARTNER_BATTLE_NAMES[6];
