// The generated set's pictures as the tests look at them: decoded from the
// shared generated game folder, and read a pixel at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "harness/harness.h"
#include "platform/image_codec.h"

// The picture `file` of the generated game's Graphic folder; empty when it
// cannot be read.
inline RgbaImage Picture(const std::string& file) {
    RgbaImage image;
    std::vector<uint8_t> bytes;
    if (ReadWholeFile(HeadlessGame::GeneratedGame() + "/Graphic/" + file, bytes)) DecodeImage(bytes, image);
    return image;
}

// The pixel at (x, y) as 0xRRGGBB.
inline uint32_t RgbAt(const RgbaImage& image, int x, int y) {
    const uint8_t* p = image.At(x, y);
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
}
