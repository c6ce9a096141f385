// The battle's small drawing pieces.  Only the two speech windows' reveal
// counters and the result backdrop's clouds persist between calls; every
// piece that changes the blend mode, the filter or the tint sets it back to
// opaque, nearest and white before it returns.
#include "battle/battle_pieces.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "battle/battle_hud.h"
#include "battle/battle_slots.h"
#include "battle/battle_view.h"
#include "platform/platform.h"
#include "platform/sjis.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

constexpr Color WHITE = 0xFFFFFF;
constexpr Color BLACK = 0x000000;
// The partner's home x: the blind darkness is drawn only while the partner
// stands there, so it lifts while the partner is away on its own moves.
constexpr float PARTNER_HOME_X = 60.0f;
// Half the side of the square left open around the player, 120 by 120 pixels.
constexpr int LIGHT_HALF = 60;

// A static inside the function is built on first use, so the observer can be set or asked for even
// while other globals are still being initialised.
std::function<void(ShownPiece, int, const char*)>& ShownPieceObserver() {
    static std::function<void(ShownPiece, int, const char*)> observer;
    return observer;
}

// A picture centred on a point at scale 1 unless asked, transparent.
void DrawAt(int picture, double x, double y, double scale = 1.0, double angle = 0.0, bool mirror = false) {
    // A picture that failed to load has a handle of 0 or less and is skipped, so callers need not
    // test their handles.
    if (picture <= 0) return;
    DrawImageRotated(Trunc(x), Trunc(y), scale, angle, picture, 1, mirror ? 1 : 0);
}

// The same with bilinear sampling for the draw.
void DrawSmoothAt(int picture, double x, double y, double scale = 1.0, bool mirror = false) {
    SetTextureFilter(FILTER_BILINEAR);
    DrawAt(picture, x, y, scale, 0.0, mirror);
    SetTextureFilter(FILTER_NEAREST);
}

void DrawFieldFrame(Color color) {
    // Sixty one-pixel outlines nested inwards, each fainter than the one outside it: alpha 240 at
    // the screen's edge (i = 0), 120 at i = 30 and 4 at i = 59.
    for (int i = 0; i < 60; ++i) {
        SetBlendMode(BLEND_ALPHA, 240 - 4 * i);
        DrawRectShape(i, i, SCREEN_WIDTH - i, SCREEN_HEIGHT - i, color, 0);
    }
    SetBlendMode(BLEND_OPAQUE, 255);
}

// ---- the speech windows ----------------------------------------------------
constexpr int TEXT_LEFT = 70;
constexpr int TEXT_RIGHT = 584;
constexpr int LINE_TOPS[3] = {26, 56, 86};
constexpr int LINE_BAND = 26;
constexpr int SMALL_CHAR_WIDTH = 18;
constexpr int BIG_TEXT_Y = 46;
constexpr int BIG_COVER_TOP = 26, BIG_COVER_BOTTOM = 112;
constexpr int BIG_CHAR_WIDTH = 42;
constexpr int CURSOR_X = 570, CURSOR_Y = 80;
// Counter steps a call; the windows type half a character per step.
constexpr double TYPE_STEP = 0.8;

// Full-width characters in a line: its Shift-JIS bytes / 2.
int Characters(const std::string& line) { return SjisLength(line) / 2; }

// A line drawn whole with its untyped part covered, from its first untyped
// character to the window's right edge.  A line typed to its end is not
// covered: the cover steps a fixed width a character, and a line holding
// half-width letters runs past its count of characters.
void DrawTypedLine(const std::string& text, int font, Color ink, int y, int coverTop, int coverBottom, int typed,
                   int charWidth) {
    // The cover is plain white, so this works only on the white part of the message window. With
    // three small characters typed it starts at 70 + 18 * 3 = 124; the min keeps its left edge
    // from passing TEXT_RIGHT on long lines.
    DrawTextWithFont(TEXT_LEFT, y, text.c_str(), ink, font);
    if (typed >= Characters(text)) return;
    DrawRectShape(std::min(TEXT_LEFT + charWidth * typed, TEXT_RIGHT), coverTop, TEXT_RIGHT, coverBottom, WHITE, 1);
}

// One frame of a speech window; `counter` is the window's own count of
// revealed Shift-JIS bytes.
void DrawSpeechWindow(double& counter, const std::string (&lines)[3], Color ink, int pointerX, int pointerY,
                      bool large, bool restart) {
    // Window first, then the pointer whose base lies inside it, then the text, so that neither
    // hides the letters.
    DrawImage(10, 5, gBattleView.messageWindow, 1);
    DrawTriangleShape(160, 70, 220, 70, pointerX, pointerY, WHITE, 1);

    // Two bytes make one full-width character. At 0.8 counter steps a call the text advances 0.4
    // characters, so ten characters take about 25 calls. The speed follows the number of calls,
    // not a clock.
    const double typed = counter * 0.5;
    bool complete = false;
    if (large) {
        const int chars = Characters(lines[0]);
        DrawTypedLine(lines[0], gView.bigTextFont, ink, BIG_TEXT_Y, BIG_COVER_TOP, BIG_COVER_BOTTOM,
                      std::min(Trunc(typed), chars), BIG_CHAR_WIDTH);
        // The large window shows only the first line, yet the total below counts all three. This
        // check lets it finish on its own line even when the others hold text.
        if (chars < typed) {
            counter = 2.0 * chars;
            complete = true;
        }
    } else {
        int before = 0;   // characters of the lines above
        for (int i = 0; i < 3; ++i) {
            // A line is drawn only once the typing has passed all the lines above it. With ten
            // characters in the first line and typed at 12.4, the second line shows two characters
            // and the third is not drawn unless the second holds fewer than 2.4.
            if (i > 0 && !(before < typed)) break;
            const int chars = Characters(lines[i]);
            DrawTypedLine(lines[i], gView.talkFont, ink, LINE_TOPS[i], LINE_TOPS[i], LINE_TOPS[i] + LINE_BAND,
                          std::min(Trunc(typed - before), chars), SMALL_CHAR_WIDTH);
            before += chars;
        }
    }

    counter += TYPE_STEP;
    const int total = Characters(lines[0]) + Characters(lines[1]) + Characters(lines[2]);
    // Holding the counter at the end keeps the window complete on every later call: with ten
    // characters it stands at 20, goes to 20.8, exceeds the total again and returns to 20. Three
    // empty lines are complete on the first call.
    if (counter * 0.5 > total) {
        counter = 2.0 * total;
        complete = true;
    }
    if (complete) DrawImage(CURSOR_X, CURSOR_Y, gView.nextCursor, 1);
    // The reset comes after drawing, so the restarting call still shows its text at the old count;
    // typing from nothing begins with the next call.
    if (restart) counter = 0;
}

// Each window keeps its own count, so drawing one does not move the typing of the other.
double gPartnerSpeechCounter = 0;
double gBattleSpeechCounter = 0;

// The result backdrop's own clouds.
float gCloudX = 0, gCloudY = 0;

}  // namespace

// ---------------------------------------------------------------------------
// Field frames and darkness
// ---------------------------------------------------------------------------
void DrawRedFieldFrame() { DrawFieldFrame(MakeColor(255, 0, 0)); }
void DrawPurpleFieldFrame() { DrawFieldFrame(MakeColor(199, 26, 205)); }

void DrawBlindDarkness() {
    // An exact comparison: the slightest offset from the home x lifts the darkness, so whatever
    // brings the partner back must set exactly 60.
    if (gPartnerX != PARTNER_HOME_X) return;
    const int x = Trunc(gPlayerState.x), y = Trunc(gPlayerState.y);
    // The spot picture covers the open square and four black rectangles cover the rest,
    // overlapping in the corners. With the player at (200, 300), x 140 to 260 and y 240 to 360
    // stay open.
    DrawAt(gView.blindSpot, x, y);
    DrawRectShape(0, 0, SCREEN_WIDTH, y - LIGHT_HALF, BLACK, 1);
    DrawRectShape(0, y + LIGHT_HALF, SCREEN_WIDTH, SCREEN_HEIGHT, BLACK, 1);
    DrawRectShape(0, 0, x - LIGHT_HALF, SCREEN_HEIGHT, BLACK, 1);
    DrawRectShape(x + LIGHT_HALF, 0, SCREEN_WIDTH, SCREEN_HEIGHT, BLACK, 1);
}

void DrawBlindDarknessOverEnemy() {
    // DrawBlindDarkness does not look at gBlind itself; its other callers have to decide that
    // before calling.
    if (gBlind && gPartnerX == PARTNER_HOME_X) DrawBlindDarkness();
}

void SetShownPieceObserver(std::function<void(ShownPiece, int, const char*)> observer) {
    // Replaces the previous observer; an empty function switches the reports off.
    ShownPieceObserver() = std::move(observer);
}

void TellShownPiece(ShownPiece piece, int value, const char* text) {
    // Calling an empty std::function throws, hence the test. The text pointer is passed on as
    // received and may belong to a caller's string, so an observer that keeps the text must copy
    // it.
    if (ShownPieceObserver()) ShownPieceObserver()(piece, value, text);
}

// ---------------------------------------------------------------------------
// Cursors and shots
// ---------------------------------------------------------------------------
void DrawListCursor(int8_t row) {
    TellShownPiece(ShownPiece::LIST_CURSOR, row);
    DrawImage(20, 75 + 24 * row, gView.nextCursor, 1);
}

void DrawCursorOverPlayer() {
    // Targets are reported as -1 for the player, -2 for the partner and the slot number for an
    // enemy.
    TellShownPiece(ShownPiece::TARGET_CURSOR, -1);
    DrawImage(Trunc(gPlayerState.x + 20), Trunc(gPlayerState.y - 60), gView.nextCursor, 1);
}

void DrawCursorOverPartner() {
    TellShownPiece(ShownPiece::TARGET_CURSOR, -2);
    DrawImage(Trunc(gPartnerX + 20), Trunc(gPartnerY - 60), gView.nextCursor, 1);
}

void DrawCursorOverEnemy(int slot) {
    // Rejected before the report, so the observer is not told of a slot that does not exist.
    if (slot < 0 || slot >= ENEMY_SLOT_COUNT) return;
    TellShownPiece(ShownPiece::TARGET_CURSOR, slot);
    const EnemySlot& e = gEnemies[slot];
    int w = 0, h = 0;
    // The cursor sits up and left of the picture's corner, so it moves out with larger enemies. An
    // 80 by 60 enemy at (400, 200) has it at (335, 140).
    GetEnemyKindPictureSize(e.kind, &w, &h);
    DrawImage(Trunc(e.x - w / 2 - 25), Trunc(e.y - h / 2 - 30), gView.nextCursor, 1);
}

void DrawPlayerShot(float x, float y, float angle) { DrawAt(gBattleView.shotPicture, x, y, 1.0, angle); }
void DrawPlayerSmallShot(float x, float y, float angle) { DrawAt(gBattleView.smallShotPicture, x, y, 1.0, angle); }

// ---------------------------------------------------------------------------
// Effects, meters and stamps
// ---------------------------------------------------------------------------
void DrawDefeatSmoke(float x, float y, int16_t alpha) {
    SetBlendMode(BLEND_ALPHA, alpha);
    DrawSmoothAt(gBattleView.defeatSmoke, x, y, 0.5);
    SetBlendMode(BLEND_OPAQUE, 255);
}

void DrawNoDamageStar(float x, float y, uint8_t mirror) {
    // Only the exact value 255 mirrors the star; 1 does not.
    DrawSmoothAt(gBattleView.noDamageStar, x, y, 0.6f, mirror == 255);
}

void DrawPowerMeterFrame() { DrawImage(26, 76, gBattleView.meterFrame, 1); }

void DrawActionPrompt(const std::string& text, bool translucent) {
    TellShownPiece(ShownPiece::ACTION_PROMPT, 0, text.c_str());
    // The mode stays on until the text is drawn, so window and letters are equally translucent.
    if (translucent) SetBlendMode(BLEND_ALPHA, 180);
    DrawImage(20, 380, gBattleView.menuWindow, 1);
    // The text goes through "%s" so that a percent sign in it is not read as a format. It is
    // centred on x 320: a width of 200 starts at 220.
    const int width = MeasureFormattedTextWithFont(gView.promptFont, "%s", text.c_str());
    DrawFormattedTextWithFont(320 - width / 2, 408, BLACK, gView.promptFont, "%s", text.c_str());
    if (translucent) SetBlendMode(BLEND_OPAQUE, 255);
}

void DrawRatingStamp(int8_t rating) {
    if (rating < 0 || rating >= RATING_STAMP_COUNT) return;
    // Ratings 0 and 1 are drawn at full size, the later ones slightly smaller.
    const double scale = rating <= 1 ? 1.0 : 0.9;
    DrawSmoothAt(gView.ratingStamps[rating], gPlayerState.x - 50, gPlayerState.y - 120, scale);
}

void DrawEnemyNiceStamp() { DrawAt(gView.ratingStamps[1], gEnemies[0].x - 60, gEnemies[0].y - 120); }

void DrawDrillCounter(int8_t count) {
    DrawImage(30, 80, gBattleView.keyPicture, 1);
    DrawImage(26, 72, gBattleView.drillCommandPicture, 1);
    DrawFormattedTextWithFont(120, 104, MakeColor(255, 255, 0), gView.counterFont, "%d", count);
}

void DrawPillar(float x, float y, bool silhouette) {
    DrawSmoothAt(silhouette ? gBattleView.pillarSilhouette : gBattleView.pillarPicture, x, y);
}

void DrawHitSpark(float x, float y, int frame) {
    if (frame < 0) return;
    // For frames 0 to 7 the first spark grows from nothing to 0.875 of its size. From frame 8 the
    // second one fades at full size: alpha 255 at frame 8, 7 at frame 39. Frame 40 would give -1,
    // so the caller ends the effect before it.
    if (frame < 8) {
        DrawAt(gBattleView.hitSparks[0], x, y, frame * 0.125);
        return;
    }
    SetBlendMode(BLEND_ALPHA, 319 - 8 * frame);
    DrawAt(gBattleView.hitSparks[1], x, y);
    SetBlendMode(BLEND_OPAQUE, 255);
}

void DrawPlayerOverlayEffect() {
    SetBlendMode(BLEND_ALPHA, 200);
    // Three pictures in turn, six counts each, repeating every 18: count 13 shows the third. The
    // counter moves with the background operations, so the effect stands still in a scene that
    // draws none.
    const int picture = gBattleView.bossImages[BOSS_BARRIER_FIRST + (gBattleView.frameCounter / 6) % 3];
    DrawAt(picture, gPlayerState.x, gPlayerState.y);
    SetBlendMode(BLEND_OPAQUE, 255);
}

// ---------------------------------------------------------------------------
// Speech windows
// ---------------------------------------------------------------------------
void DrawPartnerSpeech(const std::string& line1, const std::string& line2, const std::string& line3,
                       bool restart) {
    const std::string lines[3] = {line1, line2, line3};
    DrawSpeechWindow(gPartnerSpeechCounter, lines, MakeColor(32, 32, 32), Trunc(gPartnerX), Trunc(gPartnerY - 100),
                     false, restart);
}

void DrawBattleSpeech(const std::string& line1, const std::string& line2, const std::string& line3,
                      bool restart, int pointerX, int pointerY, bool large) {
    const std::string lines[3] = {line1, line2, line3};
    DrawSpeechWindow(gBattleSpeechCounter, lines, MakeColor(48, 48, 48), pointerX, pointerY - 75, large, restart);
    // Reported after drawing, and not on a restarting call.
    if (!restart) TellShownPiece(ShownPiece::SPEECH_WINDOW, 0);
}

// ---------------------------------------------------------------------------
// Result backdrop
// ---------------------------------------------------------------------------
void DrawResultBackdrop(int x1, int y1, int x2, int y2) {
    // Half a pixel a call; a full lap from -160 to 800 takes about 1920 calls. The position is
    // kept between calls, so the clouds go on from where the last backdrop left them.
    gCloudX += 0.5f;
    if (gCloudX > 800) gCloudX = -160;
    gCloudY = 100;

    const int* layers = gView.battleBackgrounds;
    // Back to front: sky, clouds, back picture, shadows, status bar. Sky and back picture are
    // stretched to the given rectangle, while clouds and shadows keep their screen positions
    // whatever its size.
    DrawImageStretched(x1, y1, x2, y2, layers[BATTLE_BACKGROUND_SKY], 1);
    DrawAt(layers[BATTLE_BACKGROUND_CLOUD_1], gCloudX, gCloudY, 0.75);
    DrawAt(layers[BATTLE_BACKGROUND_CLOUD_2], gCloudX + 320, gCloudY + 60, 0.75);
    DrawImageStretched(x1, y1, x2, y2, layers[BATTLE_BACKGROUND_BACK], 1);

    SetBlendMode(BLEND_ALPHA, 128);
    // Both shadows lie at the player's height; only the x is taken from the partner.
    const int shadowY = Trunc(gPlayerState.y + 72);
    DrawEllipseShape(Trunc(gPlayerState.x), shadowY, 42, 9, BLACK, 1);
    DrawEllipseShape(Trunc(gPartnerX), shadowY, 42, 9, BLACK, 1);
    SetBlendMode(BLEND_OPAQUE, 255);

    DrawStatusBarElements(1, 6, true);
}

// ---------------------------------------------------------------------------
// Picture makers
// ---------------------------------------------------------------------------
int MakeGreyscaleImage(const char* path) {
    const int source = LoadPixelImage(path);
    int width = 0, height = 0;
    const uint8_t* rgba = GetPixelImageData(source, &width, &height);
    if (!rgba) return 0;
    const int target = CreatePixelImage(width, height);
    // Four bytes a pixel with no gap between rows, so the pointer only steps forward and the loops
    // must go row by row.
    const uint8_t* p = rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, p += 4) {
            // The weights add up to 1.000001, just over 1, so truncation leaves pure white at 255.
            // Pure red gives 76.2, stored as 76. The alpha is carried over unchanged.
            const int g = Trunc(0.298912 * p[0] + 0.586611 * p[1] + 0.114478 * p[2]);
            WritePixel(target, x, y, g, g, g, p[3]);
        }
    // The picture is made from the target's pixels, so both pixel images are released only
    // afterwards.
    const int picture = CreateImageFromPixelImage(target);
    ReleasePixelImage(source);
    ReleasePixelImage(target);
    // A negative handle becomes 0, the same failure value as for a file that could not be read.
    return picture > 0 ? picture : 0;
}

// The white silhouette is the field's: one walk over the pixels for both.
int MakeMaskImage(const char* path) { return gView.MakeWhiteSilhouette(path); }
