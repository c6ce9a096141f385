// The generated pictures held to what they stand for where a screen could
// show them as something else: a logo's lettering whole inside its strip,
// the card gauge as dark slots charging from the bottom, the keystone as a
// stone beside the player rather than a second player, and the shop's wall
// with a plain window above the keeper, where only the talk mark floats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "harness/generated_pictures.h"
#include "harness/harness.h"
#include "platform/image_codec.h"

namespace {

int Luma(uint32_t rgb) { return (299 * (rgb >> 16) + 587 * ((rgb >> 8) & 0xFF) + 114 * (rgb & 0xFF)) / 1000; }

constexpr uint32_t KEY = 0x007B8C;

}  // namespace

// The title cards uncover their logo from the left and show it whole: the
// lettering (white letters, dark outline) keeps off the strip's edges.
TEST(PlaceholderLooks, EveryTitleCardLogoHoldsItsWholeLettering) {
    constexpr uint32_t LETTER = 0xFFFFFF, OUTLINE = 0x181820;
    constexpr int MARGIN = 3;
    for (const char* file : {"Rogo-Prologue.png", "Rogo-Stage1.png", "Rogo-Stage2.png", "Rogo-Stage3.png",
                             "Rogo-Stage4.png"}) {
        SCOPED_TRACE(file);
        const RgbaImage image = Picture(file);
        ASSERT_GT(image.width, 2 * MARGIN);
        int letters = 0, atTheEdge = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const uint32_t c = RgbAt(image, x, y);
                if (c != LETTER && c != OUTLINE) continue;
                ++letters;
                if (x < MARGIN || y < MARGIN || x >= image.width - MARGIN || y >= image.height - MARGIN) ++atTheEdge;
            }
        EXPECT_GT(letters, 0);
        EXPECT_EQ(atTheEdge, 0) << "lettering cut by the picture's edge";
    }
}

// The card row shows a gauge picture in every slot no card fills yet (the
// victory screen fills all five with them): a dark card slot whose lower
// quarters light up in the cards' blue as the gauge climbs.
TEST(PlaceholderLooks, CardGaugePicturesAreDarkSlotsFilledFromTheBottomByQuarters) {
    constexpr int RIM = 3, DARK = 90, LIT = 140;
    for (int quarters = 0; quarters <= 3; ++quarters) {
        SCOPED_TRACE(quarters);
        const RgbaImage image = Picture("CardGauge" + std::to_string(quarters) + ".png");
        ASSERT_GT(image.width, 2 * RIM);
        const int inside = image.height - 2 * RIM, litRows = inside * quarters / 4;
        for (int y = RIM; y < image.height - RIM; ++y) {
            const bool lit = y >= image.height - RIM - litRows;
            for (int x = RIM + 4; x < image.width - RIM - 4; ++x) {
                const int luma = Luma(RgbAt(image, x, y));
                if (lit) {
                    ASSERT_GE(luma, LIT) << "lit row " << y;
                } else {
                    ASSERT_LE(luma, DARK) << "unlit row " << y << ": a slot, not a blank card";
                }
            }
        }
    }
}

// The keystone drawn beside the player as she fires in the air (and the
// battle's own copy): a stone, without the player's red or skin.
TEST(PlaceholderLooks, TheKeystoneIsAStoneAndNotASecondPlayer) {
    constexpr uint32_t PLAYER_RED = 0xD63A3A, SKIN = 0xFAD6B4;
    for (const char* file : {"velka-kaname.png", "velka-kaname.bmp"}) {
        SCOPED_TRACE(file);
        const RgbaImage image = Picture(file);
        ASSERT_GT(image.width, 0);
        int playerPixels = 0, stonePixels = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const uint32_t c = RgbAt(image, x, y);
                playerPixels += c == PLAYER_RED || c == SKIN;
                stonePixels += c != KEY;
            }
        EXPECT_EQ(playerPixels, 0);
        EXPECT_GT(stonePixels, image.width * image.height / 2);
    }
}

// The shop's front layer: the clouds show through one rectangular window
// (a cross of bars in it), which ends above the keeper's talk mark.  The
// keeper stands at (320, 373), her picture 150 px tall; the mark's 32 px
// stand centred 15 px above her head, from y 267.
TEST(PlaceholderLooks, TheShopsWindowIsAPlainWindowAboveTheKeepersTalkMark) {
    constexpr int TALK_MARK_TOP = 373 - 150 / 2 - 15 - 16;
    const RgbaImage image = Picture("Zalka-HouseFront.png");
    ASSERT_EQ(image.width, 640);
    int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (RgbAt(image, x, y) == KEY) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    ASSERT_GE(x1, 0) << "a window to see the clouds through";
    EXPECT_LT(y1, TALK_MARK_TOP);
    // Inside its box the window is the opening and its bars: two colours.
    std::vector<uint32_t> colours;
    int open = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const uint32_t c = RgbAt(image, x, y);
            open += c == KEY;
            if (std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
        }
    EXPECT_EQ(colours.size(), 2u) << "a rectangle, not a shaped bubble";
    EXPECT_GT(open, (x1 - x0 + 1) * (y1 - y0 + 1) * 9 / 10);
}
