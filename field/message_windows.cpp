// The two typewriter windows (the notice window and the speech bubble),
// the bottom text box, the field status bar, the loading screen and the
// battle-start transition.
//
// The windows count their reveal in bytes of Shift-JIS text, two bytes to
// a full-width character, whatever the program holds the text as.  Each
// line is drawn whole and the part not yet revealed is covered; a line
// that is fully revealed is never covered, since the cover steps by a
// fixed width per character and our fonts do not all keep to it (a line
// with half-width letters in it runs past its count of characters).
#include <algorithm>
#include <cstdio>
#include <string>

#include "field/field_view.h"
#include "field/game_world.h"
#include "platform/platform.h"
#include "platform/sjis.h"
#include "shell/config.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr Color WHITE = 0xFFFFFF;
constexpr int TEXT_LEFT = 70;
constexpr int TEXT_RIGHT = 584;
constexpr int LINE_TOPS[3] = {26, 56, 86};
constexpr int LINE_BAND = 26;
constexpr int CURSOR_X = 555, CURSOR_Y = 80;
constexpr int BIG_TEXT_Y = 46;
constexpr int BIG_CHAR_WIDTH = 42;

// Full-width characters in a line: its Shift-JIS bytes / 2.
int Characters(const std::string& line) { return SjisLength(line) / 2; }

// One line of a window, drawn whole, with everything from its first
// unrevealed character to the window's right edge covered while the line
// is still being revealed.
struct RevealedLine {
    const std::string& text;
    int font;
    Color ink;
    int x, y;
    int coverTop, coverBottom;
    Color cover;
};

void DrawRevealed(const RevealedLine& line, double revealedChars, int charWidth) {
    DrawTextWithFont(line.x, line.y, line.text.c_str(), line.ink, line.font);
    const int chars = Characters(line.text);
    const int shown = std::min(static_cast<int>(revealedChars), chars);
    if (shown >= chars) return;
    const int from = std::min(TEXT_LEFT + charWidth * shown, TEXT_RIGHT);
    DrawRectShape(from, line.coverTop, TEXT_RIGHT, line.coverBottom, line.cover, 1);
}

// The bubble measures its step per line: twice the line's width per byte,
// plus 2.  An empty line has nothing to cover.
int BubbleCharWidth(const std::string& line, int font) {
    const int bytes = SjisLength(line);
    if (bytes == 0) return 0;
    return 2 * (MeasureTextWithFont(line.c_str(), font) / bytes) + 2;
}

// The three-line typewriter shared by both windows.  `c` is the window's
// counter in bytes; lines 2 and 3 start once the lines before them are
// revealed.  `charWidth` gives a line's cover step.
template <typename CharWidth>
void DrawThreeLines(const std::string* lines, double c, int font, Color ink, Color cover, CharWidth charWidth) {
    double before = 0;   // characters of the lines above
    for (int i = 0; i < 3; ++i) {
        const double revealed = c / 2 - before;
        if (i > 0 && revealed <= 0) return;
        const RevealedLine line{lines[i], font, ink, TEXT_LEFT, LINE_TOPS[i], LINE_TOPS[i], LINE_TOPS[i] + LINE_BAND,
                                cover};
        DrawRevealed(line, revealed, charWidth(lines[i]));
        before += Characters(lines[i]);
    }
}

// The end of a window's call: the counter advances, a complete page is
// clamped to its length and shows the next-page cursor, and a restart
// clears the counter for the next call.
void FinishWindow(double& c, double step, const std::string* lines, bool complete, uint8_t restart) {
    c += step;
    const int total = Characters(lines[0]) + Characters(lines[1]) + Characters(lines[2]);
    if (total < c / 2) {
        c = 2.0 * total;
        complete = true;
    }
    if (complete) DrawImage(CURSOR_X, CURSOR_Y, gView.nextCursor, 1);
    if (restart) c = 0;
}

// Big text shows line 1 alone; its page is complete with line 1.
bool BigTextComplete(double& c, const std::string& line1) {
    const int chars = Characters(line1);
    if (chars < c / 2) {
        c = 2.0 * chars;
        return true;
    }
    return false;
}

constexpr const char* POP_FACE = "HGP創英角ﾎﾟｯﾌﾟ体";

}  // namespace

// ---------------------------------------------------------------------------
// The notice window: four characters every ten calls, 18 px a character
// (42 px in big text).
// ---------------------------------------------------------------------------
void FieldView::DrawMessageBox(const std::string& line1, const std::string& line2, const std::string& line3,
                               uint8_t restart, uint8_t bigText) {
    double& c = noticeReveal;
    const std::string lines[3] = {line1, line2, line3};
    const Color cover = MakeColor(16, 51, 66);   // the window's own colour
    DrawImage(40, 10, alertWindow, 1);
    bool complete = false;
    if (bigText) {
        const RevealedLine line{line1, bigTextFont, WHITE, TEXT_LEFT, BIG_TEXT_Y, 26, 94, cover};
        DrawRevealed(line, c / 2, BIG_CHAR_WIDTH);
        complete = BigTextComplete(c, line1);
    } else {
        DrawThreeLines(lines, c, talkFont, WHITE, cover, [](const std::string&) { return 18; });
    }
    FinishWindow(c, 0.8, lines, complete, restart);
}

// ---------------------------------------------------------------------------
// The speech bubble: one character every two calls, with a tail toward the
// speaker's screen point.
// ---------------------------------------------------------------------------
void FieldView::DrawSpeechBubble(const std::string& line1, const std::string& line2, const std::string& line3,
                                 uint8_t restart, int tailX, int tailY, uint8_t bigText) {
    double& c = bubbleReveal;
    const std::string lines[3] = {line1, line2, line3};
    const Color ink = MakeColor(48, 48, 48);
    DrawImage(10, 5, messageWindow, 1);
    DrawTriangleShape(160, 70, 220, 70, tailX, tailY - 75, WHITE, 1);
    bool complete = false;
    if (bigText) {
        const RevealedLine line{line1, bigTextFont, ink, TEXT_LEFT, BIG_TEXT_Y, 26, 112, WHITE};
        DrawRevealed(line, c / 2, BIG_CHAR_WIDTH);
        complete = BigTextComplete(c, line1);
    } else {
        const int font = talkFont;
        DrawThreeLines(lines, c, font, ink, WHITE, [font](const std::string& l) { return BubbleCharWidth(l, font); });
    }
    FinishWindow(c, 1.0, lines, complete, restart);
}

void FieldView::DrawBottomTextBox(const std::string& line1, const std::string& line2) {
    DrawImage(20, 385, menuWindow, 1);
    DrawTextWithFont(40, 398, line1.c_str(), 0x000000, listFont);
    // A second line of one character or less (a lone full-width space, as
    // the callers pass for "none") is not drawn.
    if (SjisLength(line2) > 2) DrawTextWithFont(40, 428, line2.c_str(), 0x000000, listFont);
}

void FieldView::DrawFieldStatusBar(int offsetY) {
    const PlayerState& p = gPlayerState;
    SetBlendMode(BLEND_ALPHA, 200);
    DrawRectShape(0, 0, SCREEN_WIDTH, offsetY + 48, MakeColor(255, 150, 50), 1);
    SetBlendMode(BLEND_OPAQUE, 255);

    int iconWidth = 0, iconHeight = 0;
    GetImageSize(spiritIcons[SPIRIT_ICON_COUNT - 1], &iconWidth, &iconHeight);
    for (int i = 0; i < p.maxSpiritPower; ++i) {
        const int x = 190 + i * (iconWidth + 2);
        if (x >= SCREEN_WIDTH) break;   // the rest would be off screen
        int icon = 0;
        if (p.spiritPower >= i + 1)
            icon = SPIRIT_ICON_COUNT - 1;
        else if (p.spiritPower > i)
            icon = std::clamp(static_cast<int>((p.spiritPower - i) * 4), 0, SPIRIT_ICON_COUNT - 2);
        DrawImage(x, offsetY + 10, spiritIcons[icon], 1);
    }
    DrawFormattedTextWithFont(30, offsetY + 16, WHITE, hudFonts[3], "HP %d/%d", p.hp, p.maxHp);
    DrawFormattedTextWithFont(380, offsetY + 16, WHITE, hudFonts[3], "NEXT：%d EXP", static_cast<int>(p.nextExp));
}

// ---------------------------------------------------------------------------
// Screens
// ---------------------------------------------------------------------------
void FieldView::ShowLoadingScreen() {
    const int choice = RandomUpTo(2);
    const int font = CreateFontHandle(POP_FACE, 20, 2, 2);
    ClearDrawTarget();
    static const char* const PICTURES[3] = {".\\Graphic\\Loading1.png", ".\\Graphic\\Loading2.png",
                                            ".\\Graphic\\Loading3.png"};
    static const char* const TEXTS[3] = {"ろーでぃんぐなう", "Now Loading...", "すまん、ロード中だ"};
    loadingPicture = std::max(LoadImageFile(PICTURES[choice]), 0);
    int w = 0, h = 0;
    GetImageSize(loadingPicture, &w, &h);
    const int pictureX = choice == 0 ? SCREEN_WIDTH - w : 0;
    DrawImage(pictureX, SCREEN_HEIGHT - h, loadingPicture, 1);
    const int textX = choice == 0 ? 360 : choice == 1 ? 160 : w + 30;
    DrawTextWithFont(textX, 440, TEXTS[choice], WHITE, font);
    FlipScreen();
    ReleaseHandle(loadingPicture);
    loadingPicture = 0;
    ReleaseHandle(font);
}

void FieldView::PlayBattleStartTransition(int8_t firstStrike, uint8_t startMusic) {
    const int capture = CreateBlankImage(SCREEN_WIDTH, SCREEN_HEIGHT);
    CaptureScreenToImage(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, capture);
    StopSoundHandle(gSoundBank.areaMusic);
    if (startMusic) PlaySoundHandle(gSoundBank.battleMusic, PLAY_LOOP);

    int w = 0, h = 0;
    GetImageSize(transitionPicture, &w, &h);
    const int px = static_cast<int>(gPlayerState.x - gWorld.cameraX);
    const int py = static_cast<int>(gPlayerState.y - gWorld.cameraY);
    double scale = 6.0;
    RunTimedLoop(60, [&](int i) {
        scale -= 0.1;
        ClearDrawTarget();
        // The scene shows only through the picture's opening, which closes
        // on the player.
        const int bw = static_cast<int>(w * std::max(scale, 0.0));
        const int bh = static_cast<int>(h * std::max(scale, 0.0));
        const int bx = px - bw / 2, by = py - bh / 2;
        DrawImagePart(bx, by, bx, by - 1, bw, bh, capture, 0);
        if (bw > 0 && bh > 0) DrawImageStretched(bx, by, bx + bw, by + bh + 1, transitionPicture, 1);
        if (firstStrike > 0) {
            DrawRectShape(130, 100, 510, 150, MakeColor(180, 0, 0), 1);
            const char* banner = "せんせいこうげきせいこう！";
            DrawTextWithFont(320 - MeasureTextWithFont(banner, firstStrikeFont) / 2, 113, banner, WHITE,
                             firstStrikeFont);
        }
        SetSoundVolume(gConfig.bgmVolume * i / 60, gSoundBank.battleMusic);
    });
    ReleaseHandle(capture);
}
