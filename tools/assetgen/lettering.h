// Japanese lettering for the few placeholder pictures that show words the
// built-in ASCII label font cannot write (the game's name on the title).
// It is drawn with the game's own font faces through the platform's text
// drawing on a headless screen, once, before the painting jobs start, and
// kept as a mask of two inks without anti-aliasing, so a picture painted
// with it still holds exactly the colours it was painted with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Lettering {
    enum Ink : uint8_t { NONE = 0, EDGE = 1, FILL = 2 };
    int width = 0, height = 0;
    std::vector<uint8_t> ink;   // width x height, row by row

    bool Empty() const { return width == 0 || height == 0; }
    Ink At(int x, int y) const { return static_cast<Ink>(ink[static_cast<size_t>(y) * width + x]); }
};

// The game's name as the title shows it.
inline constexpr const char* kGameName = "ソルベッタ";
// Its face and cell height on the title pictures: the pop face of the
// title's own labels, large, with a one-pixel edge.
inline constexpr const char* kGameNameFace = "HGP創英角ﾎﾟｯﾌﾟ体";
inline constexpr int kGameNameSize = 140;
inline constexpr int kGameNameThickness = 3;

// Draws `utf8` in the face at the cell height, edged and not anti-aliased,
// and returns its mask cropped to the inked pixels; empty when the platform
// or the face cannot be opened.  Opens and shuts the platform itself: call
// it before anything else uses the platform, from one thread.
Lettering RenderLettering(const char* utf8, const char* face, int size, int thickness);
