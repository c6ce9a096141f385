// PNG encoding tuned for the generator's flat, opaque pictures (alpha is
// dropped: the game's pictures are keyed by colour, not by alpha).
#pragma once

#include "platform/image_codec.h"

#include <cstdint>
#include <vector>

bool EncodeFlatPng(const RgbaImage& image, std::vector<uint8_t>& out);
