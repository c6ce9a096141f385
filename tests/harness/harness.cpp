/*
 * Drives the game from the flip count instead of real time and real devices. The constructor hooks
 * the platform's clock, pad, mouse and flip, then starts it; each hook looks up what belongs to
 * the current frame in the scripts and actions the test has stored. The hooks reach those through
 * one shared pointer, so one game must be destroyed before the next is made. The rest reads back
 * the screen and prepares folders and pictures for tests.
 */
#include "harness/harness.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/platform.h"
#include "platform/seams.h"

namespace fs = std::filesystem;

namespace {
// The hooks are lambdas without captures, so this pointer is their only way to the live game's
// scripts.
HeadlessGame* gCurrent = nullptr;
}

HeadlessGame::HeadlessGame(const std::string& gameFolder, uint32_t seed) {
    // The last argument 0 keeps a value already in the environment, so a run can choose a real
    // driver and see the window.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    gCurrent = this;
    if (!gameFolder.empty()) SetGameFolder(gameFolder);
    SetFramePacing(false);
    // Under the dummy driver the window shows nobody anything.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    SetPresenting(!driver || std::string(driver) != "dummy");
    SetManualAudio(true);
    SeedRandom(seed);
    // Multiplying before dividing keeps the rounding from adding up: flips 1, 2 and 3 read 16, 33
    // and 50 ms, and flip 60 reads exactly 1000.
    SetClockSource([] { return GetFlipCount() * 1000 / 60; });
    SetScriptedPad([] {
        const int frame = GetFlipCount();
        const auto& script = gCurrent->script_;
        return frame < static_cast<int>(script.size()) ? script[static_cast<size_t>(frame)] : 0u;
    });
    SetScriptedMouse([] {
        const int frame = GetFlipCount();
        const auto& script = gCurrent->mouseScript_;
        if (script.empty()) return MouseState{};
        if (frame < static_cast<int>(script.size())) return script[static_cast<size_t>(frame)];
        MouseState last = script.back();
        last.buttons = 0;
        return last;
    });
    SetFlipHook([] {
        const int frame = GetFlipCount();
        // Copied first: an action may schedule further actions.
        std::vector<std::function<void()>> due;
        // Actions of one frame run in the order they were added. One added for this same frame by
        // a running action misses this pass.
        auto [from, to] = gCurrent->actions_.equal_range(frame);
        for (auto it = from; it != to; ++it) due.push_back(it->second);
        for (auto& action : due) action();
        // The test is >=, so the request is repeated at every later flip; -1 means no close is
        // planned.
        if (gCurrent->closeAt_ >= 0 && frame >= gCurrent->closeAt_) RequestWindowClose();
    });
    SetWindowedMode(1);
    started_ = InitPlatform() == 0;
    if (started_) {
        SetScreenMode(SCREEN_WIDTH, SCREEN_HEIGHT, 16, 60);
        SetRunWhenInactive(1);
        SetDrawTarget(DRAW_TARGET_BACK_BUFFER);
    }
}

// The hooks dereference gCurrent, so they are removed before it is cleared.
HeadlessGame::~HeadlessGame() {
    ShutdownPlatform();
    SetScriptedPad(nullptr);
    SetScriptedMouse(nullptr);
    SetFlipHook(nullptr);
    SetClockSource(nullptr);
    SetFramePacing(true);
    SetPresenting(true);
    SetManualAudio(false);
    SetGameFolder(".");
    // Draw state is global and sticky; the next test starts from the defaults.
    SetBlendMode(BLEND_OPAQUE, 255);
    SetDrawTint(255, 255, 255);
    SetTextureFilter(FILTER_NEAREST);
    SetColorKey(KEY_R, KEY_G, KEY_B);
    gCurrent = nullptr;
}

void HeadlessGame::ScriptPad(std::vector<uint32_t> perFrame) { script_ = std::move(perFrame); }

// After a script of 10 frames, holding for 3 covers frames 10 to 12.
void HeadlessGame::HoldPad(uint32_t mask, int frames) { script_.insert(script_.end(), static_cast<size_t>(frames), mask); }

void HeadlessGame::ScriptMouse(std::vector<MouseState> perFrame) { mouseScript_ = std::move(perFrame); }

void HeadlessGame::CloseAtFrame(int frame) { closeAt_ = frame; }

void HeadlessGame::AtFrame(int frame, std::function<void()> action) { actions_.emplace(frame, std::move(action)); }

int HeadlessGame::Frame() const { return GetFlipCount(); }

int HeadlessGame::Clock() const { return GetMillisecondClock(); }

uint32_t HeadlessGame::Pixel(int x, int y) const { return ReadBackBufferPixel(x, y); }

std::string HeadlessGame::SavePng(const std::string& name) const {
    fs::create_directories(TEST_OUTPUT_DIR);
    const std::string path = std::string(TEST_OUTPUT_DIR) + "/" + name + ".png";
    SaveBackBufferPng(path);
    return path;
}

std::string HeadlessGame::TempFolder(const std::string& name) {
    // Tests run in parallel processes: each gets folders of its own.
    const fs::path path = fs::path(TEST_OUTPUT_DIR) / "tmp" / (name + "-" + std::to_string(getpid()));
    // A second call with the same name in one process empties the folder the first call returned.
    fs::remove_all(path);
    fs::create_directories(path);
    return path.string();
}

const std::string& HeadlessGame::GeneratedGame() {
    static const std::string folder = [] {
        const std::string dir = TEST_GAME_DIR;
        // This one file stands for the whole set: if it exists, nothing is generated.
        if (!fs::exists(fs::path(dir) / "Data" / "EnemyList.txt")) {
            const std::string command = std::string(ASSETGEN_PATH) + " " + dir + " > /dev/null";
            // A failed run yields an empty path, which the static keeps for the rest of the
            // process.
            if (std::system(command.c_str()) != 0) return std::string();
        }
        return dir;
    }();
    return folder;
}

std::string HeadlessGame::GeneratedGameCopy(const std::string& name) {
    const std::string copy = TempFolder(name);
    fs::copy(GeneratedGame(), copy, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    return copy;
}

int FlatPicture(int width, int height, uint32_t rgb) {
    const int pixels = CreatePixelImage(width, height);
    // The shifts bind tighter than the masks: 0xFF8000 splits into 255, 128 and 0.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) WritePixel(pixels, x, y, rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF, 255);
    const int picture = CreateImageFromPixelImage(pixels);
    ReleasePixelImage(pixels);
    return picture;
}
