// The reference for the cost of a presented frame: a bare SDL program that
// shows what a busy field frame shows (a full-screen 640 x 480 background
// and about 70 sprites with transparency, some of them mirrored or scaled)
// straight on the window, at 60 frames a second, with nothing but SDL.
// scripts/measure_pacing.sh runs it beside stand_in_field under the same
// renderer; the game's frame costs what this costs plus its own work.
//
//   bare_sprites [seconds] [--game-like]   (10 seconds by default)
//
// --game-like draws the picture the way the game's busy field frame does:
// a second full-screen layer, partly clear, blended over the background,
// the whole frame drawn into an off-screen texture that is copied to the
// window (the game's back buffer keeps its contents between frames), and
// the window surface of the software renderer put on screen the way the
// game's platform layer asks for.  The game's own work is then what its
// frame costs beyond this.
//
// Prints one line: the renderer, frames, wall seconds, frames a second and
// the CPU seconds (user + system, every thread) of the measured run.
#include <SDL.h>

#include <sys/resource.h>
#include <time.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int WIDTH = 640, HEIGHT = 480;
constexpr int SPRITES = 70;
constexpr int64_t FRAME_NS = 1000000000LL / 60;
constexpr int WARM_UP_FRAMES = 60;

int64_t MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

void SleepUntilNs(int64_t when) {
    timespec t{static_cast<time_t>(when / 1000000000LL), static_cast<long>(when % 1000000000LL)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// A texture from ARGB pixels made by `paint(x, y)`.
template <typename Paint>
SDL_Texture* MakeTexture(SDL_Renderer* r, int w, int h, SDL_BlendMode blend, Paint paint) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels[static_cast<size_t>(y) * w + x] = paint(x, y);
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
    SDL_SetTextureBlendMode(t, blend);
    return t;
}

struct Sprite {
    SDL_Texture* texture = nullptr;
    SDL_FRect at{};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
};

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    const bool gameLike = argc > 2 && std::strcmp(argv[2], "--game-like") == 0;
    if (gameLike) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare sprites", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, WIDTH,
                                          HEIGHT, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        std::fprintf(stderr, "SDL_CreateWindow failed: %s\n", SDL_GetError());
        return 1;
    }
    // The renderer is chosen as the game chooses it: vertical sync only on
    // a 60 Hz display.
    SDL_DisplayMode mode;
    const bool sixtyHz = SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0 &&
                         (mode.refresh_rate == 60 || mode.refresh_rate == 59);
    const Uint32 flags = SDL_RENDERER_TARGETTEXTURE | (sixtyHz ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | flags);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | flags);
    if (!renderer) {
        std::fprintf(stderr, "SDL_CreateRenderer failed: %s\n", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);

    SDL_Texture* background = MakeTexture(renderer, WIDTH, HEIGHT, SDL_BLENDMODE_NONE, [](int x, int y) {
        return 0xFF000000u | static_cast<uint32_t>(x * 255 / WIDTH) << 16 | static_cast<uint32_t>(y * 255 / HEIGHT) << 8 |
               static_cast<uint32_t>((x ^ y) & 0xFF);
    });
    // Round sprites of a few sizes, clear outside the circle.
    std::vector<SDL_Texture*> pictures;
    for (int size : {32, 48, 64, 80, 96}) {
        pictures.push_back(MakeTexture(renderer, size, size, SDL_BLENDMODE_BLEND, [size](int x, int y) {
            const double dx = x - size / 2.0 + 0.5, dy = y - size / 2.0 + 0.5;
            if (std::sqrt(dx * dx + dy * dy) > size / 2.0) return 0u;
            return 0xFF000000u | static_cast<uint32_t>(40 + size * 2) << 16 | static_cast<uint32_t>(x * 4 & 0xFF) << 8 |
                   static_cast<uint32_t>(y * 4 & 0xFF);
        }));
    }
    // The game-like extras: a stage layer clear above its horizon, and the
    // off-screen frame.
    SDL_Texture* stage = nullptr;
    SDL_Texture* frame = nullptr;
    if (gameLike) {
        stage = MakeTexture(renderer, WIDTH, HEIGHT, SDL_BLENDMODE_BLEND, [](int x, int y) {
            return y < HEIGHT / 3 + (x % 97) ? 0u : 0xFF000000u | static_cast<uint32_t>(y & 0xFF) << 8 | 0x40u;
        });
        frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, WIDTH, HEIGHT);
        if (frame) SDL_SetTextureBlendMode(frame, SDL_BLENDMODE_NONE);
    }
    bool made = background && (!gameLike || (stage && frame));
    for (SDL_Texture* p : pictures) made = made && p;
    if (!made) {
        std::fprintf(stderr, "cannot make the pictures: %s\n", SDL_GetError());
        return 1;
    }

    std::vector<Sprite> sprites;
    for (int i = 0; i < SPRITES; ++i) {
        Sprite s;
        const int size = 32 + 16 * (i % 5);
        s.texture = pictures[static_cast<size_t>(i % 5)];
        const float scale = i % 7 == 0 ? 0.5f : 1.0f;
        s.at = SDL_FRect{static_cast<float>((i * 97) % (WIDTH - size)), static_cast<float>((i * 53) % (HEIGHT - size)),
                         size * scale, size * scale};
        s.flip = i % 2 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
        sprites.push_back(s);
    }

    bool quit = false;
    int frames = 0;
    int64_t next = MonotonicNs() + FRAME_NS;
    int64_t startWall = 0;
    double startCpu = 0;
    for (;;) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) quit = true;
        if (quit) break;
        if (frame) SDL_SetRenderTarget(renderer, frame);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, background, nullptr, nullptr);
        if (stage) SDL_RenderCopy(renderer, stage, nullptr, nullptr);
        for (const Sprite& s : sprites) SDL_RenderCopyExF(renderer, s.texture, nullptr, &s.at, 0.0, nullptr, s.flip);
        if (frame) {
            SDL_SetRenderTarget(renderer, nullptr);
            SDL_RenderCopy(renderer, frame, nullptr, nullptr);
        }
        SDL_RenderPresent(renderer);

        const int64_t now = MonotonicNs();
        if (now > next + 4 * FRAME_NS) next = now;  // after a stall, start again
        else SleepUntilNs(next);
        next += FRAME_NS;

        ++frames;
        if (frames == WARM_UP_FRAMES) {
            startWall = MonotonicNs();
            startCpu = CpuSeconds();
        } else if (frames > WARM_UP_FRAMES && MonotonicNs() - startWall >= static_cast<int64_t>(seconds * 1e9)) {
            break;
        }
    }
    const double wall = (MonotonicNs() - startWall) * 1e-9, cpu = CpuSeconds() - startCpu;
    const int measured = frames - WARM_UP_FRAMES;
    std::printf("%s renderer=%s frames=%d wall=%.3f fps=%.3f cpu=%.3f cpu_per_frame_ms=%.3f\n",
                gameLike ? "bare-game-like" : "bare", info.name, measured, wall, measured / wall, cpu,
                measured > 0 ? cpu * 1000 / measured : 0.0);

    for (SDL_Texture* p : pictures) SDL_DestroyTexture(p);
    if (frame) SDL_DestroyTexture(frame);
    if (stage) SDL_DestroyTexture(stage);
    SDL_DestroyTexture(background);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
