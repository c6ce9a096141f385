/*
 * Turns picture bytes in memory into RgbaImage and back, through libpng, libjpeg and SDL, with the
 * BMP writer laid out by hand. DecodeImage picks one of three private decoders, and each yields
 * tightly packed rows of four bytes a pixel. Only ReadWholeFile and WriteWholeFile touch the disk,
 * so a load runs ReadWholeFile then DecodeImage, and a save runs an encoder then WriteWholeFile.
 * Failure is a false return; both JPEG functions reach theirs by a jump out of libjpeg.
 */
#include "platform/image_codec.h"

#include <SDL.h>
#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// ---- PNG -------------------------------------------------------------------

bool DecodePng(const std::vector<uint8_t>& bytes, RgbaImage& out) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return false;
    // Set between the two read calls: libpng then converts palette, grey or 16-bit files to 8-bit
    // RGBA itself.
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    // `out` is already resized before the pixels are decoded, so after a false return its contents
    // mean nothing.
    out.pixels.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

// ---- JPEG ------------------------------------------------------------------

struct JpegError {
    // Must stay the first member: OnJpegError casts libjpeg's pointer to it back to the whole
    // JpegError.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// Replaces libjpeg's default handler, which ends the process. libjpeg does not expect error_exit
// to return, hence the jump.
void OnJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

bool DecodeJpeg(const std::vector<uint8_t>& bytes, RgbaImage& out) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = OnJpegError;
    // Zero on the first pass; any later libjpeg error lands here again with 1. It must come before
    // the first call that can fail.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Has to follow jpeg_read_header, which sets its own default, and precede
    // jpeg_start_decompress, which fixes the conversion.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const int w = static_cast<int>(info.output_width), h = static_cast<int>(info.output_height);
    std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
    RgbaImage result;
    result.width = w;
    result.height = h;
    result.pixels.resize(static_cast<size_t>(w) * h * 4);
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        for (int x = 0; x < w; ++x) {
            uint8_t* p = result.At(x, y);
            std::memcpy(p, &row[static_cast<size_t>(x) * 3], 3);
            p[3] = 255;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // Handed over only at the end, so a failed decode leaves `out` as it was.
    out = std::move(result);
    return true;
}

// ---- BMP (SDL's own loader) ------------------------------------------------

bool DecodeBmp(const std::vector<uint8_t>& bytes, RgbaImage& out) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return false;
    // The 1 makes SDL close `rw`, on failure too.
    SDL_Surface* loaded = SDL_LoadBMP_RW(rw, 1);
    if (!loaded) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.pixels.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch, which may be wider than width * 4.
        const uint8_t* src = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch;
        std::memcpy(out.At(0, y), src, static_cast<size_t>(rgba->w) * 4);
        // The game's BMPs are opaque; their fourth byte, when present, is not alpha.
        for (int x = 0; x < rgba->w; ++x) out.At(x, y)[3] = 255;
    }
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace

// The file name plays no part. Each length test guards the bytes read after it, so empty or very
// short input falls through to false.
bool DecodeImage(const std::vector<uint8_t>& bytes, RgbaImage& out) {
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0)
        return DecodePng(bytes, out);
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return DecodeJpeg(bytes, out);
    if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return DecodeBmp(bytes, out);
    return false;
}

bool EncodePng(const RgbaImage& image, std::vector<uint8_t>& out) {
    png_image info;
    std::memset(&info, 0, sizeof info);
    info.version = PNG_IMAGE_VERSION;
    info.width = static_cast<png_uint_32>(image.width);
    info.height = static_cast<png_uint_32>(image.height);
    info.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // A dry run: this libpng macro writes nothing and puts the needed byte count in `size`.
    if (!png_image_write_get_memory_size(info, size, 0, image.pixels.data(), 0, nullptr)) return false;
    out.resize(size);
    if (!png_image_write_to_memory(&info, out.data(), &size, 0, image.pixels.data(), 0, nullptr))
        return false;
    out.resize(size);
    return true;
}

bool EncodeBmp(const RgbaImage& image, std::vector<uint8_t>& out) {
    const int w = image.width, h = image.height;
    // Rows are padded to a multiple of 4 bytes: w = 5 gives 15 + 3 = 18, masked to 16. With h = 2
    // that makes 32 data bytes and a file of 86.
    const int rowBytes = (w * 3 + 3) & ~3;
    const uint32_t dataSize = static_cast<uint32_t>(rowBytes) * h;
    const uint32_t fileSize = 54 + dataSize;
    out.assign(fileSize, 0);
    auto put16 = [&](size_t at, uint16_t v) { out[at] = v & 0xFF; out[at + 1] = v >> 8; };
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = (v >> (8 * i)) & 0xFF;
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, fileSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    put16(26, 1);
    put16(28, 24);
    put32(34, dataSize);
    for (int y = 0; y < h; ++y) {
        // A positive height means bottom-up rows, so the top row y = 0 goes last. Padding bytes
        // keep the zero from assign.
        uint8_t* row = &out[54 + static_cast<size_t>(h - 1 - y) * rowBytes];
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = image.At(x, y);
            // BMP stores blue first.
            row[x * 3 + 0] = p[2];
            row[x * 3 + 1] = p[1];
            row[x * 3 + 2] = p[0];
        }
    }
    return true;
}

bool EncodeJpeg(const RgbaImage& image, int quality, std::vector<uint8_t>& out) {
    jpeg_compress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = OnJpegError;
    // libjpeg allocates this with malloc and may replace it as it grows, so both exits release it
    // with free.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Needs in_color_space set already, and would overwrite a quality chosen earlier.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(image.width) * 3);
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < image.width; ++x) std::memcpy(&row[static_cast<size_t>(x) * 3], image.At(x, y), 3);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // `buffer` and `size` are final only once jpeg_finish_compress has flushed.
    out.assign(buffer, buffer + size);
    std::free(buffer);
    return true;
}

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.insert(out.end(), chunk, chunk + n);
    // fread returns 0 at the end and on an error alike; ferror tells them apart. An empty file
    // succeeds with `out` empty, while a failed read leaves the part already read.
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose writes out what is still buffered, so a full disk may show only here. It stands first
    // so that the file is closed even after a short write.
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}
