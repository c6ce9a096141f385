// Fonts and text under the headless drivers: cell heights, widths the text
// windows depend on, the fallback sample line, drawing into the back buffer,
// edges, opacity and the rendered-text cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "harness/harness.h"
#include "platform/font_faces.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "platform/sjis.h"

namespace {

// These strings go straight to CreateFontHandle. kGothic is also the face the default font is
// compared with, at size 16 and thickness -1, and kPop is the one face allowed a gap in the kanji
// check.
const char* const kGothic = "ＭＳ Ｐゴシック";
const char* const kMincho = "ＭＳ Ｐ明朝";
const char* const kPop = "HGP創英角ﾎﾟｯﾌﾟ体";
const char* const kHeavy = "HGSｺﾞｼｯｸE";
const char* const kRounded = "HG丸ｺﾞｼｯｸM-PRO";
const char* const kFaces[] = {kGothic, kMincho, kPop, kHeavy, kRounded};

// The line the game measures to decide whether its talk font is too wide.
const char* const kSampleLine = "・・・それでは、時間が迫ってきたのでこの辺で終了します";

// The characters of a UTF-8 string, each as its own UTF-8 string.
std::vector<std::string> Characters(std::string_view text) {
    std::vector<std::string> out;
    // NextCodepoint moves pos past the character it reads, so the loop has no step of its own and
    // the bytes between start and pos are exactly one character. A three-byte kana followed by "a"
    // gives slices of three bytes and one byte.
    for (size_t pos = 0; pos < text.size();) {
        const size_t start = pos;
        NextCodepoint(text, pos);
        out.emplace_back(text.substr(start, pos - start));
    }
    return out;
}

// Walks the string as Characters does but keeps the decoded values, which is the form
// plat::FontHasGlyph takes. An empty string gives an empty vector.
std::vector<char32_t> Codepoints(std::string_view text) {
    std::vector<char32_t> out;
    for (size_t pos = 0; pos < text.size();) out.push_back(NextCodepoint(text, pos));
    return out;
}

struct Box {
    int x1, y1, x2, y2;  // half-open
    // The right and bottom limits are outside the box, so callers holding a half-open extent must
    // test x2 - 1 and y2 - 1 to ask about its last pixel.
    bool Contains(int x, int y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }
};

// Uses EXPECT because a gtest ASSERT can't be used in a function that returns a value. A failed
// read therefore marks the test as failed but still hands back the vector.
std::vector<uint32_t> Screen() {
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(ReadBackBuffer(pixels));
    return pixels;
}

// The buffer is row-major with SCREEN_WIDTH pixels per row, and x and y aren't range-checked.
// Going through Rgb lets the result be compared directly with colour constants such as 0x20C040.
uint32_t At(const std::vector<uint32_t>& screen, int x, int y) {
    return Rgb(screen[static_cast<size_t>(y) * SCREEN_WIDTH + static_cast<size_t>(x)]);
}

// Pixels that differ from `background`: their bounding box and count.
struct Ink {
    // Starts inside out so that the first differing pixel sets all four sides through min and max.
    // If nothing was drawn it stays that way, with x2 - 1 equal to -1, so a containment check
    // against a cell on the screen fails instead of passing on a blank picture.
    Box bounds{SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0};
    int count = 0;
    // Weighs pixels by how strongly they are covered, which a plain count can't do for
    // anti-aliased text. Over black, a white pixel adds 3 * 255 = 765 and a 0x808080 pixel adds 3
    // * 128 = 384.
    long long sum = 0;  // summed channel distance from the background
};

Ink InkOn(const std::vector<uint32_t>& screen, uint32_t background) {
    Ink ink;
    for (int y = 0; y < SCREEN_HEIGHT; ++y) {
        for (int x = 0; x < SCREEN_WIDTH; ++x) {
            const uint32_t c = At(screen, x, y);
            if (c == background) continue;
            ++ink.count;
            for (int shift : {0, 8, 16})
                ink.sum += std::abs(int((c >> shift) & 0xFF) - int((background >> shift) & 0xFF));
            // The + 1 keeps the box half-open: if the first ink is at (101, 57), the bounds become
            // {101, 57, 102, 58}.
            ink.bounds = {std::min(ink.bounds.x1, x), std::min(ink.bounds.y1, y), std::max(ink.bounds.x2, x + 1),
                          std::max(ink.bounds.y2, y + 1)};
        }
    }
    return ink;
}

// The blend mode is set first because a mode left by an earlier draw would mix the old picture
// into the fill. It stays opaque afterwards, so a caller that wants another mode must set it after
// calling this.
void Fill(Color colour) {
    SetBlendMode(BLEND_OPAQUE, 255);
    DrawRectShape(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, colour, 1);
}

}  // namespace

TEST(FontCell, HeightEqualsTheSizeForEveryFace) {
    HeadlessGame game;
    ASSERT_TRUE(game.Started());
    for (const char* face : kFaces) {
        for (int size : {14, 16, 20, 24, 32, 40, 48}) {
            for (int thickness : {3, 6}) {
                // None of these handles is released in the loops, so 5 faces * 7 sizes * 2
                // thicknesses leave 70 fonts open together, each of which must report its own
                // height.
                const int font = CreateFontHandle(face, size, thickness, FONT_TYPE_ANTIALIAS_EDGE);
                ASSERT_GT(font, 0) << face;
                EXPECT_EQ(plat::FontCellHeight(font), size) << face << " size " << size << " thickness " << thickness;
            }
        }
    }
}

// The text windows uncover 18 px per character at size 20 and 42 px at size
// 40 while they reveal a line: after n characters the text must not reach
// past n steps, or the end of a finished line stays covered.
TEST(FontWidth, FullWidthTextKeepsWithinTheRevealStep) {
    HeadlessGame game;
    ASSERT_TRUE(game.Started());
    // Mixes kana, dense kanji, full-width punctuation and full-width Latin letters, since a face
    // with proportional widths can be narrow in one group and too wide in another.
    const std::string lines[] = {
        kSampleLine,
        "漢字変換終了時間迫辺魔法攻撃防御回復",
        "あいうえおかきくけこアイウエオカキクケコ",
        "【！？】「ー…」＋－％★☆→Ｗ＠ＭＭ",
        "ムウェ々〆ヴァ鬱龍驚",
    };
    struct Step {
        int size, step;
    };
    for (const char* face : kFaces) {
        // The smaller size is the tighter case: 18 px per character is less than the 20 px font
        // size, while 42 px leaves 2 px to spare over 40.
        for (Step s : {Step{20, 18}, Step{40, 42}}) {
            for (int thickness : {-1, 2, 3, 4, 5, 6, 8}) {
                for (int type : {FONT_TYPE_ANTIALIAS, FONT_TYPE_ANTIALIAS_EDGE}) {
                    const int font = CreateFontHandle(face, s.size, thickness, type);
                    ASSERT_GT(font, 0);
                    for (const std::string& line : lines) {
                        std::string prefix;
                        int n = 0;
                        for (const std::string& ch : Characters(line)) {
                            prefix += ch;
                            ++n;
                            // Every prefix is checked, not just the whole line, because narrow
                            // characters later on could hide a wide one near the start. Three
                            // characters may take at most 54 px at size 20 and 126 px at size 40.
                            // ASSERT stops at the first prefix that is too long, so the message
                            // shows where the limit was crossed.
                            ASSERT_LE(MeasureTextWithFont(prefix.c_str(), font), s.step * n)
                                << face << " size " << s.size << " thickness " << thickness << " type " << type
                                << ": " << prefix;
                        }
                    }
                    // Keeps one font open at a time across the 280 combinations of face, size,
                    // thickness and type.
                    ReleaseHandle(font);
                }
            }
        }
    }
}

TEST(FontFaces, EveryFaceHasTheCommonKanaKanjiAndSymbols) {
    HeadlessGame game;
    ASSERT_TRUE(game.Started());
    const std::string common = std::string(kSampleLine) +
                         "漢字魔法攻撃防御回復力素早体力経験値円所持金装備道具仲間敵味方"
                         "、。・「」『』【】（）！？ー…～＋－×÷％＆★☆♪→←↑↓○●◎□■△▲▽▼※"
                         "０１２３４５６７８９ＡＢＣａｂｃ　"
                         "ABCXYZabcxyz0123456789!?%+-.:/()";
    for (const char* face : kFaces) {
        const int font = CreateFontHandle(face, 20, 3, FONT_TYPE_ANTIALIAS);
        ASSERT_GT(font, 0);
        // Checks each code point by lookup rather than by drawing, so a missing character is
        // reported by its number and can't pass because some substitute shape was drawn.
        for (char32_t c : Codepoints(common))
            EXPECT_TRUE(plat::FontHasGlyph(font, c)) << face << " U+" << std::hex << uint32_t(c);
        // Hiragana, katakana and the half-width katakana of names like "ﾌｪﾆｯｸｽの羽".
        for (auto [first, last] : {std::pair<char32_t, char32_t>{U'ぁ', U'ゖ'}, {U'ァ', U'ヶ'}, {U'｡', U'ﾟ'}})
            for (char32_t c = first; c <= last; ++c)
                EXPECT_TRUE(plat::FontHasGlyph(font, c)) << face << " U+" << std::hex << uint32_t(c);
        // Every kanji of JIS level 1 (CP932 0x889F-0x9872); the pop face's
        // one known gap is 牙.
        int missing = 0;
        std::string missed;
        // Builds each two-byte code from its lead and trail byte. The loops cover whole rows, so
        // the range test trims both ends: under lead 0x88 the trails below 0x9F are skipped, and
        // under 0x98 those above 0x72. 0x7F is never a trail byte in Shift-JIS.
        for (int lead = 0x88; lead <= 0x98; ++lead) {
            for (int trail = 0x40; trail <= 0xFC; ++trail) {
                const int code = lead << 8 | trail;
                if (trail == 0x7F || code < 0x889F || code > 0x9872) continue;
                const char bytes[] = {char(lead), char(trail)};
                // The two bytes have no terminator, so the length has to be passed explicitly.
                const std::string kanji = SjisToUtf8(std::string_view(bytes, 2));
                // Applies to the pop face alone; the same kanji missing from another face still
                // counts as a failure.
                if (kanji == "牙" && face == kPop) continue;
                const std::vector<char32_t> cps = Codepoints(kanji);
                if (cps.size() != 1 || cps[0] == 0xFFFD) continue;  // an unassigned code
                if (!plat::FontHasGlyph(font, cps[0])) {
                    ++missing;
                    missed += kanji;
                }
            }
        }
        // Gaps are collected first so that a face with many of them gives one message listing the
        // kanji, not one failure per character.
        EXPECT_EQ(missing, 0) << face << ": " << missed;
    }
}

// The game remakes its fonts in the gothic when this line is wider than 500
// px in the pop face at size 20.
TEST(TextMeasure, SampleLineFitsThePopTalkFont) {
    HeadlessGame game;
    ASSERT_TRUE(game.Started());
    const int talk = CreateFontHandle(kPop, 20, 3, FONT_TYPE_ANTIALIAS_EDGE);
    ASSERT_GT(talk, 0);
    const int width = MeasureTextWithFont(kSampleLine, talk);
    // Puts the measured width in the test report, where a drift towards the limit can be seen
    // while the test still passes.
    RecordProperty("sample_line_width", width);
    // The line has 27 characters, so this asks for more than 10 px each on average and catches a
    // measurement that is zero or skips characters. The reveal-step test holds the same font to 27
    // * 18 = 486 px, which is already inside the 500 px limit below.
    EXPECT_GT(width, 27 * 10);
    EXPECT_LE(width, 500);
}

TEST(TextMeasure, InvalidFontsAndEmptyTextMeasureZero) {
    HeadlessGame game;
    ASSERT_TRUE(game.Started());
    const int released = CreateFontHandle(kGothic, 20, 3, FONT_TYPE_ANTIALIAS);
    ASSERT_GT(released, 0);
    ReleaseHandle(released);
    const int font = CreateFontHandle(kGothic, 20, 3, FONT_TYPE_ANTIALIAS);
    ASSERT_GT(font, 0);
    // The number of a released font must not be handed out again at once, or the cases below that
    // use the old number would measure with the new font.
    EXPECT_NE(font, released);

    struct Case {
        const char* text;
        int font;
        int expected;  // -1: any positive width
    };
    const Case cases[] = {
        {"", font, 0},           {nullptr, font, 0}, {"テキスト", -1, 0},      {"テキスト", 0, 0},
        {"テキスト", released, 0}, {"テキスト", 999999, 0}, {"テキスト", font, -1},
    };
    for (const Case& c : cases) {
        const int w = MeasureTextWithFont(c.text, c.font);
        if (c.expected < 0)
            EXPECT_GT(w, 0) << c.font;
        else
            EXPECT_EQ(w, c.expected) << (c.text ? c.text : "(null)") << " font " << c.font;
    }
    EXPECT_EQ(MeasureFormattedTextWithFont(font, "%s", ""), 0);
    EXPECT_EQ(MeasureFormattedTextWithFont(-1, "%d", 5), 0);

    // Drawing with them draws nothing either.
    Fill(0);
    // The text is white on a black fill, so a single pixel drawn through any of these handles
    // would show up in the ink count below.
    for (int bad : {-1, 0, released, 999999}) {
        DrawTextWithFont(10, 10, "テキスト", 0xFFFFFF, bad);
        DrawFormattedTextWithFont(10, 40, 0xFFFFFF, bad, "%d", 12345);
    }
    DrawTextWithFont(10, 70, "", 0xFFFFFF, font);
    DrawTextWithFont(10, 70, nullptr, 0xFFFFFF, font);
    EXPECT_EQ(InkOn(Screen(), 0).count, 0);

    // Every font goes; old numbers stay dead even once new fonts exist.
    ReleaseAllFonts();
    EXPECT_EQ(MeasureTextWithFont("テキスト", font), 0);
    const int remade = CreateFontHandle(kGothic, 20, 3, FONT_TYPE_ANTIALIAS);
    // Asks for a larger number, not just a different one: handle numbers keep rising across
    // ReleaseAllFonts, which is what keeps a stale number from matching a later font.
    ASSERT_GT(remade, font);
    EXPECT_EQ(MeasureTextWithFont("テキスト", font), 0);
    EXPECT_GT(MeasureTextWithFont("テキスト", remade), 0);
    ReleaseHandle(font);  // stale: must not release the new font
    EXPECT_GT(MeasureTextWithFont("テキスト", remade), 0);
}

TEST(TextMeasure, FormattedTextMeasuresAsThePlainString) {
    HeadlessGame game;
    ASSERT_TRUE(game.Started());
    const int font = CreateFontHandle(kPop, 24, 2, FONT_TYPE_ANTIALIAS_EDGE);
    ASSERT_GT(font, 0);
    // Long enough to expose a fixed-size formatting buffer: if the formatted text were cut, the
    // "!" at the end would be lost and the widths would differ.
    const std::string longName(3000, 'W');
    EXPECT_EQ(MeasureFormattedTextWithFont(font, "%d F", 42), MeasureTextWithFont("42 F", font));
    // The width in %2d pads 7 to " 7", and 2.25, an exact tie in binary, is expected to print as
    // 2.2.
    EXPECT_EQ(MeasureFormattedTextWithFont(font, "%2d/%.1f", 7, 2.25), MeasureTextWithFont(" 7/2.2", font));
    EXPECT_EQ(MeasureFormattedTextWithFont(font, "%s!", longName.c_str()),
              MeasureTextWithFont((longName + "!").c_str(), font));
    // Guards the comparison above, which would also hold if both measurements stopped at the same
    // point. One more W has to make the text wider even at 3000 characters.
    EXPECT_GT(MeasureTextWithFont(longName.c_str(), font), MeasureTextWithFont(longName.substr(0, 2999).c_str(), font));
}

TEST(TextDefaultFont, SizeIsStickyAndOutlivesReleaseAllFonts) {
    HeadlessGame game;
    ASSERT_TRUE(game.Started());
    const int small = MeasureFormattedTextDefaultFont("%s", "時間");
    ASSERT_GT(small, 0);
    // Pins the starting default font to the gothic at size 16 with thickness -1 by comparing it
    // with an explicitly created one.
    EXPECT_EQ(small, MeasureTextWithFont("時間", CreateFontHandle(kGothic, 16, -1, FONT_TYPE_ANTIALIAS)));
    SetDefaultFontSize(32);
    const int large = MeasureFormattedTextDefaultFont("%s", "時間");
    // Doubling the size from 16 to 32 should double the width; the 2 px either way allow for
    // rounding of glyph widths at each size.
    EXPECT_GE(large, small * 2 - 2);
    EXPECT_LE(large, small * 2 + 2);
    ReleaseAllFonts();
    // The default font has to work again after every font is released, and at the size last set,
    // 32, not at the initial 16.
    EXPECT_EQ(MeasureFormattedTextDefaultFont("%s", "時間"), large);
    SetDefaultFontSize(16);
    EXPECT_EQ(MeasureFormattedTextDefaultFont("%s", "時間"), small);
    SetDefaultFontSize(0);  // ignored
    EXPECT_EQ(MeasureFormattedTextDefaultFont("%s", "時間"), small);
}

TEST(TextFonts, MissingFontFilesGiveMinusOneAndTheRestStillWorks) {
    // The folder is changed before the game is constructed, and the inner scope ends that game
    // before the folder is changed again. The second game then starts with the new setting.
    plat::SetFontFolder(HeadlessGame::TempFolder("no-fonts"));
    {
        HeadlessGame game;
        // EXPECT, not ASSERT: returning here would skip the second SetFontFolder call and leave
        // later tests in the same process without fonts. Starting must succeed even though no face
        // can be loaded.
        EXPECT_TRUE(game.Started());
        for (const char* face : kFaces) EXPECT_EQ(CreateFontHandle(face, 20, 3, FONT_TYPE_ANTIALIAS), -1) << face;
        EXPECT_EQ(MeasureFormattedTextDefaultFont("%d", 12), 0);
        ClearDrawTarget();
        DrawTextDefaultFont(10, 10, "abc", 0xFFFFFF);
        DrawFormattedTextDefaultFont(10, 10, 0xFFFFFF, "%d", 1);
        EXPECT_EQ(InkOn(Screen(), 0).count, 0);
    }
    plat::SetFontFolder("");
    HeadlessGame game;
    EXPECT_GT(CreateFontHandle(kGothic, 20, 3, FONT_TYPE_ANTIALIAS), 0);
}

TEST(TextLifecycle, CallsAfterShutdownAreHarmless) {
    int font = 0;
    {
        HeadlessGame game;
        ASSERT_TRUE(game.Started());
        font = CreateFontHandle(kPop, 20, 3, FONT_TYPE_ANTIALIAS_EDGE);
        ASSERT_GT(font, 0);
        // Gives the rendered-text cache something to hold, so that the zero entry count after
        // shutdown shows that it was emptied.
        DrawTextWithFont(0, 0, "a", 0xFFFFFF, font);
        ShutdownPlatform();
        EXPECT_EQ(MeasureTextWithFont("a", font), 0);
        EXPECT_EQ(CreateFontHandle(kPop, 20, 3, FONT_TYPE_ANTIALIAS_EDGE), -1);
        DrawTextWithFont(0, 0, "a", 0xFFFFFF, font);
        DrawFormattedTextWithFont(0, 0, 0xFFFFFF, font, "%d", 3);
        DrawTextDefaultFont(0, 0, "a", 0xFFFFFF);
        // Must leave no trace: the restarted platform below has to measure at size 16, not at the
        // 20 asked for here.
        SetDefaultFontSize(20);
        EXPECT_EQ(MeasureFormattedTextDefaultFont("%d", 3), 0);
        ReleaseHandle(font);
        ReleaseAllFonts();
        EXPECT_EQ(plat::TextCacheEntries(), 0u);
    }
    // A restarted platform starts from the initial default size.
    HeadlessGame game;
    EXPECT_EQ(MeasureFormattedTextDefaultFont("%s", "時間"),
              MeasureTextWithFont("時間", CreateFontHandle(kGothic, 16, -1, FONT_TYPE_ANTIALIAS)));
}

// Text lands inside its measured box at (x, y), in exactly its colour where
// a pixel is fully covered, whatever the tint; nothing outside the box moves.
TEST(TextDraw, InkStaysInTheMeasuredCellInTheExactColour) {
    struct Case {
        const char* face;
        int size, type;
    };
    const Case cases[] = {
        {kGothic, 20, FONT_TYPE_ANTIALIAS},
        {kGothic, 16, FONT_TYPE_NORMAL},
        {kPop, 40, FONT_TYPE_ANTIALIAS},
        {kHeavy, 20, FONT_TYPE_ANTIALIAS},
    };
    // The two colours differ in all three channels, so a wrong or swapped channel shows. Red goes
    // from 0x10 to 0x20, green from 0x20 to 0xC0 and blue from 0x30 to 0x40.
    const Color background = 0x102030, colour = 0x20C040;
    for (const Case& c : cases) {
        HeadlessGame game;
        ASSERT_TRUE(game.Started());
        const int font = CreateFontHandle(c.face, c.size, 3, c.type);
        ASSERT_GT(font, 0);
        // The solid square guarantees fully covered pixels for the exact-colour count, and g, j
        // and y have descenders that would show text reaching below the cell.
        const char* text = "漢字■テストgjy";
        const int x = 101, y = 57, width = MeasureTextWithFont(text, font);
        Fill(background);
        // If the tint did reach text, this one would turn it black and no pixel would have the
        // exact colour. It is put back straight after the draw.
        SetDrawTint(0, 0, 0);  // tints pictures only
        DrawTextWithFont(x, y, text, colour, font);
        SetDrawTint(255, 255, 255);

        const std::vector<uint32_t> screen = Screen();
        const Ink ink = InkOn(screen, background);
        const Box cell{x, y, x + width, y + c.size};
        EXPECT_GT(ink.count, 40) << c.face;
        // Both corners of the ink lying in the cell means all of it does. The second corner is
        // taken one pixel back because the bounds are half-open.
        EXPECT_TRUE(cell.Contains(ink.bounds.x1, ink.bounds.y1) && cell.Contains(ink.bounds.x2 - 1, ink.bounds.y2 - 1))
            << c.face << " ink " << ink.bounds.x1 << "," << ink.bounds.y1 << "-" << ink.bounds.x2 << ","
            << ink.bounds.y2;
        // The ink spans most of the measured width.
        EXPECT_GE(ink.bounds.x2 - ink.bounds.x1, width * 8 / 10) << c.face;
        int exact = 0, between = 0, offLine = 0;
        for (int py = cell.y1; py < cell.y2; ++py)
            for (int px = cell.x1; px < cell.x2; ++px) {
                const uint32_t p = At(screen, px, py);
                if (p == colour) ++exact;
                else if (p != background) ++between;
                // Every pixel blends the background towards the colour (the
                // renderer's blend may round one step past either end).
                for (int shift : {0, 8, 16}) {
                    const int v = (p >> shift) & 0xFF, b = (background >> shift) & 0xFF, t = (colour >> shift) & 0xFF;
                    // Counts channels, not pixels, so one pixel can add up to 3. For green, the
                    // accepted range is 0x1F to 0xC1, one step beyond 0x20 and 0xC0.
                    offLine += v < std::min(b, t) - 1 || v > std::max(b, t) + 1;
                }
            }
        EXPECT_EQ(offLine, 0) << c.face;
        EXPECT_GT(exact, 20) << c.face;
        if (c.type & FONT_TYPE_ANTIALIAS)
            EXPECT_GT(between, 0) << c.face << ": anti-aliased edges blend";
        else
            EXPECT_EQ(between, 0) << c.face << ": plain text has only two colours";
    }
}

TEST(TextDraw, OpacityScalesTheTextAndZeroDrawsNothing) {
    HeadlessGame game;
    ASSERT_TRUE(game.Started());
    const int font = CreateFontHandle(kGothic, 48, 6, FONT_TYPE_ANTIALIAS);
    ASSERT_GT(font, 0);
    struct Case {
        int opacity;
        int expectedGreen;  // of the most covered pixel, over black
    };
    // Full green over black comes out as 255 * opacity / 255, so the expected value equals the
    // opacity itself, within 2 for rounding.
    for (Case c : {Case{0, 0}, Case{128, 128}, Case{255, 255}}) {
        Fill(0);
        // Has to follow Fill, which sets the mode to opaque. It goes back to opaque after the draw
        // so that the opacity doesn't carry over.
        SetBlendMode(BLEND_ALPHA, c.opacity);
        DrawTextWithFont(20, 20, "■", 0x00FF00, font);
        SetBlendMode(BLEND_OPAQUE, 255);
        const std::vector<uint32_t> screen = Screen();
        int brightest = 0;
        // Takes the brightest pixel because edge pixels are only partly covered; the inside of the
        // large square is covered completely and shows the opacity alone.
        for (uint32_t p : screen) brightest = std::max(brightest, int((p >> 8) & 0xFF));
        EXPECT_NEAR(brightest, c.expectedGreen, 2) << c.opacity;
        if (c.opacity == 0) {
            EXPECT_EQ(InkOn(screen, 0).count, 0);
        }
    }
}

TEST(TextDraw, EdgedFontsDrawAOnePixelEdgeInTheEdgeColour) {
    HeadlessGame game;
    ASSERT_TRUE(game.Started());
    // Mid-grey is neither the text colour nor any of the edge colours. White text blended into it
    // stays between 0x80 and 0xFF per channel, so a black pixel can come only from an edge.
    const Color background = 0x808080;
    struct Case {
        int type;
        Color edge;
        bool expectEdge;
    };
    for (Case c : {Case{FONT_TYPE_ANTIALIAS, 0, false}, Case{FONT_TYPE_ANTIALIAS_EDGE, 0x000000, true},
                   Case{FONT_TYPE_ANTIALIAS_EDGE, 0xFF0000, true}, Case{FONT_TYPE_EDGE, 0x000000, true}}) {
        const int font = CreateFontHandle(kPop, 24, 3, c.type);
        ASSERT_GT(font, 0);
        const char* text = "時間ですよ";
        const int x = 200, y = 100, width = MeasureTextWithFont(text, font);
        Fill(background);
        // The edge colour is passed for the plain font as well, which must ignore it: in that case
        // the count of black pixels has to be zero.
        DrawTextWithFont(x, y, text, 0xFFFFFF, font, c.edge);
        const std::vector<uint32_t> screen = Screen();
        int white = 0, edge = 0;
        for (uint32_t p : screen) {
            white += Rgb(p) == 0xFFFFFF;
            edge += Rgb(p) == c.edge;
        }
        EXPECT_GT(white, 30) << c.type;
        if (c.expectEdge)
            EXPECT_GT(edge, 30) << c.type << " edge " << std::hex << c.edge;
        else
            EXPECT_EQ(edge, 0) << c.type;
        // The edge reaches at most one pixel beyond the cell.
        const Ink ink = InkOn(screen, background);
        // One pixel wider than the measured cell on each side, so the edge isn't part of the width
        // that MeasureTextWithFont returns.
        const Box grown{x - 1, y - 1, x + width + 1, y + 24 + 1};
        EXPECT_TRUE(grown.Contains(ink.bounds.x1, ink.bounds.y1) &&
                    grown.Contains(ink.bounds.x2 - 1, ink.bounds.y2 - 1))
            << c.type;
        ReleaseHandle(font);
    }
}

// Thickness -1 is 6, and 6 and up is visibly bolder than a thin weight.
TEST(TextDraw, ThicknessSixIsBoldAndMinusOneMeansSix) {
    HeadlessGame game;
    ASSERT_TRUE(game.Started());
    auto inkOf = [](int thickness) {
        const int font = CreateFontHandle(kGothic, 32, thickness, FONT_TYPE_ANTIALIAS);
        Fill(0);
        DrawTextWithFont(10, 10, "時間が迫ってきた", 0xFFFFFF, font);
        // Returns the summed brightness, not the pixel count, because a bolder stroke also darkens
        // or fills pixels that a thin one covers only in part.
        return InkOn(Screen(), 0).sum;
    };
    const long long thin = inkOf(3), bold = inkOf(6), unset = inkOf(-1);
    EXPECT_EQ(unset, bold);
    // Bold must be over 12.5% heavier: for a thin sum of 800, more than 900. A mere difference in
    // rounding can't satisfy that.
    EXPECT_GT(bold, thin + thin / 8);
}

TEST(TextDraw, DefaultFontAndFormattedDrawsMatchThePlainDraw) {
    HeadlessGame game;
    ASSERT_TRUE(game.Started());
    // Sets the cell height that the bounds below depend on: text drawn at y = 450 must end by 470.
    SetDefaultFontSize(20);
    Fill(0);
    DrawTextDefaultFont(540, 450, "59.94 fps", 0xFFFFFF);
    const std::vector<uint32_t> plain = Screen();
    Fill(0);
    DrawFormattedTextDefaultFont(540, 450, 0xFFFFFF, "%.2f fps", 59.94);
    // Compares the whole buffer, so position, colour and edges must all match. This works only
    // because both draws start from the same black fill.
    EXPECT_EQ(Screen(), plain);
    const Ink ink = InkOn(plain, 0);
    EXPECT_GT(ink.count, 20);
    EXPECT_GE(ink.bounds.x1, 540);
    EXPECT_GE(ink.bounds.y1, 450);
    EXPECT_LE(ink.bounds.y2, 470);

    const int font = CreateFontHandle(kPop, 20, 3, FONT_TYPE_ANTIALIAS_EDGE);
    Fill(0);
    DrawTextWithFont(30, 40, "HP 120/300", 0xFFFF00, font);
    const std::vector<uint32_t> plainFont = Screen();
    Fill(0);
    DrawFormattedTextWithFont(30, 40, 0xFFFF00, font, "HP %d/%d", 120, 300);
    EXPECT_EQ(Screen(), plainFont);
}

// The cache holds at most its capacity whatever is drawn, reuses an entry
// for a repeated label, keys on colour, and lets go of a released font.
TEST(TextCache, StaysBoundedAndFollowsReleases) {
    HeadlessGame game;
    ASSERT_TRUE(game.Started());
    const int font = CreateFontHandle(kGothic, 14, 3, FONT_TYPE_ANTIALIAS_EDGE);
    ASSERT_GT(font, 0);
    // Draws 30 * 50 = 1500 different numbers, 0 to 1499, so no label can reuse the entry of
    // another; frame 2 with label 7 draws "107". The remainders keep the positions within 600 by
    // 460.
    for (int frame = 0; frame < 30; ++frame)
        for (int label = 0; label < 50; ++label)
            DrawFormattedTextWithFont(label * 12 % 600, label * 9 % 460, 0xFFFFFF, font, "%d", frame * 50 + label);
    EXPECT_LE(plat::TextCacheEntries(), plat::TextCacheCapacity());
    // The upper bound alone would also hold for a cache that stored nothing, so it must still be
    // more than half full after the run.
    EXPECT_GT(plat::TextCacheEntries(), plat::TextCacheCapacity() / 2);

    ReleaseHandle(font);
    EXPECT_EQ(plat::TextCacheEntries(), 0u);

    const int other = CreateFontHandle(kGothic, 14, 3, FONT_TYPE_ANTIALIAS);
    // A hundred identical draws must leave a single entry. The count starts from zero because the
    // only font drawn with so far has just been released.
    for (int i = 0; i < 100; ++i) DrawTextWithFont(0, 0, "同じ", 0xFFFFFF, other);
    EXPECT_EQ(plat::TextCacheEntries(), 1u);

    // Same text in two colours: both colours reach the screen.
    Fill(0);
    // If entries were found by text and font alone, the second square would come out red and the
    // blue count would stay at zero.
    DrawTextWithFont(10, 10, "■", 0xFF0000, other);
    DrawTextWithFont(60, 10, "■", 0x0000FF, other);
    int red = 0, blue = 0;
    for (uint32_t p : Screen()) {
        red += Rgb(p) == 0xFF0000;
        blue += Rgb(p) == 0x0000FF;
    }
    EXPECT_GT(red, 10);
    EXPECT_GT(blue, 10);
    // One entry for the repeated label and one for each colour of the square.
    EXPECT_EQ(plat::TextCacheEntries(), 3u);
    ReleaseAllFonts();
    EXPECT_EQ(plat::TextCacheEntries(), 0u);
}

TEST(TextMeasure, WidthsAreForgottenWithTheirFont) {
    // Widths are remembered per open font; a font opened where a released
    // one was must not read the old font's widths.
    HeadlessGame game;
    ASSERT_TRUE(game.Started());
    const int small = MeasureTextWithFont("テキスト", CreateFontHandle(kGothic, 20, -1, FONT_TYPE_ANTIALIAS));
    ASSERT_GT(small, 0);
    // Swaps sizes 40 and 20 over several rounds so that a new font has many chances to take the
    // place of a released one of the other size.
    for (int round = 0; round < 8; ++round) {
        ReleaseAllFonts();
        const int large = MeasureTextWithFont("テキスト", CreateFontHandle(kGothic, 40, -1, FONT_TYPE_ANTIALIAS));
        // A width left over from the size 20 font would be about half of what is required here, so
        // the lower bound is enough to detect it.
        EXPECT_GE(large, small * 2 - 2) << "round " << round;
        ReleaseAllFonts();
        // Checks the opposite direction: the small font must give its first width exactly, with
        // nothing kept from the size 40 font.
        EXPECT_EQ(MeasureTextWithFont("テキスト", CreateFontHandle(kGothic, 20, -1, FONT_TYPE_ANTIALIAS)), small);
    }
}
