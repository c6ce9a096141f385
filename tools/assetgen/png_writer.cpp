// A PNG writer for the generator's own pictures.  They are flat-coloured and
// opaque, so a palette (or plain RGB when a picture has more than 256
// colours) without row filters compresses them well and quickly; the
// general-purpose encoder spends most of a run choosing filters for stage
// pictures of several megapixels.
#include "tools/assetgen/png_writer.h"

#include <png.h>

#include <cstring>
#include <unordered_map>

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// The libpng part, apart so that nothing of the caller lives across its setjmp.
bool WriteRows(const RgbaImage& image, bool usePalette, const std::vector<png_color>& palette,
               std::unordered_map<uint32_t, uint8_t>& index, std::vector<uint8_t>& out) {
    const int w = image.width, h = image.height;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, w, h, 8, usePalette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (usePalette) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    png_write_info(png, info);

    std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = image.At(0, y);
        if (usePalette) {
            uint32_t lastColour = 0xFFFFFFFF;
            uint8_t lastIndex = 0;
            for (int x = 0; x < w; ++x, src += 4) {
                uint32_t rgb = static_cast<uint32_t>(src[0] | (src[1] << 8) | (src[2] << 16));
                if (rgb != lastColour) {
                    lastColour = rgb;
                    lastIndex = index[rgb];
                }
                row[x] = lastIndex;
            }
        } else {
            for (int x = 0; x < w; ++x, src += 4) std::memcpy(&row[static_cast<size_t>(x) * 3], src, 3);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool EncodeFlatPng(const RgbaImage& image, std::vector<uint8_t>& out) {
    out.clear();
    const int w = image.width, h = image.height;
    if (w <= 0 || h <= 0) return false;

    // Colours in order of first appearance, so the palette is the same every run.
    std::unordered_map<uint32_t, uint8_t> index;
    std::vector<png_color> palette;
    bool usePalette = true;
    uint32_t last = 0xFFFFFFFF;
    for (size_t i = 0; i < image.pixels.size() && usePalette; i += 4) {
        uint32_t rgb = image.pixels[i] | (image.pixels[i + 1] << 8) | (image.pixels[i + 2] << 16);
        if (rgb == last) continue;  // runs of one colour are the common case
        last = rgb;
        if (index.count(rgb)) continue;
        if (palette.size() == 256) {
            usePalette = false;
            break;
        }
        index.emplace(rgb, static_cast<uint8_t>(palette.size()));
        palette.push_back({image.pixels[i], image.pixels[i + 1], image.pixels[i + 2]});
    }

    return WriteRows(image, usePalette, palette, index, out);
}
