// Fonts and text over SDL2_ttf.
//
// A font's size is its character cell height: the font is opened at the
// largest em whose SDL_ttf line height still fits in `size` pixels, so lines
// laid out `size` apart never overlap.  The em is set in 1/72 px steps (one
// point at a chosen DPI) because whole-pixel ems cannot hit every cell height
// of the taller-lined faces.
//
// Rendered strings are kept as textures in an LRU cache keyed by font,
// text and colours: the battle screen redraws about 50 labels every frame.
#include <SDL_ttf.h>

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/font_faces.h"
#include "platform/internal.h"
#include "platform/platform.h"

namespace plat {
namespace {

constexpr int kDefaultFontSize = 16;
constexpr int kMaxFontSize = SCREEN_HEIGHT;
constexpr int kEdgeWidth = 1;
constexpr int kThicknessDefault = 6;
constexpr int kThicknessBold = 6;
constexpr size_t kCacheEntries = 256;
constexpr size_t kCachePixels = size_t{4} << 20;  // 16 MiB of ARGB

struct Font {
    TTF_Font* glyphs = nullptr;
    TTF_Font* edge = nullptr;  // the same font with an outline, for edged types
    bool antialias = true;
    uint64_t serial = 0;       // never reused, so remembered widths never outlive the font
};

struct CacheKey {
    int font;  // a font handle, or -size for the default font of that size
    Color color;
    Color edge;
    std::string text;
    bool operator==(const CacheKey&) const = default;
};

struct CacheKeyHash {
    size_t operator()(const CacheKey& k) const {
        size_t h = std::hash<std::string>()(k.text);
        for (uint64_t part : {uint64_t(uint32_t(k.font)), uint64_t(k.color), uint64_t(k.edge)})
            h = (h ^ std::hash<uint64_t>()(part)) * 0x100000001B3ull;
        return h;
    }
};

struct CacheEntry {
    CacheKey key;
    SDL_Texture* texture;
    int width, height, pad;
};

bool gReady = false;
std::unordered_map<int, Font> gFonts;
std::unordered_map<int, Font> gDefaultFonts;  // by size
int gDefaultSize = kDefaultFontSize;

std::list<CacheEntry> gLru;  // most recently drawn first
std::unordered_map<CacheKey, std::list<CacheEntry>::iterator, CacheKeyHash> gIndex;
size_t gCachedPixels = 0;

// Measured widths by font and string (bounded: emptied when full).  The screens centre their labels on
// every frame, and measuring runs the font's hinting again for every glyph
// that the font library's own small glyph cache has dropped (most of a
// Japanese line); a string's width never changes while its font is open.
struct WidthKey {
    uint64_t font;   // Font::serial
    std::string text;
    bool operator==(const WidthKey&) const = default;
};
struct WidthKeyHash {
    size_t operator()(const WidthKey& k) const {
        return std::hash<std::string>()(k.text) ^ (std::hash<uint64_t>()(k.font) * 0x100000001B3ull);
    }
};
constexpr size_t kWidthEntries = 4096;
std::unordered_map<WidthKey, int, WidthKeyHash> gWidths;
uint64_t gFontSerial = 0;

void CloseFont(Font& font) {
    if (font.edge) TTF_CloseFont(font.edge);
    if (font.glyphs) TTF_CloseFont(font.glyphs);
    font = Font{};
}

std::list<CacheEntry>::iterator Evict(std::list<CacheEntry>::iterator it) {
    SDL_DestroyTexture(it->texture);
    gCachedPixels -= size_t(it->width) * size_t(it->height);
    gIndex.erase(it->key);
    return gLru.erase(it);
}

// Drops the cached strings of one font (or, with `all`, of every font).
void ForgetCached(int font, bool all = false) {
    for (auto it = gLru.begin(); it != gLru.end();) it = (all || it->key.font == font) ? Evict(it) : std::next(it);
}

// The DPI (at one point) that makes the line height of `font` the largest
// that fits in `size` pixels.  Line height never shrinks as the em grows.
unsigned FitCellHeight(TTF_Font* font, int size) {
    unsigned lo = 1, hi = 72u * unsigned(size) * 4u;
    auto heightAt = [&](unsigned dpi) {
        TTF_SetFontSizeDPI(font, 1, dpi, dpi);
        return TTF_FontHeight(font);
    };
    if (heightAt(hi) <= size) return hi;
    while (hi - lo > 1) {  // invariant: height(lo) <= size < height(hi), or lo == 1
        const unsigned mid = lo + (hi - lo) / 2;
        (heightAt(mid) <= size ? lo : hi) = mid;
    }
    return lo;
}

bool OpenFont(const FontFace& face, int size, int thickness, int type, Font& out) {
    if (size < 1 || size > kMaxFontSize) return false;
    if (thickness < 0) thickness = kThicknessDefault;
    const bool thick = thickness >= kThicknessBold;
    const char* file = thick && face.boldFile ? face.boldFile : face.file;
    const bool embolden = face.alwaysBold || (thick && !face.boldFile && !face.heavy);
    const int style = embolden ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL;
    const std::string path = FontFilePath(file);

    const unsigned startDpi = 72u * unsigned(size);
    Font font;
    font.serial = ++gFontSerial;
    font.antialias = (type & FONT_TYPE_ANTIALIAS) != 0;
    font.glyphs = TTF_OpenFontDPI(path.c_str(), 1, startDpi, startDpi);
    if (!font.glyphs) return false;
    TTF_SetFontStyle(font.glyphs, style);
    const unsigned dpi = FitCellHeight(font.glyphs, size);
    TTF_SetFontSizeDPI(font.glyphs, 1, dpi, dpi);
    if (type & FONT_TYPE_EDGE) {
        font.edge = TTF_OpenFontDPI(path.c_str(), 1, dpi, dpi);
        if (!font.edge) {
            CloseFont(font);
            return false;
        }
        TTF_SetFontStyle(font.edge, style);
        TTF_SetFontOutline(font.edge, kEdgeWidth);
    }
    out = font;
    return true;
}

Font* FindFont(int handle) {
    if (!gReady || KindOf(handle) != HandleKind::Font) return nullptr;
    auto it = gFonts.find(handle);
    return it == gFonts.end() ? nullptr : &it->second;
}

// The default font of the current size, opened on first use.  nullptr when
// the face file cannot be opened.
Font* DefaultFont() {
    if (!gReady) return nullptr;
    auto it = gDefaultFonts.find(gDefaultSize);
    if (it != gDefaultFonts.end()) return &it->second;
    Font font;
    if (!OpenFont(FaceNamed(""), gDefaultSize, kThicknessDefault, FONT_TYPE_ANTIALIAS, font)) return nullptr;
    return &gDefaultFonts.emplace(gDefaultSize, font).first->second;
}

int Width(const Font* font, const char* text) {
    if (!font || !text || !*text) return 0;
    WidthKey key{font->serial, text};
    if (auto it = gWidths.find(key); it != gWidths.end()) return it->second;
    int w = 0, h = 0;
    const int width = TTF_SizeUTF8(font->glyphs, text, &w, &h) == 0 ? w : 0;
    if (gWidths.size() >= kWidthEntries) gWidths.clear();
    gWidths.emplace(std::move(key), width);
    return width;
}

SDL_Color ToSdl(Color c) {
    return SDL_Color{Uint8(c >> 16), Uint8(c >> 8), Uint8(c), 255};
}

// One pass of the string as a straight-alpha ARGB surface.  The non
// anti-aliased render is palettised with a key; converting it turns the key
// into alpha 0.
SDL_Surface* RenderPass(TTF_Font* ttf, bool antialias, const char* text, Color color) {
    SDL_Surface* s = antialias ? TTF_RenderUTF8_Blended(ttf, text, ToSdl(color))
                               : TTF_RenderUTF8_Solid(ttf, text, ToSdl(color));
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return argb;
}

// The cached texture for a string, rendering it on a miss.
const CacheEntry* Rendered(int fontId, const Font& font, const char* text, Color color, Color edge) {
    CacheKey key{fontId, color & 0xFFFFFF, font.edge ? edge & 0xFFFFFF : 0, text};
    if (auto it = gIndex.find(key); it != gIndex.end()) {
        gLru.splice(gLru.begin(), gLru, it->second);
        return &*it->second;
    }
    SDL_Surface* surface = nullptr;
    int pad = 0;
    if (font.edge) {
        // The edge pass is the glyph pass grown by the edge on every side;
        // the glyphs go on top of it, so they sit where an unedged draw would.
        surface = RenderPass(font.edge, font.antialias, text, key.edge);
        SDL_Surface* glyphs = RenderPass(font.glyphs, font.antialias, text, key.color);
        if (surface && glyphs) {
            SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
            SDL_Rect at{kEdgeWidth, kEdgeWidth, glyphs->w, glyphs->h};
            SDL_BlitSurface(glyphs, nullptr, surface, &at);
        }
        if (glyphs) SDL_FreeSurface(glyphs);
        pad = kEdgeWidth;
    } else {
        surface = RenderPass(font.glyphs, font.antialias, text, key.color);
    }
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(Renderer(), surface);
    const int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);

    gLru.push_front(CacheEntry{key, texture, w, h, pad});
    gIndex.emplace(std::move(key), gLru.begin());
    gCachedPixels += size_t(w) * size_t(h);
    // Never evict the entry just made: a single huge string may exceed the
    // pixel budget on its own.
    while (gLru.size() > 1 && (gLru.size() > kCacheEntries || gCachedPixels > kCachePixels))
        Evict(std::prev(gLru.end()));
    return &gLru.front();
}

void Draw(int fontId, const Font* font, int x, int y, const char* text, Color color, Color edge) {
    if (!font || !text || !*text || !Alive() || !Renderer()) return;
    const Uint8 alpha = State().Alpha();
    if (alpha == 0) return;
    const CacheEntry* entry = Rendered(fontId, *font, text, color, edge);
    if (!entry) return;
    SDL_SetTextureAlphaMod(entry->texture, alpha);
    const SDL_Rect dst{x - entry->pad, y - entry->pad, entry->width, entry->height};
    SDL_RenderCopy(Renderer(), entry->texture, nullptr, &dst);
}

std::string VFormat(const char* format, va_list args) {
    if (!format) return {};
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string out(size_t(n), '\0');
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    return out;
}

void CloseAllFonts(std::unordered_map<int, Font>& fonts, bool forgetHandles) {
    for (auto& [id, font] : fonts) {
        CloseFont(font);
        if (forgetHandles) ForgetHandle(id);
    }
    fonts.clear();
}

}  // namespace

bool TextInit() {
    if (gReady) return true;
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "TTF_Init failed: %s\n", TTF_GetError());
        return false;
    }
    gDefaultSize = kDefaultFontSize;
    gReady = true;
    return true;
}

void TextShutdown() {
    if (!gReady) return;
    ForgetCached(0, true);
    CloseAllFonts(gFonts, true);
    CloseAllFonts(gDefaultFonts, false);
    TTF_Quit();
    gReady = false;
}

void ReleaseFont(int handle) {
    if (Font* font = FindFont(handle)) {
        ForgetCached(handle);
        CloseFont(*font);
        gFonts.erase(handle);
    }
    ForgetHandle(handle);
}

int FontCellHeight(int font) {
    const Font* f = FindFont(font);
    return f ? TTF_FontHeight(f->glyphs) : 0;
}

bool FontHasGlyph(int font, char32_t codepoint) {
    const Font* f = FindFont(font);
    return f && TTF_GlyphIsProvided32(f->glyphs, Uint32(codepoint)) != 0;
}

size_t TextCacheEntries() { return gLru.size(); }
size_t TextCacheCapacity() { return kCacheEntries; }

}  // namespace plat

int CreateFontHandle(const char* face, int size, int thickness, int type) {
    if (!plat::gReady) return -1;
    plat::Font font;
    if (!plat::OpenFont(plat::FaceNamed(face ? face : ""), size, thickness, type, font)) return -1;
    const int handle = plat::NewHandle(plat::HandleKind::Font);
    plat::gFonts.emplace(handle, font);
    return handle;
}

void ReleaseAllFonts() {
    if (!plat::gReady) return;
    for (auto it = plat::gLru.begin(); it != plat::gLru.end();)
        it = it->key.font > 0 ? plat::Evict(it) : std::next(it);
    plat::CloseAllFonts(plat::gFonts, true);
}

void SetDefaultFontSize(int size) {
    if (plat::gReady && size >= 1 && size <= plat::kMaxFontSize) plat::gDefaultSize = size;
}

int MeasureTextWithFont(const char* text, int font) { return plat::Width(plat::FindFont(font), text); }

int MeasureFormattedTextDefaultFont(const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = plat::VFormat(format, args);
    va_end(args);
    return plat::Width(plat::DefaultFont(), text.c_str());
}

int MeasureFormattedTextWithFont(int font, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = plat::VFormat(format, args);
    va_end(args);
    return plat::Width(plat::FindFont(font), text.c_str());
}

void DrawTextWithFont(int x, int y, const char* text, Color color, int font, Color edgeColor) {
    plat::Draw(font, plat::FindFont(font), x, y, text, color, edgeColor);
}

void DrawTextDefaultFont(int x, int y, const char* text, Color color) {
    plat::Draw(-plat::gDefaultSize, plat::DefaultFont(), x, y, text, color, 0);
}

void DrawFormattedTextDefaultFont(int x, int y, Color color, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = plat::VFormat(format, args);
    va_end(args);
    plat::Draw(-plat::gDefaultSize, plat::DefaultFont(), x, y, text.c_str(), color, 0);
}

void DrawFormattedTextWithFont(int x, int y, Color color, int font, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const std::string text = plat::VFormat(format, args);
    va_end(args);
    plat::Draw(font, plat::FindFont(font), x, y, text.c_str(), color, 0);
}
