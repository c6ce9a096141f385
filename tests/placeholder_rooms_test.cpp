// The generated pictures that the screens draw at fixed places, held to the
// room those screens leave them: a picture stays clear of what is drawn
// beside it, a picture that text is written over holds the text on its
// plain ground (no printed label under it), a picture behind play keeps at
// most one small label in a corner, and the title shows the game's name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "battle/battle_types.h"
#include "battle/enemy_list.h"
#include "field/field_view.h"
#include "harness/battle_fixture.h"
#include "harness/generated_pictures.h"
#include "harness/harness.h"
#include "menus/badge_exchange.h"
#include "menus/card_shop.h"
#include "platform/image_codec.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/title.h"

namespace {

struct Rect {
    double x0, y0, x1, y1;   // half-open, screen pixels
};

// Where a picture lands: its top-left at (x, y), or centred on (x, y), at
// a scale.
struct Placement {
    enum Anchor { TOP_LEFT, CENTRE } anchor;
    double x, y, scale = 1;
    Rect On(const RgbaImage& image) const {
        const double w = image.width * scale, h = image.height * scale;
        const double left = anchor == TOP_LEFT ? x : x - w / 2, top = anchor == TOP_LEFT ? y : y - h / 2;
        return {left, top, left + w, top + h};
    }
};

}  // namespace

TEST(PlaceholderRooms, EveryPictureDrawnAtAFixedPlaceStaysInItsRoom) {
    using P = Placement;
    const struct Row {
        const char* file;
        Placement at;
        Rect room;
        const char* why;
    } rows[] = {
        {"ShopWindowL.png", {P::TOP_LEFT, 140, 10}, {140, 10, 505, 480},
         "the badge exchange's list at (140, 10) is drawn after its coin box from (505, 340) to (625, 390)"},
        {"ShopWindow.png", {P::TOP_LEFT, 140, 40}, {140, 40, 640, 350},
         "the shop's list at (140, 40) is drawn after the money box from (400, 350) to (610, 380)"},
        {"MOMOD.bmp", {P::TOP_LEFT, 583, 0}, {583, 0, 640, 480},
         "a hit on an enemy near the right edge draws its number bubble from x 583"},
        {"WS0001.png", {P::CENTRE, 190, 70, 0.4}, {140, 58, 640, 82},
         "the card shop's card pictures at 0.4, centred 10 px below rows 24 px apart"},
        {"WS0001.png", {P::CENTRE, 380, 160, 0.6}, {367.5, 137.5, 392.5, 182.5},
         "the deck tab's cards at 0.6 on a grid 25 px across and 45 px down"},
        {"WS0000.png", {P::TOP_LEFT, 20, 390}, {20, 390, 640, 480}, "the battle's card row from (20, 390)"},
        {"BadgeTab1.png", {P::TOP_LEFT, 20, 60}, {20, 60, 640, 130}, "above the second view tab at (20, 130)"},
        {"BadgeTab2.png", {P::TOP_LEFT, 20, 130}, {20, 130, 640, 230}, "above the free BP line at y 230"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.file) + ": " + r.why);
        const RgbaImage image = Picture(r.file);
        ASSERT_GT(image.width, 0);
        const Rect got = r.at.On(image);
        EXPECT_GE(got.x0, r.room.x0);
        EXPECT_GE(got.y0, r.room.y0);
        EXPECT_LE(got.x1, r.room.x1);
        EXPECT_LE(got.y1, r.room.y1);
    }
}

// ---- text over pictures --------------------------------------------------------

namespace {

constexpr uint32_t GROUND = 0xFF00FF;   // a colour no text is drawn in

// A text the screen writes at (x, y) in a font (a negative font: the
// default font of that size).
struct Writing {
    int x, y;
    std::string text;
    int font;
};

// The screen pixels the text inks, drawn alone over a plain screen.
std::vector<std::pair<int, int>> Inked(const Writing& w) {
    DrawRectShape(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, MakeColor(0xFF, 0, 0xFF), 1);
    if (w.font < 0) {
        SetDefaultFontSize(-w.font);
        DrawTextDefaultFont(w.x, w.y, w.text.c_str(), MakeColor(255, 255, 255));
    } else {
        DrawTextWithFont(w.x, w.y, w.text.c_str(), MakeColor(255, 255, 255), w.font);
    }
    std::vector<uint32_t> screen;
    std::vector<std::pair<int, int>> inked;
    if (!ReadBackBuffer(screen)) return inked;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            if ((screen[static_cast<size_t>(y) * SCREEN_WIDTH + x] & 0xFFFFFF) != GROUND) inked.emplace_back(x, y);
    return inked;
}

// A text centred on x, as the screens centre them.
Writing Centred(int cx, int y, const std::string& text, int font) {
    return {cx - MeasureTextWithFont(text.c_str(), font) / 2, y, text, font};
}

class PlaceholderRoomsText : public BattleTest {};

}  // namespace

TEST_F(PlaceholderRoomsText, TextOverAPictureFallsInsideItOnItsPlainGround) {
    const FieldView& v = gView;
    const int fileLabelFont = CreateFontHandle(FONT_POP, 20, 3, FONT_TYPE_ANTIALIAS_EDGE);
    ASSERT_GE(fileLabelFont, 0);

    struct Case {
        std::string what, file;
        Placement at;
        std::vector<Writing> texts;
    };
    std::vector<Case> cases;
    using P = Placement;

    // The target tab with every enemy's name.
    Case target{"target tab", "EnemyTab.png", {P::TOP_LEFT, 100, 98}, {}};
    EnemySlot row;
    for (int kind = 0; kind < ENEMY_KIND_COUNT; ++kind)
        if (ReadEnemyListRow(kind, row) && !row.name.empty()) target.texts.push_back({110, 100, row.name, v.commandFont});
    ASSERT_GE(target.texts.size(), 60u);
    cases.push_back(target);
    cases.push_back({"ally tab", "CommandTab2.png", {P::TOP_LEFT, 100, 98},
                     {{110, 100, "べるか", v.commandFont}, {110, 100, "だっか", v.commandFont}}});
    // The file select's tabs, centred 45 px right of the slot label's start.
    const int centres[4][2] = {{125, 40}, {425, 40}, {125, 240}, {425, 240}};
    for (int slot = 0; slot < 4; ++slot) {
        const std::string label = "ファイル" + std::to_string(slot + 1);
        cases.push_back({"file select tab " + std::to_string(slot + 1), "CommandTab" + std::to_string(slot + 1) + ".png",
                         {P::CENTRE, centres[slot][0] + 45.0, static_cast<double>(centres[slot][1])},
                         {{centres[slot][0], centres[slot][1] - 10, label, fileLabelFont}}});
    }
    // The badges tab's views.
    cases.push_back({"all-badges view tab", "BadgeTab1.png", {P::TOP_LEFT, 20, 60},
                     {Centred(95, 80, "すべて", v.menuFonts[0])}});
    cases.push_back({"equipped view tab", "BadgeTab2.png", {P::TOP_LEFT, 20, 130},
                     {Centred(95, 150, "そうびちゅう", v.menuFonts[0])}});
    // The badge exchange's fifteen rows: names from x 210, coin prices at 440.
    Case exchange{"badge exchange", "ShopWindowL.png", {P::TOP_LEFT, 140, 10}, {}};
    for (int slot = 0; const BadgeExchangeOffer* offer = BadgeExchangeSlot(slot); ++slot) {
        const int y = 20 + 24 * slot;
        exchange.texts.push_back({210, y, offer->name, v.talkFont});
        exchange.texts.push_back({440, y, std::to_string(offer->peachCoins), v.talkFont});
    }
    ASSERT_EQ(exchange.texts.size(), 30u);
    cases.push_back(exchange);
    // The card shop's ten rows with every priced card in one of them.
    Case cards{"card shop", "ShopWindow.png", {P::TOP_LEFT, 140, 40}, {}};
    for (int card = 1; card <= 21; ++card) {
        const int y = 60 + 24 * ((card - 1) % 10);
        cards.texts.push_back({210, y, gPlayerState.cardNames[card], v.talkFont});
        cards.texts.push_back({CardPriceLabelX(card), y, CardPriceLabel(card), v.talkFont});
    }
    cases.push_back(cards);
    // A two-figure damage number in its bubble, centred 27 px in, 10 px down.
    cases.push_back({"number bubble", "MOMOD.bmp", {P::TOP_LEFT, 583, 200},
                     {Centred(583 + 27, 210, "99", v.numberFont), Centred(583 + 27, 210, "47", v.numberFont)}});
    // The peach puzzle's menus and pause over its backdrop.
    Case puzzle{"puzzle backdrop", "PazuruBack.png", {P::TOP_LEFT, 0, 0}, {}};
    const char* modes[] = {"シンプルモード", "連結モード", "15パズルモード", "グラブモード (マウス使用)"};
    for (int i = 0; i < 4; ++i) puzzle.texts.push_back({270, 200 + 32 * i, modes[i], -16});
    puzzle.texts.push_back({270, 200, "Pause", -32});
    puzzle.texts.push_back({190, 200, "GameOver", -64});
    cases.push_back(puzzle);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RgbaImage image = Picture(c.file);
        ASSERT_GT(image.width, 0);
        const Rect r = c.at.On(image);
        const int left = static_cast<int>(r.x0), top = static_cast<int>(r.y0);
        for (const Writing& w : c.texts) {
            SCOPED_TRACE(w.text);
            const std::vector<std::pair<int, int>> inked = Inked(w);
            ASSERT_FALSE(inked.empty());
            int outside = 0;
            std::map<uint32_t, int> under;
            for (const auto& [x, y] : inked) {
                if (x < left || y < top || x >= left + image.width || y >= top + image.height) {
                    ++outside;
                    continue;
                }
                ++under[RgbAt(image, x - left, y - top)];
            }
            EXPECT_EQ(outside, 0) << "text pixels past the picture";
            EXPECT_EQ(under.size(), 1u) << "colours under the text (a label or a border)";
        }
    }
    SetDefaultFontSize(16);
    ReleaseHandle(fileLabelFont);
}

// ---- pictures behind play ---------------------------------------------------------

TEST(PlaceholderRooms, APictureBehindPlayKeepsAtMostOneSmallLabelInACorner) {
    HeadlessGame game(HeadlessGame::GeneratedGame());
    ASSERT_TRUE(game.Started());
    // A label's letters are white; one small label is a box of at most
    // 80 x 12 px against two edges of the picture.
    constexpr int MAX_W = 80, MAX_H = 12, EDGE = 2;
    const char* backdrops[] = {"Back01.png",   "Back02.png",      "Back03.png",       "Back04.png",
                               "Back05.png",   "Back06.png",      "Back07.png",       "Back07-After.png",
                               "Back08.png",   "Dojo-back.png",   "Back-sky.png",     "Title2-Logo.png",
                               "Boroya-House.png", "Drovo-House.png", "Zalka-House.png"};
    for (const char* file : backdrops) {
        SCOPED_TRACE(file);
        const RgbaImage image = Picture(file);
        ASSERT_GT(image.width, 0);
        int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (RgbAt(image, x, y) == 0xFFFFFF) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        if (x1 < 0) continue;   // no label at all
        EXPECT_LE(x1 - x0 + 1, MAX_W);
        EXPECT_LE(y1 - y0 + 1, MAX_H);
        EXPECT_TRUE(x0 <= EDGE + 1 || x1 >= image.width - 1 - (EDGE + 1)) << "against a side";
        EXPECT_TRUE(y0 <= EDGE + 1 || y1 >= image.height - 1 - (EDGE + 1)) << "against the top or the foot";
    }
}

// ---- the game's name on the title -------------------------------------------------

TEST(PlaceholderTitle, TheTitleShowsTheGamesNameWhereTheLogoCameToRest) {
    HeadlessGame game(HeadlessGame::GeneratedGame());
    ASSERT_TRUE(game.Started());
    // The name in the pop face of the title's labels at a 140 px cell,
    // edged: its letters are the white pixels it inks.
    const int font = CreateFontHandle(FONT_POP, 140, 3, FONT_TYPE_EDGE);
    ASSERT_GE(font, 0);
    DrawRectShape(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, MakeColor(0xFF, 0, 0xFF), 1);
    DrawTextWithFont(0, 0, "ソルベッタ", MakeColor(255, 255, 255), font, MakeColor(0, 0, 0));
    std::vector<uint32_t> screen;
    ASSERT_TRUE(ReadBackBuffer(screen));
    ReleaseHandle(font);
    struct Letters {
        int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
        std::vector<std::pair<int, int>> at;   // relative to (x0, y0)
    };
    const auto lettersOf = [](int width, int height, const auto& white) {
        Letters l;
        std::vector<std::pair<int, int>> all;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (white(x, y)) {
                    all.emplace_back(x, y);
                    l.x0 = std::min(l.x0, x);
                    l.y0 = std::min(l.y0, y);
                    l.x1 = std::max(l.x1, x);
                    l.y1 = std::max(l.y1, y);
                }
        for (const auto& [x, y] : all) l.at.emplace_back(x - l.x0, y - l.y0);
        return l;
    };
    const Letters name = lettersOf(SCREEN_WIDTH, SCREEN_HEIGHT, [&](int x, int y) {
        return (screen[static_cast<size_t>(y) * SCREEN_WIDTH + x] & 0xFFFFFF) == 0xFFFFFF;
    });
    ASSERT_GT(name.at.size(), 1000u);

    // The prompt's backdrop and the intro's logo, which rests at the top-left.
    std::vector<Letters> shown;
    for (const char* file : {"Title2.png", "Title2Logo.png"}) {
        SCOPED_TRACE(file);
        const RgbaImage image = Picture(file);
        ASSERT_GT(image.width, 0);
        shown.push_back(lettersOf(image.width, image.height, [&](int x, int y) { return RgbAt(image, x, y) == 0xFFFFFF; }));
        EXPECT_EQ(shown.back().at, name.at) << "the name's letters and nothing else in white";
    }
    EXPECT_EQ(shown[0].x0, shown[1].x0);
    EXPECT_EQ(shown[0].y0, shown[1].y0);
    // Centred across the screen, above the prompt centred at y 340.
    EXPECT_LE(std::abs((shown[0].x0 + shown[0].x1) - (SCREEN_WIDTH - 1)), 2);
    EXPECT_LT(shown[0].y1, 340 - 56 / 2);
}
