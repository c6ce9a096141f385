// Draw state and shapes.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/internal.h"
#include "platform/platform.h"

namespace plat {

// The one draw state, built on the first call and handed out by reference, so the setters below
// work at any time, even while Alive() is false, and what they store holds until the next set.
DrawState& State() {
    static DrawState state;
    return state;
}

}  // namespace plat

namespace {

// Sets the renderer's colour and blend mode for one shape.
bool BeginShape(Color color) {
    // A false return tells the caller to draw nothing; no renderer call has been made by then.
    if (!plat::Alive()) return false;
    const Uint8 alpha = plat::State().Alpha();
    SDL_Renderer* r = plat::Renderer();
    // At alpha 255 blending would give the source colour anyway, so it is switched off.
    SDL_SetRenderDrawBlendMode(r, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Colours are packed 0xRRGGBB: 0xFF8000 gives 255, 128, 0. The alpha comes from the blend
    // state, never from the colour.
    SDL_SetRenderDrawColor(r, (color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF, alpha);
    return true;
}

// SDL_RenderGeometry colours by vertex and ignores the draw colour, so the filled triangle needs
// the colour and alpha in this form too.
SDL_Color VertexColor(Color color) {
    return SDL_Color{static_cast<Uint8>((color >> 16) & 0xFF), static_cast<Uint8>((color >> 8) & 0xFF),
                     static_cast<Uint8>(color & 0xFF), plat::State().Alpha()};
}

// Draws each point once, so a translucent outline has no darker dots.
void DrawUniquePoints(std::vector<SDL_Point>& points) {
    // Sorting by row, then x, puts equal points side by side, the only place std::unique finds
    // them.
    std::sort(points.begin(), points.end(),
              [](const SDL_Point& a, const SDL_Point& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    points.erase(std::unique(points.begin(), points.end(),
                             [](const SDL_Point& a, const SDL_Point& b) { return a.x == b.x && a.y == b.y; }),
                 points.end());
    if (!points.empty()) SDL_RenderDrawPoints(plat::Renderer(), points.data(), static_cast<int>(points.size()));
}

// An ellipse as one horizontal span per row: half widths for dy = -ry..ry.
std::vector<int> EllipseHalfWidths(int rx, int ry) {
    // Row dy is stored at index dy + ry; ry must not be negative, which the public shapes check
    // first.
    std::vector<int> half(static_cast<size_t>(2 * ry + 1));
    for (int dy = -ry; dy <= ry; ++dy) {
        // A height of 0 would divide by zero; t = 0 gives its single row the full half width rx.
        const double t = ry == 0 ? 0.0 : static_cast<double>(dy) / ry;
        // Rounded to the nearest pixel: with rx = ry = 2 the rows are 0, 2, 2, 2, 0, since 2 *
        // sqrt(0.75) = 1.73 becomes 2.
        half[static_cast<size_t>(dy + ry)] = static_cast<int>(std::floor(rx * std::sqrt(std::max(0.0, 1.0 - t * t)) + 0.5));
    }
    return half;
}

// Draws in the colour and blend mode already on the renderer, so BeginShape must have succeeded
// first.
void DrawEllipseSpans(int x, int y, int rx, int ry, bool fill) {
    const std::vector<int> half = EllipseHalfWidths(rx, ry);
    SDL_Renderer* r = plat::Renderer();
    if (fill) {
        for (int dy = -ry; dy <= ry; ++dy) {
            const int h = half[static_cast<size_t>(dy + ry)];
            // Both ends are drawn, so a row is 2h + 1 pixels wide, and no row is drawn twice.
            SDL_RenderDrawLine(r, x - h, y + dy, x + h, y + dy);
        }
        return;
    }
    // The outline joins each row's ends to the next row's, so steep and flat
    // parts both stay closed.
    std::vector<SDL_Point> points;
    for (int dy = -ry; dy <= ry; ++dy) {
        const int h = half[static_cast<size_t>(dy + ry)];
        int inner = h;
        const bool rim = dy == -ry || dy == ry;
        // The first and last rows lack a neighbour on one side, so looking it up would index
        // outside `half`; they are drawn as whole spans instead.
        if (!rim) {
            const int neighbour = std::max(half[static_cast<size_t>(dy + ry - 1)], half[static_cast<size_t>(dy + ry + 1)]);
            inner = std::min(h, neighbour + 1);
        }
        const int from = rim ? -h : inner;
        for (int dx = from; dx <= h; ++dx) {
            // Mirroring repeats points at dx = 0 and all along the rim rows; DrawUniquePoints
            // drops the repeats.
            points.push_back({x + dx, y + dy});
            points.push_back({x - dx, y + dy});
        }
    }
    DrawUniquePoints(points);
}

}  // namespace

void SetTextureFilter(int mode) { plat::State().filter = mode == FILTER_BILINEAR ? FILTER_BILINEAR : FILTER_NEAREST; }

void SetBlendMode(int mode, int value) {
    plat::DrawState& s = plat::State();
    s.blendMode = mode == BLEND_ALPHA ? BLEND_ALPHA : BLEND_OPAQUE;
    // Opaque mode ignores `value` and stores 255; in alpha mode 300 becomes 255 and -5 becomes 0.
    s.blendValue = s.blendMode == BLEND_ALPHA ? std::clamp(value, 0, 255) : 255;
}

void SetDrawTint(int r, int g, int b) {
    plat::DrawState& s = plat::State();
    s.tintR = std::clamp(r, 0, 255);
    s.tintG = std::clamp(g, 0, 255);
    s.tintB = std::clamp(b, 0, 255);
}

void ClearDrawTarget() {
    if (!plat::Alive()) return;
    SDL_Renderer* r = plat::Renderer();
    // The black and the blend mode stay set on the renderer afterwards; each shape sets its own in
    // BeginShape.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
}

Color MakeColor(int r, int g, int b) {
    // Clamping comes before the shifts, so no channel spills into another: (300, -5, 16) gives
    // 0xFF0010.
    return (static_cast<Color>(std::clamp(r, 0, 255)) << 16) | (static_cast<Color>(std::clamp(g, 0, 255)) << 8) |
           static_cast<Color>(std::clamp(b, 0, 255));
}

uint16_t PackColor16(int r, int g, int b) {
    r = std::clamp(r, 0, 255);
    g = std::clamp(g, 0, 255);
    b = std::clamp(b, 0, 255);
    // Five bits of red, six of green, five of blue, the low bits dropped: (255, 128, 8) gives
    // 0xFC01.
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

void SetColorKey(int r, int g, int b) {
    plat::DrawState& s = plat::State();
    s.keyR = std::clamp(r, 0, 255);
    s.keyG = std::clamp(g, 0, 255);
    s.keyB = std::clamp(b, 0, 255);
}

void DrawRectShape(int x1, int y1, int x2, int y2, Color color, int fill) {
    // The corners may come in either order.
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    if (x1 == x2 || y1 == y2 || !BeginShape(color)) return;
    // The right and bottom edges are exclusive: (10, 10) to (20, 15) covers x 10 to 19 and y 10 to
    // 14.
    const SDL_Rect rect{x1, y1, x2 - x1, y2 - y1};
    if (fill) SDL_RenderFillRect(plat::Renderer(), &rect);
    else SDL_RenderDrawRect(plat::Renderer(), &rect);
}

void DrawCircleShape(int x, int y, int radius, Color color, int fill) {
    // Radius 0 is allowed and draws a single pixel.
    if (radius < 0 || !BeginShape(color)) return;
    DrawEllipseSpans(x, y, radius, radius, fill != 0);
}

void DrawEllipseShape(int x, int y, int rx, int ry, Color color, int fill) {
    if (rx < 0 || ry < 0 || !BeginShape(color)) return;
    DrawEllipseSpans(x, y, rx, ry, fill != 0);
}

void DrawTriangleShape(int x1, int y1, int x2, int y2, int x3, int y3, Color color, int fill) {
    if (!BeginShape(color)) return;
    if (!fill) {
        // The first corner is repeated to close the outline.
        const SDL_Point points[4] = {{x1, y1}, {x2, y2}, {x3, y3}, {x1, y1}};
        SDL_RenderDrawLines(plat::Renderer(), points, 4);
        return;
    }
    // Twice the signed area: (0,0), (4,0), (0,3) gives 12, while points on one line give 0. Only
    // the filled form stops here; the outline still draws such a triangle as a line.
    if ((x2 - x1) * (y3 - y1) - (x3 - x1) * (y2 - y1) == 0) return;  // no area
    const SDL_Color c = VertexColor(color);
    const SDL_Vertex v[3] = {
        {{static_cast<float>(x1), static_cast<float>(y1)}, c, {0, 0}},
        {{static_cast<float>(x2), static_cast<float>(y2)}, c, {0, 0}},
        {{static_cast<float>(x3), static_cast<float>(y3)}, c, {0, 0}},
    };
    SDL_RenderGeometry(plat::Renderer(), nullptr, v, 3, nullptr, 0);
}

void DrawLineShape(int x1, int y1, int x2, int y2, Color color) {
    if (!BeginShape(color)) return;
    // Unlike the rectangle's far corner, the end point is drawn too, so equal ends give one dot.
    SDL_RenderDrawLine(plat::Renderer(), x1, y1, x2, y2);
}
