// Pictures: loading with the colour key, drawing in every form the game
// uses, screen captures, sub-pictures, and CPU-side pixel images.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/image_codec.h"
#include "platform/internal.h"
#include "platform/platform.h"

namespace {

// One GPU picture, shared by a picture and its sub-pictures.
struct Texture {
    SDL_Texture* keyed = nullptr;   // transparency from the key and the file's alpha
    SDL_Texture* opaque = nullptr;  // the same colours with alpha 255, made when first needed
    std::vector<uint8_t> original;  // RGBA as loaded, kept until the opaque twin exists
    int width = 0, height = 0;
    bool isTarget = false;          // a blank picture that captures can write into
    bool fullyOpaque = false;       // no pixel is even partly clear

    ~Texture() {
        if (opaque && opaque != keyed) SDL_DestroyTexture(opaque);
        if (keyed) SDL_DestroyTexture(keyed);
    }
};

struct Image {
    std::shared_ptr<Texture> texture;
    SDL_Rect src{};  // the part of the texture this handle shows
};

std::unordered_map<int, Image> gImages;
std::unordered_map<int, RgbaImage> gPixelImages;

Image* FindImage(int handle) {
    auto it = gImages.find(handle);
    return it == gImages.end() ? nullptr : &it->second;
}

RgbaImage* FindPixelImage(int handle) {
    auto it = gPixelImages.find(handle);
    return it == gPixelImages.end() ? nullptr : &it->second;
}

bool AllOpaque(const RgbaImage& image) {
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        if (image.pixels[i] != 255) return false;
    return true;
}

// A fully opaque picture goes up in the back buffer's own layout (ARGB), so
// that SDL's software renderer draws it with a plain copy instead of
// converting every pixel: the far background is a whole screen of it every
// frame.  Any other picture keeps the RGBA layout, because the software
// renderer's same-layout blending rounds partly clear pixels differently
// (by up to 2 in a channel), and every drawn pixel must stay as it was.
// OpenGL draws both layouts alike.
SDL_Texture* MakeStaticTexture(const RgbaImage& image) {
    const bool opaque = AllOpaque(image);
    SDL_Texture* t = SDL_CreateTexture(plat::Renderer(), opaque ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_ABGR8888,
                                       SDL_TEXTUREACCESS_STATIC, image.width, image.height);
    if (!t) return nullptr;
    if (opaque) {
        std::vector<uint32_t> argb(image.pixels.size() / 4);
        for (size_t i = 0; i < argb.size(); ++i) {
            const uint8_t* p = &image.pixels[i * 4];
            argb[i] = 0xFF000000u | static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
        }
        SDL_UpdateTexture(t, nullptr, argb.data(), image.width * 4);
    } else {
        SDL_UpdateTexture(t, nullptr, image.pixels.data(), image.width * 4);
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}

// Transparent pixels take the colour of their opaque neighbours, so that
// bilinear drawing blends an edge with its own colour, not the key's.
void BleedIntoTransparent(RgbaImage& image) {
    const int w = image.width, h = image.height;
    std::vector<uint8_t> filled(image.pixels);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (image.At(x, y)[3] != 0) continue;
            int r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const uint8_t* p = image.At(nx, ny);
                    if (p[3] == 0) continue;
                    r += p[0];
                    g += p[1];
                    b += p[2];
                    ++n;
                }
            }
            uint8_t* out = &filled[(static_cast<size_t>(y) * w + x) * 4];
            if (n > 0) {
                out[0] = static_cast<uint8_t>(r / n);
                out[1] = static_cast<uint8_t>(g / n);
                out[2] = static_cast<uint8_t>(b / n);
            } else {
                out[0] = out[1] = out[2] = 0;
            }
        }
    }
    image.pixels.swap(filled);
}

int AddImage(std::shared_ptr<Texture> texture) {
    const int handle = plat::NewHandle(plat::HandleKind::Image);
    Image& img = gImages[handle];
    img.src = SDL_Rect{0, 0, texture->width, texture->height};
    img.texture = std::move(texture);
    return handle;
}

// A texture from RGBA pixels; `original` is what a draw without
// transparency shows (the key colour where the key made the picture clear).
int AddImageFromPixels(RgbaImage&& drawn, std::vector<uint8_t>&& original) {
    if (!plat::Alive() || drawn.width <= 0 || drawn.height <= 0) return -1;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(plat::Renderer(), &info) == 0 && info.max_texture_width > 0 &&
        (drawn.width > info.max_texture_width || drawn.height > info.max_texture_height))
        std::fprintf(stderr, "picture of %d x %d exceeds the renderer's texture limit %d x %d\n", drawn.width,
                     drawn.height, info.max_texture_width, info.max_texture_height);
    auto texture = std::make_shared<Texture>();
    texture->keyed = MakeStaticTexture(drawn);
    if (!texture->keyed) return -1;
    texture->width = drawn.width;
    texture->height = drawn.height;
    texture->fullyOpaque = AllOpaque(drawn);
    texture->original = std::move(original);
    return AddImage(std::move(texture));
}

SDL_Texture* OpaqueTexture(Texture& t) {
    if (t.opaque) return t.opaque;
    if (t.isTarget || t.original.empty()) {
        t.opaque = t.keyed;  // already opaque (captures) or nothing better to show
        return t.opaque;
    }
    RgbaImage solid;
    solid.width = t.width;
    solid.height = t.height;
    solid.pixels = std::move(t.original);
    for (size_t i = 3; i < solid.pixels.size(); i += 4) solid.pixels[i] = 255;
    t.opaque = MakeStaticTexture(solid);
    t.original.clear();
    t.original.shrink_to_fit();
    if (!t.opaque) t.opaque = t.keyed;
    return t.opaque;
}

// Sets tint, opacity, filter and blend mode on the texture for one draw.
SDL_Texture* Prepare(Image& img, int trans) {
    const plat::DrawState& s = plat::State();
    SDL_Texture* t = trans ? img.texture->keyed : OpaqueTexture(*img.texture);
    const Uint8 alpha = s.Alpha();
    SDL_SetTextureColorMod(t, static_cast<Uint8>(s.tintR), static_cast<Uint8>(s.tintG), static_cast<Uint8>(s.tintB));
    SDL_SetTextureAlphaMod(t, alpha);
    // Blending an opaque picture at full opacity changes nothing but costs a
    // lot on the software renderer (whole-screen backgrounds every frame).
    const bool opaque = !trans || img.texture->fullyOpaque || img.texture->isTarget;
    SDL_SetTextureBlendMode(t, (opaque && alpha == 255) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, s.filter == FILTER_BILINEAR ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return t;
}

// SDL's nearest stretch of `len` source pixels over `size` target pixels,
// in its own 16.16 fixed point: target pixel t (counted from the copy's
// first) shows source pixel (half + t * step) >> 16.  Each copy SDL makes
// steps this way from its own first pixel, a piece of a cut copy included.
struct Stepping {
    int64_t step, half;
    Stepping(int len, int size) : step((int64_t{len} << 16) / size), half(step / 2) {}
    int SourceOf(int64_t t) const { return static_cast<int>((half + t * step) >> 16); }
};

using plat::Piece;

// The pieces that can start at target pixel p of a copy (counted from the
// copy's first) and show, stepped on their own, what the whole copy shows
// there: each length n with its source length m, shortest first.  The
// pieces longer than one target pixel start at source pixel `first`.
struct PieceRun {
    struct End {
        int n, m;
    };
    int first = 0;
    std::vector<End> ends;
    int Longest() const { return ends.back().n; }
};

// How far a piece of step x has gone at its target pixel u, in 1/65536
// source pixels, and the least step that has gone `target` by then.
int64_t Travelled(int64_t x, int64_t u) { return x / 2 + u * x; }
int64_t LeastStepReaching(int64_t u, int64_t target) {
    if (target <= 0) return 0;
    int64_t x = 2 * target / (2 * u + 1);
    while (x > 0 && Travelled(x - 1, u) >= target) --x;
    while (Travelled(x, u) < target) ++x;
    return x;
}

// A piece of n target pixels and m source pixels steps by x = (m << 16) / n.
// It shows the copy's source pixel at each of its target pixels exactly
// where its step lies between two bounds set by that pixel, so the steps
// that serve the first n pixels form a range that only narrows as n grows;
// a length n works when some m gives a step inside it.  A piece of one
// target pixel always works: it takes two source pixels where it can, so
// that SDL stretches it (an unstretched copy goes through SDL's plain blit).
void ScanPieces(const Stepping& whole, int len, int p, int end, PieceRun& run) {
    const int shown = whole.SourceOf(p);
    run.ends.clear();
    run.ends.push_back({1, shown >= 1 ? 2 : 1});
    // The whole source pixels the copy's first sample skips; a piece skips
    // as many.
    const int64_t skipped = whole.half >> 16;
    run.first = shown - static_cast<int>(skipped);
    if (run.first < 0) return;
    int64_t lo = std::max<int64_t>(1, skipped << 17), hi = ((skipped + 1) << 17) - 1;
    for (int n = 2; p + n <= end; ++n) {
        const int64_t u = n - 1, at = whole.SourceOf(p + u) - run.first;
        if (Travelled(lo, u) < (at << 16)) lo = LeastStepReaching(u, at << 16);
        if (Travelled(hi, u) >= ((at + 1) << 16)) hi = LeastStepReaching(u, (at + 1) << 16) - 1;
        if (lo > hi) break;
        // The least m whose step reaches lo; it must not pass hi.
        const int64_t m = std::max<int64_t>(1, (lo * n + 0xFFFF) >> 16);
        if ((m << 16) < (hi + 1) * n && run.first + m <= len) run.ends.push_back({n, static_cast<int>(m)});
    }
}

// How far target pixel t's sample lies into its source pixel from where a
// piece's first sample lies into its own: a piece starting where they are
// close follows the copy the furthest.
int64_t PhaseError(const Stepping& whole, int64_t t) {
    const int64_t e = std::abs(((whole.half + t * whole.step) & 0xFFFF) - (whole.half & 0xFFFF));
    return std::min<int64_t>(e, 0x10000 - e);
}

}  // namespace

// What a cut gives and costs: platform/internal.h.
void plat::CutAxis(int s, int len, int d, int size, int limit, std::vector<Piece>& out) {
    out.clear();
    const int lo = std::max(d, 0), hi = std::min(d + size, limit);
    if (lo >= hi || len <= 0 || size <= 0) return;
    const Stepping whole(len, size);
    const int end = hi - d;
    static PieceRun here, next, taken;  // kept, so that their room serves the next draw
    const auto emit = [&](int p, const PieceRun& run, const PieceRun::End& e) {
        const int src = e.n == 1 ? whole.SourceOf(p) - (e.m - 1) : run.first;
        out.push_back({s + src, e.m, d + p, e.n});
    };
    int p = lo - d;
    ScanPieces(whole, len, p, end, here);
    while (p + here.Longest() < end) {
        // The ends to try: the furthest, then the two nearest in step.
        size_t tried[3] = {here.ends.size() - 1, 0, 0};
        int64_t error[3] = {0, INT64_MAX, INT64_MAX};
        for (size_t i = 0; i + 1 < here.ends.size(); ++i) {
            size_t at = i;
            int64_t e = PhaseError(whole, p + here.ends[i].n);
            for (int k = 1; k < 3; ++k) {
                if (e < error[k]) {
                    std::swap(e, error[k]);
                    std::swap(at, tried[k]);
                }
            }
        }
        const int count = 1 + (error[1] != INT64_MAX) + (error[2] != INT64_MAX);
        int reach = -1;
        size_t chosen = tried[0];
        for (int k = 0; k < count; ++k) {
            const int q = p + here.ends[tried[k]].n;
            ScanPieces(whole, len, q, end, next);
            if (q + next.Longest() > reach) {
                reach = q + next.Longest();
                chosen = tried[k];
                std::swap(next, taken);
            }
        }
        emit(p, here, here.ends[chosen]);
        p += here.ends[chosen].n;
        std::swap(here, taken);
    }
    emit(p, here, here.ends.back());
}

namespace {

// The size of what the renderer draws into now.
void TargetSize(int* w, int* h) {
    SDL_Renderer* r = plat::Renderer();
    SDL_Texture* target = SDL_GetRenderTarget(r);
    if (!target || SDL_QueryTexture(target, nullptr, nullptr, w, h) != 0) SDL_GetRendererOutputSize(r, w, h);
}

bool SoftwareRenderer() {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(plat::Renderer(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// SDL's software renderer scales a copy that runs past its target's edge
// into a scratch surface the size of the whole copy, made and cleared for
// every draw: a zoomed full-screen picture then costs several screens of
// memory traffic a frame.  Such a copy is cut to the target here instead,
// into pieces that each lie inside it, and it shows what SDL's own copy
// shows.  That holds pixel for pixel with one exception: a piece that has
// as many source as target pixels both ways goes through SDL's plain blit,
// which rounds the blend of a partly clear pixel (with no tint and full
// opacity) by up to 2 a channel differently from its stretching blit.
// Returns false where the copy is left to SDL as it stands.
bool CopyCutToTarget(SDL_Texture* t, const SDL_Rect& src, const SDL_FRect& dst) {
    // The renderer's own rounding of a float destination.
    const int dx = static_cast<int>(dst.x), dy = static_cast<int>(dst.y);
    const int dw = static_cast<int>(dst.w), dh = static_cast<int>(dst.h);
    if (dw == src.w && dh == src.h) return false;  // unscaled copies clip for free
    int tw = 0, th = 0;
    TargetSize(&tw, &th);
    if (tw <= 0 || th <= 0) return false;
    if (dx >= 0 && dy >= 0 && dx + dw <= tw && dy + dh <= th) return false;
    SDL_ScaleMode mode = SDL_ScaleModeNearest;
    SDL_GetTextureScaleMode(t, &mode);
    if (mode != SDL_ScaleModeNearest || !SoftwareRenderer()) return false;
    static std::vector<Piece> xs, ys;  // kept, so that their room serves the next draw
    plat::CutAxis(src.x, src.w, dx, dw, tw, xs);
    plat::CutAxis(src.y, src.h, dy, dh, th, ys);
    for (const Piece& y : ys) {
        for (const Piece& x : xs) {
            const SDL_Rect s{x.src, y.src, x.srcLen, y.srcLen};
            const SDL_Rect d{x.dst, y.dst, x.dstLen, y.dstLen};
            SDL_RenderCopy(plat::Renderer(), t, &s, &d);
        }
    }
    return true;
}

void CopyEx(Image& img, int trans, const SDL_Rect& src, const SDL_FRect& dst, double degrees, int flip) {
    SDL_Texture* t = Prepare(img, trans);
    if (degrees == 0.0 && flip == SDL_FLIP_NONE && CopyCutToTarget(t, src, dst)) return;
    SDL_RenderCopyExF(plat::Renderer(), t, &src, &dst, degrees, nullptr, static_cast<SDL_RendererFlip>(flip));
}

}  // namespace

namespace plat {

bool ImagesInit() { return true; }

void ImagesShutdown() {
    ReleaseAllImages();
    for (auto& [handle, image] : gPixelImages) ForgetHandle(handle);
    gPixelImages.clear();
}

void ReleaseImage(int handle) {
    gImages.erase(handle);
    ForgetHandle(handle);
}

void ReleasePixel(int handle) {
    gPixelImages.erase(handle);
    ForgetHandle(handle);
}

}  // namespace plat

int LoadImageFile(const char* path) {
    if (!plat::Alive() || !path) return -1;
    std::vector<uint8_t> bytes;
    RgbaImage image;
    if (!ReadWholeFile(ResolveGamePath(path), bytes) || !DecodeImage(bytes, image)) return -1;
    std::vector<uint8_t> original = image.pixels;
    const plat::DrawState& s = plat::State();
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        uint8_t* p = &image.pixels[i];
        if (p[0] == s.keyR && p[1] == s.keyG && p[2] == s.keyB) p[3] = 0;
    }
    BleedIntoTransparent(image);
    return AddImageFromPixels(std::move(image), std::move(original));
}

int LoadBlendMaskImage(const char* path) { return LoadImageFile(path); }

int GetImageSize(int handle, int* width, int* height) {
    const Image* img = plat::Alive() ? FindImage(handle) : nullptr;
    if (width) *width = img ? img->src.w : 0;
    if (height) *height = img ? img->src.h : 0;
    return img ? 0 : -1;
}

void DrawImage(int x, int y, int handle, int trans) {
    Image* img = plat::Alive() ? FindImage(handle) : nullptr;
    if (!img) return;
    const SDL_FRect dst{static_cast<float>(x), static_cast<float>(y), static_cast<float>(img->src.w),
                        static_cast<float>(img->src.h)};
    CopyEx(*img, trans, img->src, dst, 0.0, SDL_FLIP_NONE);
}

void DrawImageStretched(int x1, int y1, int x2, int y2, int handle, int trans) {
    Image* img = plat::Alive() ? FindImage(handle) : nullptr;
    if (!img || x1 == x2 || y1 == y2) return;
    int flip = SDL_FLIP_NONE;
    if (x2 < x1) {
        std::swap(x1, x2);
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (y2 < y1) {
        std::swap(y1, y2);
        flip |= SDL_FLIP_VERTICAL;
    }
    const SDL_FRect dst{static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2 - x1),
                        static_cast<float>(y2 - y1)};
    CopyEx(*img, trans, img->src, dst, 0.0, flip);
}

void DrawImageRotated(double cx, double cy, double scale, double angle, int handle, int trans, int mirror) {
    Image* img = plat::Alive() ? FindImage(handle) : nullptr;
    if (!img || !std::isfinite(scale) || scale <= 0.0 || !std::isfinite(cx) || !std::isfinite(cy)) return;
    if (!std::isfinite(angle)) angle = 0.0;  // an angle from atan of 0/0
    const double w = img->src.w * scale, h = img->src.h * scale;
    const SDL_FRect dst{static_cast<float>(cx - w / 2), static_cast<float>(cy - h / 2), static_cast<float>(w),
                        static_cast<float>(h)};
    CopyEx(*img, trans, img->src, dst, angle * 180.0 / M_PI, mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

void DrawImageQuad(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                   int handle, int trans) {
    Image* img = plat::Alive() ? FindImage(handle) : nullptr;
    if (!img) return;
    for (double v : {x1, y1, x2, y2, x3, y3, x4, y4})
        if (!std::isfinite(v)) return;
    // An upright rectangle (the common case: sprites turning round with a
    // negative width) is a plain copy with flips, far cheaper than geometry.
    if (y1 == y2 && y3 == y4 && x1 == x4 && x2 == x3) {
        if (x1 == x2 || y1 == y4) return;
        int flip = SDL_FLIP_NONE;
        if (x2 < x1) flip |= SDL_FLIP_HORIZONTAL;
        if (y4 < y1) flip |= SDL_FLIP_VERTICAL;
        const SDL_FRect dst{static_cast<float>(std::min(x1, x2)), static_cast<float>(std::min(y1, y4)),
                            static_cast<float>(std::fabs(x2 - x1)), static_cast<float>(std::fabs(y4 - y1))};
        CopyEx(*img, trans, img->src, dst, 0.0, flip);
        return;
    }
    SDL_Texture* t = Prepare(*img, trans);
    // Geometry takes its colour from the vertices, not the texture.
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
    const plat::DrawState& s = plat::State();
    const SDL_Color c{static_cast<Uint8>(s.tintR), static_cast<Uint8>(s.tintG), static_cast<Uint8>(s.tintB), s.Alpha()};
    const float tw = static_cast<float>(img->texture->width), th = static_cast<float>(img->texture->height);
    const float u0 = img->src.x / tw, v0 = img->src.y / th;
    const float u1 = (img->src.x + img->src.w) / tw, v1 = (img->src.y + img->src.h) / th;
    const SDL_Vertex v[4] = {
        {{static_cast<float>(x1), static_cast<float>(y1)}, c, {u0, v0}},
        {{static_cast<float>(x2), static_cast<float>(y2)}, c, {u1, v0}},
        {{static_cast<float>(x3), static_cast<float>(y3)}, c, {u1, v1}},
        {{static_cast<float>(x4), static_cast<float>(y4)}, c, {u0, v1}},
    };
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(plat::Renderer(), t, v, 4, indices, 6);
}

void DrawImagePart(int dx, int dy, int sx, int sy, int w, int h, int handle, int trans, int mirror) {
    Image* img = plat::Alive() ? FindImage(handle) : nullptr;
    if (!img || w <= 0 || h <= 0) return;
    // Clip the source to the picture, moving the destination along.
    const int x0 = std::max(sx, 0), x1 = std::min(sx + w, img->src.w);
    const int y0 = std::max(sy, 0), y1 = std::min(sy + h, img->src.h);
    if (x0 >= x1 || y0 >= y1) return;
    const int destX = mirror ? dx + (sx + w - x1) : dx + (x0 - sx);
    const int destY = dy + (y0 - sy);
    const SDL_Rect src{img->src.x + x0, img->src.y + y0, x1 - x0, y1 - y0};
    const SDL_FRect dst{static_cast<float>(destX), static_cast<float>(destY), static_cast<float>(x1 - x0),
                        static_cast<float>(y1 - y0)};
    CopyEx(*img, trans, src, dst, 0.0, mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

int CreateBlankImage(int width, int height) {
    if (!plat::Alive() || width <= 0 || height <= 0) return -1;
    SDL_Texture* t = SDL_CreateTexture(plat::Renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!t) return -1;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(plat::Renderer(), t);
    SDL_SetRenderDrawColor(plat::Renderer(), 0, 0, 0, 255);
    SDL_RenderClear(plat::Renderer());
    plat::RestoreDrawTarget();
    auto texture = std::make_shared<Texture>();
    texture->keyed = t;
    texture->width = width;
    texture->height = height;
    texture->isTarget = true;
    return AddImage(std::move(texture));
}

void CaptureScreenToImage(int x1, int y1, int x2, int y2, int handle) {
    Image* img = plat::Alive() ? FindImage(handle) : nullptr;
    if (!img || !img->texture->isTarget) return;
    x1 = std::clamp(x1, 0, SCREEN_WIDTH);
    x2 = std::clamp(x2, 0, SCREEN_WIDTH);
    y1 = std::clamp(y1, 0, SCREEN_HEIGHT);
    y2 = std::clamp(y2, 0, SCREEN_HEIGHT);
    if (x2 <= x1 || y2 <= y1) return;
    SDL_Renderer* r = plat::Renderer();
    SDL_Texture* back = plat::BackBuffer();
    const SDL_Rect src{x1, y1, x2 - x1, y2 - y1};
    const SDL_Rect dst{img->src.x, img->src.y, x2 - x1, y2 - y1};
    SDL_SetRenderTarget(r, img->texture->keyed);
    SDL_SetTextureBlendMode(back, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(back, 255, 255, 255);
    SDL_SetTextureAlphaMod(back, 255);
    SDL_RenderCopy(r, back, &src, &dst);
    plat::RestoreDrawTarget();
}

int CreateSubImage(int sx, int sy, int width, int height, int parent) {
    Image* img = plat::Alive() ? FindImage(parent) : nullptr;
    if (!img) return -1;
    const int x0 = std::max(sx, 0), y0 = std::max(sy, 0);
    const int x1 = std::min(sx + width, img->src.w), y1 = std::min(sy + height, img->src.h);
    if (x0 >= x1 || y0 >= y1) return -1;
    std::shared_ptr<Texture> shared = img->texture;
    const SDL_Rect src{img->src.x + x0, img->src.y + y0, x1 - x0, y1 - y0};
    const int handle = AddImage(std::move(shared));
    gImages[handle].src = src;
    return handle;
}

void ReleaseAllImages() {
    for (auto& [handle, image] : gImages) plat::ForgetHandle(handle);
    gImages.clear();
}

// ---- pixel images ----------------------------------------------------------

int LoadPixelImage(const char* path) {
    if (!plat::Alive() || !path) return -1;
    std::vector<uint8_t> bytes;
    RgbaImage image;
    if (!ReadWholeFile(ResolveGamePath(path), bytes) || !DecodeImage(bytes, image)) return -1;
    const int handle = plat::NewHandle(plat::HandleKind::PixelImage);
    gPixelImages[handle] = std::move(image);
    return handle;
}

int CreatePixelImage(int width, int height) {
    if (!plat::Alive() || width <= 0 || height <= 0) return -1;
    const int handle = plat::NewHandle(plat::HandleKind::PixelImage);
    RgbaImage& image = gPixelImages[handle];
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    return handle;
}

int GetPixelImageSize(int handle, int* width, int* height) {
    const RgbaImage* img = plat::Alive() ? FindPixelImage(handle) : nullptr;
    if (width) *width = img ? img->width : 0;
    if (height) *height = img ? img->height : 0;
    return img ? 0 : -1;
}

int ReadPixel(int handle, int x, int y, int* r, int* g, int* b, int* a) {
    const RgbaImage* img = plat::Alive() ? FindPixelImage(handle) : nullptr;
    const bool inside = img && x >= 0 && y >= 0 && x < img->width && y < img->height;
    const uint8_t* p = inside ? img->At(x, y) : nullptr;
    if (r) *r = p ? p[0] : 0;
    if (g) *g = p ? p[1] : 0;
    if (b) *b = p ? p[2] : 0;
    if (a) *a = p ? p[3] : 0;
    return inside ? 0 : -1;
}

void WritePixel(int handle, int x, int y, int r, int g, int b, int a) {
    RgbaImage* img = plat::Alive() ? FindPixelImage(handle) : nullptr;
    if (!img || x < 0 || y < 0 || x >= img->width || y >= img->height) return;
    uint8_t* p = img->At(x, y);
    p[0] = static_cast<uint8_t>(std::clamp(r, 0, 255));
    p[1] = static_cast<uint8_t>(std::clamp(g, 0, 255));
    p[2] = static_cast<uint8_t>(std::clamp(b, 0, 255));
    p[3] = static_cast<uint8_t>(std::clamp(a, 0, 255));
}

const uint8_t* GetPixelImageData(int handle, int* width, int* height) {
    const RgbaImage* img = plat::Alive() ? FindPixelImage(handle) : nullptr;
    if (width) *width = img ? img->width : 0;
    if (height) *height = img ? img->height : 0;
    return img ? img->pixels.data() : nullptr;
}

int CreateImageFromPixelImage(int handle) {
    const RgbaImage* img = plat::Alive() ? FindPixelImage(handle) : nullptr;
    if (!img) return -1;
    RgbaImage copy = *img;
    std::vector<uint8_t> original = img->pixels;
    return AddImageFromPixels(std::move(copy), std::move(original));
}

void ReleasePixelImage(int handle) {
    if (plat::KindOf(handle) == plat::HandleKind::PixelImage) plat::ReleasePixel(handle);
}
