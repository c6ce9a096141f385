// The small drawing pieces battle loops combine with the background and the
// sprites: field frames, the blind darkness, cursors, shots, effects,
// meters, stamps, the two typewriter speech windows, the result backdrop,
// and the picture makers the pause menu and the chapter logo use too.
// Each piece that changes the blend mode, filter or tint sets it back to
// opaque, nearest and white before it returns.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// ---- what the screen shows of the command under way ------------------------
// The pieces a player reads to time an action command or to find a row,
// told as they are drawn: the action prompt (its text), the power meter's
// bar (its value), a list's cursor (its row; the field's party list tells
// its cursor too), a target cursor (the slot, -1 over the player, -2 over
// the partner), the damage number over a struck enemy (the number), a
// spell's turning picture (its angle, in hundredths of a degree) and a
// speech window typing or waiting for its key.  For tests that play from
// the pad; the game sets no observer.
enum class ShownPiece : uint8_t {
    ACTION_PROMPT,
    POWER_METER,
    LIST_CURSOR,
    TARGET_CURSOR,
    DAMAGE_NUMBER,
    TURNING_PICTURE,
    SPEECH_WINDOW
};
void SetShownPieceObserver(std::function<void(ShownPiece piece, int value, const char* text)> observer);
void TellShownPiece(ShownPiece piece, int value, const char* text = nullptr);

// ---- field frames and darkness ---------------------------------------------
void DrawRedFieldFrame();
void DrawPurpleFieldFrame();
// Only while the partner stands at its home x of 60: the light around the
// player and darkness elsewhere.  The callers test gBlind.
void DrawBlindDarkness();
// The same after an enemy sprite, while gBlind is set.
void DrawBlindDarknessOverEnemy();

// ---- cursors and shots -----------------------------------------------------
void DrawListCursor(int8_t row);
void DrawCursorOverPlayer();
void DrawCursorOverPartner();
void DrawCursorOverEnemy(int slot);
void DrawPlayerShot(float x, float y, float angle);
void DrawPlayerSmallShot(float x, float y, float angle);

// ---- effects, meters and stamps --------------------------------------------
void DrawDefeatSmoke(float x, float y, int16_t alpha);
// Mirrored when `mirror` is 255.
void DrawNoDamageStar(float x, float y, uint8_t mirror);
void DrawPowerMeterFrame();
void DrawActionPrompt(const std::string& text, bool translucent);
// Nothing for a negative rating; 1 Nice, 2 Good, 3 Great, 4 the best.
void DrawRatingStamp(int8_t rating);
void DrawEnemyNiceStamp();
void DrawDrillCounter(int8_t count);
void DrawPillar(float x, float y, bool silhouette);
// Frames 0..7 grow the spark, later frames fade the second picture.
void DrawHitSpark(float x, float y, int frame);
void DrawPlayerOverlayEffect();

// ---- speech windows (typewriters driven by the caller's frame loop) --------
void DrawPartnerSpeech(const std::string& line1, const std::string& line2, const std::string& line3,
                       bool restart);
void DrawBattleSpeech(const std::string& line1, const std::string& line2, const std::string& line3,
                      bool restart, int pointerX, int pointerY, bool large);

// ---- result backdrop -------------------------------------------------------
// The sky and back pictures stretched into (x1, y1)-(x2, y2), the shadows
// and the status bar.
void DrawResultBackdrop(int x1, int y1, int x2, int y2);

// ---- picture makers --------------------------------------------------------
// New pictures made from a picture file (a game path): a grey copy, and the
// white silhouette of its visible pixels (colours compared as the 16-bit
// screen packs them, so colours that pack like the key count as the key).
// 0 when the file is missing.
int MakeGreyscaleImage(const char* path);
int MakeMaskImage(const char* path);
