// A tiny drawing toolkit for the placeholder pictures: filled and outlined
// shapes and a built-in 5 x 7 bitmap font for ASCII labels.  Every shape is
// drawn without anti-aliasing, so a picture holds exactly the colours it was
// painted with (the collision masks and the colour key depend on that).
#pragma once

#include "platform/image_codec.h"

#include <cstdint>
#include <string_view>

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

// The transparent colour of every picture the game loads with the default key.
inline constexpr Rgb kKeyColour{0, 123, 140};

Rgb Darker(Rgb c, int percent);   // percent of the colour kept
Rgb Lighter(Rgb c, int percent);  // percent of the way to white

class Canvas {
public:
    Canvas(int width, int height, Rgb fill);

    int Width() const { return image_.width; }
    int Height() const { return image_.height; }
    RgbaImage& Image() { return image_; }
    const RgbaImage& Image() const { return image_; }

    void Set(int x, int y, Rgb c);
    Rgb Get(int x, int y) const;
    // Half-open rectangle [x0, x1) x [y0, y1), clipped to the picture.
    void FillRect(int x0, int y0, int x1, int y1, Rgb c);
    void OutlineRect(int x0, int y0, int x1, int y1, Rgb c, int thickness = 1);
    void FillEllipse(double cx, double cy, double rx, double ry, Rgb c);
    void OutlineEllipse(double cx, double cy, double rx, double ry, Rgb c, double thickness);
    void FillTriangle(double x0, double y0, double x1, double y1, double x2, double y2, Rgb c);
    void Line(int x0, int y0, int x1, int y1, Rgb c, int thickness = 1);
    // Regular polygon with n corners, the first pointing up.
    void FillPolygon(double cx, double cy, double radius, int corners, Rgb c);

    // ASCII text in the built-in font, each font pixel drawn as scale x scale.
    void Text(int x, int y, std::string_view text, Rgb c, int scale = 1);
    // Text centred on (cx, cy) with a one-font-pixel outline of `shadow`.
    void LabelCentred(int cx, int cy, std::string_view text, Rgb c, Rgb shadow, int scale);
    // The same label, outline included, ending one pixel inside the
    // picture's lower right corner.
    void LabelInCorner(std::string_view text, Rgb c, Rgb shadow, int scale);
    static int TextWidth(std::string_view text, int scale) {
        return text.empty() ? 0 : static_cast<int>(text.size()) * 6 * scale - scale;
    }
    static int TextHeight(int scale) { return 7 * scale; }
    // The largest font scale (at least 1) at which `text` fits in the width.
    static int FitScale(std::string_view text, int width, int maxScale);

private:
    // Text with its top-left at (x, y) and a one-font-pixel outline.
    void Label(int x, int y, std::string_view text, Rgb c, Rgb shadow, int scale);

    RgbaImage image_;
};

// Every pixel that is not exactly `key` but would become the key's colour
// when the screen packs it into 16 bits (5-6-5) is moved off the key, so
// only the intended pixels turn transparent.
void KeepClearOfKey(RgbaImage& image, Rgb key);
bool PacksLikeKey(Rgb c, Rgb key);
