// Decoding and encoding of picture files into plain RGBA rows.  Used by the
// platform layer to load pictures and by the asset generator to write them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4 bytes, R G B A

    uint8_t* At(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* At(int x, int y) const {
        return &pixels[(static_cast<size_t>(y) * width + x) * 4];
    }
};

// PNG, JPEG or BMP, chosen by the file's first bytes.  False on a bad file.
bool DecodeImage(const std::vector<uint8_t>& bytes, RgbaImage& out);
bool EncodePng(const RgbaImage& image, std::vector<uint8_t>& out);
// 24-bit uncompressed BMP (alpha dropped).
bool EncodeBmp(const RgbaImage& image, std::vector<uint8_t>& out);
bool EncodeJpeg(const RgbaImage& image, int quality, std::vector<uint8_t>& out);

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out);
bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);
