// Window, event routine, frame pacing, clock and random numbers.
#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>
#include <string>

#include "platform/image_codec.h"
#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/seams.h"

namespace {

struct WindowState {
    bool windowed = true;
    std::string title;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* backBuffer = nullptr;
    bool alive = false;
    bool closed = false;
    bool runWhenInactive = true;
    bool inactive = false;   // focus loss or minimise observed
    bool pacing = true;
    bool manualAudio = false;
    bool shown = true;        // false under the dummy video driver: no one sees the window
    int ticks = 0;            // frames of time: flips and waited frames
    int readsSinceTick = 0;   // pad reads since the last frame of time
    int64_t nextFrame = 0;    // monotonic-clock time of the next flip in ns; 0: start afresh
    std::function<void()> flipHook;
    std::function<int()> clock;
    std::mt19937 random{static_cast<uint32_t>(std::time(nullptr))};
};

WindowState gWin;

constexpr int64_t kFrameNs = 1000000000 / 60;

// The pacing clock: CLOCK_MONOTONIC in nanoseconds, the clock that
// clock_nanosleep can sleep to.
int64_t MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Sleeps until the monotonic time `when`.  An absolute deadline does not
// drift with the time spent before the call, and the kernel's high
// resolution timers wake us within tens of microseconds, so there is no
// need to spin for the last part (which would keep a core busy).
void SleepUntil(int64_t when) {
    const timespec t{static_cast<time_t>(when / 1000000000), static_cast<long>(when % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

// The back buffer is shown letterboxed in whatever size the window has.
SDL_Rect PresentRect() {
    int w = SCREEN_WIDTH, h = SCREEN_HEIGHT;
    SDL_GetRendererOutputSize(gWin.renderer, &w, &h);
    return plat::LetterboxRect(w, h);
}

// True when the picture fills the whole window: the copy then overwrites
// every pixel, and clearing the window first would be a wasted full pass.
bool CoversOutput(const SDL_Rect& r) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(gWin.renderer, &w, &h);
    return r.x <= 0 && r.y <= 0 && r.x + r.w >= w && r.y + r.h >= h;
}

// One frame of time without presenting: the fake clock's step in tests.
void TickFrame() {
    ++gWin.ticks;
    gWin.readsSinceTick = 0;
    if (gWin.flipHook) gWin.flipHook();
}

void HandleWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE: gWin.closed = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED: gWin.inactive = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: gWin.inactive = false; break;
        default: break;
    }
}

void HandleEvent(const SDL_Event& e) {
    if (e.type == SDL_QUIT) gWin.closed = true;
    else if (e.type == SDL_WINDOWEVENT) HandleWindowEvent(e.window);
    else plat::InputHandleEvent(e);
}

}  // namespace

namespace plat {

bool Alive() { return gWin.alive; }
bool Closed() { return gWin.closed || !gWin.alive; }
SDL_Renderer* Renderer() { return gWin.renderer; }
SDL_Texture* BackBuffer() { return gWin.backBuffer; }

void RestoreDrawTarget() {
    if (gWin.renderer) SDL_SetRenderTarget(gWin.renderer, gWin.backBuffer);
}

bool ProcessEvents() {
    if (!gWin.alive) return true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    if (gWin.inactive && !gWin.runWhenInactive && !gWin.closed) {
        // The game pauses while its window is inactive; close still ends it.
        AudioPause(true);
        InputClearHeld();
        while (gWin.inactive && !gWin.closed && SDL_WaitEvent(&e)) HandleEvent(e);
        AudioPause(false);
        gWin.nextFrame = 0;
    }
    return gWin.closed;
}

bool WindowToScreen(int wx, int wy, int* sx, int* sy) {
    if (!gWin.renderer) return false;
    int winW = 1, winH = 1, outW = 1, outH = 1;
    SDL_GetWindowSize(gWin.window, &winW, &winH);
    SDL_GetRendererOutputSize(gWin.renderer, &outW, &outH);
    MapWindowPoint(wx, wy, winW, winH, outW, outH, sx, sy);
    return true;
}

SDL_Rect LetterboxRect(int w, int h) {
    const double scale = std::min(static_cast<double>(w) / SCREEN_WIDTH, static_cast<double>(h) / SCREEN_HEIGHT);
    const int dw = static_cast<int>(SCREEN_WIDTH * scale), dh = static_cast<int>(SCREEN_HEIGHT * scale);
    return SDL_Rect{(w - dw) / 2, (h - dh) / 2, dw, dh};
}

void MapWindowPoint(int wx, int wy, int winW, int winH, int outW, int outH, int* sx, int* sy) {
    // Window coordinates to renderer output pixels (they differ on high-DPI).
    const double px = static_cast<double>(wx) * outW / std::max(winW, 1);
    const double py = static_cast<double>(wy) * outH / std::max(winH, 1);
    const SDL_Rect r = LetterboxRect(outW, outH);
    // Rounded down, so that a point just left of or above the picture is
    // outside it rather than on its first column or row.
    *sx = static_cast<int>(std::floor((px - r.x) * SCREEN_WIDTH / std::max(r.w, 1)));
    *sy = static_cast<int>(std::floor((py - r.y) * SCREEN_HEIGHT / std::max(r.h, 1)));
}

// A pad read in a loop that neither flips nor waits still lets time pass in
// tests, so a script can release a key the loop is waiting on.
void NotePadRead() {
    if (!gWin.pacing && ++gWin.readsSinceTick >= 64) TickFrame();
}

}  // namespace plat

void SetWindowedMode(int windowed) { gWin.windowed = windowed != 0; }
void SetLogOutputEnabled(int) {}  // the layer writes no log file

void SetWindowTitle(const char* title) {
    gWin.title = title ? title : "";
    if (gWin.window) SDL_SetWindowTitle(gWin.window, gWin.title.c_str());
}

namespace {

// True when the video driver SDL started may be used: one that shows a
// window, or one that shows none ("dummy", "offscreen") when `requested`
// (SDL_VIDEODRIVER: null, or a comma-separated list) names it.
bool VideoDriverWanted(const char* driver, const char* requested) {
    if (!driver) return false;
    const std::string name = driver;
    if (name != "dummy" && name != "offscreen" && name != "evdev") return true;  // one with a window
    // SDL_VIDEODRIVER may list several drivers, separated by commas.
    const std::string list = requested ? requested : "";
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        if (SDL_strcasecmp(list.substr(start, end - start).c_str(), driver) == 0) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

int InitPlatform() {
    if (gWin.alive) return 0;
    plat::KeepLargeBlocksForReuse();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
        return -1;
    }
    // With no display to reach, SDL falls back to a driver that draws into
    // memory: the game would run where no one can see it or close it.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!VideoDriverWanted(driver, SDL_GetHint(SDL_HINT_VIDEODRIVER))) {
        std::fprintf(stderr,
                     "cannot open the game's window: no display could be reached "
                     "(DISPLAY is not set, or its server refused the connection)\n");
        SDL_Quit();
        return -1;
    }
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // no pad support is not fatal
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!gWin.windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    gWin.window = SDL_CreateWindow(gWin.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   SCREEN_WIDTH, SCREEN_HEIGHT, flags);
    if (!gWin.window) {
        std::fprintf(stderr, "SDL_CreateWindow failed: %s\n", SDL_GetError());
        SDL_Quit();
        return -1;
    }
    // Vertical sync only paces correctly on a 60 Hz display; elsewhere the
    // frame limiter in FlipScreen does it alone.
    SDL_DisplayMode mode;
    const bool sixtyHz = SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(gWin.window), &mode) == 0 &&
                         (mode.refresh_rate == 60 || mode.refresh_rate == 59);
    // The software renderer shows its frames through the window surface,
    // which SDL may otherwise put on screen through a second, OpenGL
    // renderer: a texture upload and a full-window draw every frame, more
    // than the whole frame costs when OpenGL itself runs on the CPU.  X11's
    // shared-memory images show it for a copy.  The environment still
    // decides when it names the hint.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Uint32 rflags = SDL_RENDERER_TARGETTEXTURE | (sixtyHz && gWin.pacing ? SDL_RENDERER_PRESENTVSYNC : 0);
    gWin.renderer = SDL_CreateRenderer(gWin.window, -1, SDL_RENDERER_ACCELERATED | rflags);
    if (!gWin.renderer) gWin.renderer = SDL_CreateRenderer(gWin.window, -1, SDL_RENDERER_SOFTWARE | rflags);
    if (gWin.renderer)
        gWin.backBuffer = SDL_CreateTexture(gWin.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                            SCREEN_WIDTH, SCREEN_HEIGHT);
    if (!gWin.backBuffer) {
        std::fprintf(stderr, "cannot create the renderer: %s\n", SDL_GetError());
        if (gWin.renderer) SDL_DestroyRenderer(gWin.renderer);
        SDL_DestroyWindow(gWin.window);
        gWin.renderer = nullptr;
        gWin.window = nullptr;
        SDL_Quit();
        return -1;
    }
    gWin.shown = !(driver && std::string(driver) == "dummy");
    gWin.alive = true;
    gWin.closed = false;
    gWin.ticks = 0;
    gWin.nextFrame = 0;
    SDL_SetRenderTarget(gWin.renderer, gWin.backBuffer);
    SDL_SetRenderDrawColor(gWin.renderer, 0, 0, 0, 255);
    SDL_RenderClear(gWin.renderer);
    plat::ImagesInit();
    plat::TextInit();
    plat::AudioInit(gWin.manualAudio);
    plat::InputInit();
    return 0;
}

int SetScreenMode(int, int, int, int) {
    // The back buffer is always 640 x 480; colour depth matters only where
    // colours are compared as 16-bit (PackColor16).
    return gWin.alive ? 0 : -1;
}

void SetRunWhenInactive(int run) { gWin.runWhenInactive = run != 0; }

void SetDrawTarget(int target) {
    if (gWin.alive && target == DRAW_TARGET_BACK_BUFFER) plat::RestoreDrawTarget();
}

void ShutdownPlatform() {
    if (!gWin.alive) return;
    plat::InputShutdown();
    plat::AudioShutdown();
    plat::TextShutdown();
    plat::ImagesShutdown();
    plat::FilesShutdown();
    SDL_DestroyTexture(gWin.backBuffer);
    SDL_DestroyRenderer(gWin.renderer);
    SDL_DestroyWindow(gWin.window);
    gWin.backBuffer = nullptr;
    gWin.renderer = nullptr;
    gWin.window = nullptr;
    SDL_Quit();
    gWin.alive = false;
    gWin.closed = true;
}

int PumpWindowMessages() { return plat::ProcessEvents() ? -1 : 0; }

void FlipScreen() {
    if (!gWin.alive) return;
    plat::ProcessEvents();
    if (!gWin.alive) return;
    if (gWin.shown) {
        SDL_SetRenderTarget(gWin.renderer, nullptr);
        const SDL_Rect dst = PresentRect();
        if (!CoversOutput(dst)) {  // black bars beside or above the picture
            SDL_SetRenderDrawColor(gWin.renderer, 0, 0, 0, 255);
            SDL_RenderClear(gWin.renderer);
        }
        SDL_SetTextureBlendMode(gWin.backBuffer, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(gWin.renderer, gWin.backBuffer, nullptr, &dst);
        SDL_RenderPresent(gWin.renderer);
    } else {
        // No one sees the frame, but it is drawn as a shown one is: SDL
        // queues draws until the target is shown or read, so without this
        // every headless frame's draws would wait, and pile up, in the queue.
        SDL_RenderFlush(gWin.renderer);
    }
    plat::RestoreDrawTarget();

    if (gWin.pacing) {
        const int64_t now = MonotonicNs();
        if (gWin.nextFrame == 0 || now > gWin.nextFrame + 4 * kFrameNs) {
            gWin.nextFrame = now + kFrameNs;  // resync after a stall rather than racing to catch up
        } else {
            if (now < gWin.nextFrame) SleepUntil(gWin.nextFrame);
            gWin.nextFrame += kFrameNs;
        }
    }
    TickFrame();
}

void WaitMilliseconds(int ms) {
    if (!gWin.alive || ms <= 0) return;
    if (!gWin.pacing) {
        // Fake time: the wait passes as whole frames of the test clock.
        const int frames = (ms * 60 + 999) / 1000;
        for (int i = 0; i < frames && !plat::ProcessEvents(); ++i) TickFrame();
        return;
    }
    const uint32_t end = SDL_GetTicks() + static_cast<uint32_t>(ms);
    while (!plat::ProcessEvents()) {
        const int32_t left = static_cast<int32_t>(end - SDL_GetTicks());
        if (left <= 0) break;
        SDL_Delay(static_cast<Uint32>(std::min(left, 5)));
    }
    gWin.nextFrame = 0;
}

void WaitAnyKey() {
    if (!gWin.alive) return;
    plat::TakeAnyKeyPressed();
    const uint32_t before = ReadPadState();
    uint32_t previous = before;
    for (int guard = 0; !plat::ProcessEvents(); ++guard) {
        if (plat::TakeAnyKeyPressed()) break;
        const uint32_t pad = ReadPadState();
        if (pad & ~previous) break;  // a newly pressed scripted or pad bit
        previous = pad;
        if (!gWin.pacing) {
            TickFrame();
            if (guard > 1000000) break;
        } else {
            SDL_Delay(5);
        }
    }
    gWin.nextFrame = 0;
}

int GetMillisecondClock() {
    if (gWin.clock) return gWin.clock();
    return static_cast<int>(SDL_GetTicks());
}

int RandomUpTo(int n) {
    if (n <= 0) return 0;
    const uint64_t range = static_cast<uint64_t>(n) + 1;
    return static_cast<int>((static_cast<uint64_t>(gWin.random()) * range) >> 32);
}

// ---- seams -----------------------------------------------------------------

void SetClockSource(std::function<int()> clock) { gWin.clock = std::move(clock); }
void SeedRandom(uint32_t seed) { gWin.random.seed(seed); }
void SetFramePacing(bool on) { gWin.pacing = on; }
void SetFlipHook(std::function<void()> hook) { gWin.flipHook = std::move(hook); }
void RequestWindowClose() { gWin.closed = true; }
int GetFlipCount() { return gWin.ticks; }

std::string RendererName() {
    SDL_RendererInfo info{};
    if (!gWin.renderer || SDL_GetRendererInfo(gWin.renderer, &info) != 0 || !info.name) return "";
    return info.name;
}

void SetManualAudio(bool on) { gWin.manualAudio = on; }

bool ReadBackBuffer(std::vector<uint32_t>& pixels) {
    if (!gWin.alive) return false;
    pixels.assign(static_cast<size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT, 0);
    plat::RestoreDrawTarget();
    return SDL_RenderReadPixels(gWin.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                SCREEN_WIDTH * 4) == 0;
}

uint32_t ReadBackBufferPixel(int x, int y) {
    if (!gWin.alive || x < 0 || y < 0 || x >= SCREEN_WIDTH || y >= SCREEN_HEIGHT) return 0;
    uint32_t pixel = 0;
    SDL_Rect r{x, y, 1, 1};
    plat::RestoreDrawTarget();
    SDL_RenderReadPixels(gWin.renderer, &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    return pixel;
}

bool SaveBackBufferPng(const std::string& path) {
    std::vector<uint32_t> pixels;
    if (!ReadBackBuffer(pixels)) return false;
    RgbaImage image;
    image.width = SCREEN_WIDTH;
    image.height = SCREEN_HEIGHT;
    image.pixels.resize(pixels.size() * 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        image.pixels[i * 4 + 0] = (pixels[i] >> 16) & 0xFF;
        image.pixels[i * 4 + 1] = (pixels[i] >> 8) & 0xFF;
        image.pixels[i * 4 + 2] = pixels[i] & 0xFF;
        image.pixels[i * 4 + 3] = 255;
    }
    std::vector<uint8_t> png;
    return EncodePng(image, png) && WriteWholeFile(path, png);
}
