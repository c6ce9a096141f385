/*
 * Renders one string on a headless screen and turns the pixels read back into a cropped mask of
 * edge and fill. The platform is open only between the set-up and the read-back; the scan works on
 * the copied pixels. A failure on the way leaves the mask empty, which callers test for.
 */
#include "tools/assetgen/lettering.h"

#include "platform/platform.h"
#include "platform/seams.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The screen is filled with a colour no ink takes before the words are
// drawn over it in white with a black edge.
constexpr int kGroundR = 255, kGroundG = 0, kGroundB = 255;
constexpr int kMargin = 16;

}  // namespace

Lettering RenderLettering(const char* utf8, const char* face, int size, int thickness) {
    Lettering out;
    // The generator never shows a window or plays a sound.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // Both variables must be set before InitPlatform, since SDL picks its drivers when it starts.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SetWindowedMode(1);
    if (InitPlatform() != 0) return out;
    SetDrawTarget(DRAW_TARGET_BACK_BUFFER);
    const int font = CreateFontHandle(face, size, thickness, FONT_TYPE_EDGE);
    std::vector<uint32_t> screen;
    if (font >= 0) {
        DrawRectShape(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, MakeColor(kGroundR, kGroundG, kGroundB), 1);
        DrawTextWithFont(kMargin, kMargin, utf8, MakeColor(255, 255, 255), font, MakeColor(0, 0, 0));
        if (!ReadBackBuffer(screen)) screen.clear();
    }
    // Reached without a font too, so a platform that opened is shut on either path.
    ShutdownPlatform();
    if (screen.empty()) return out;

    const auto inkAt = [&](int x, int y) {
        // The mask drops the top byte, leaving only the colour to compare.
        const uint32_t p = screen[static_cast<size_t>(y) * SCREEN_WIDTH + x] & 0xFFFFFF;
        if (p == ((kGroundR << 16) | (kGroundG << 8) | kGroundB)) return Lettering::NONE;
        return p == 0xFFFFFF ? Lettering::FILL : Lettering::EDGE;
    };
    // The box starts inside out, so x1 is still -1 if no ink is found.
    int x0 = SCREEN_WIDTH, y0 = SCREEN_HEIGHT, x1 = -1, y1 = -1;
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            if (inkAt(x, y) != Lettering::NONE) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return out;
    // Both bounds are inclusive: x0 = 16 and x1 = 115 give a width of 100.
    out.width = x1 - x0 + 1;
    out.height = y1 - y0 + 1;
    out.ink.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.ink[static_cast<size_t>(y) * out.width + x] = inkAt(x0 + x, y0 + y);
    return out;
}
