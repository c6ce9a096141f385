// The headless test harness: runs the game library under SDL's dummy video
// and audio drivers with a fake clock that advances one frame per flip, a
// seeded random generator, scripted input and a window close at a chosen
// frame.  The back buffer can be read back and dumped as PNG.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/seams.h"

class HeadlessGame {
public:
    // Starts the platform as the game does (640 x 480 back buffer), with
    // the given folder as the game folder ("" keeps the current one).
    explicit HeadlessGame(const std::string& gameFolder = "", uint32_t seed = 1);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    bool Started() const { return started_; }
    // The pad mask for frame i (counted in flips); frames past the end read 0.
    void ScriptPad(std::vector<uint32_t> perFrame);
    // Holds `mask` for `frames` frames, appended to the script.
    void HoldPad(uint32_t mask, int frames);
    // The mouse for frame i (counted in flips); past the end no button is
    // held and the pointer stays where the script left it.
    void ScriptMouse(std::vector<MouseState> perFrame);
    // Runs `action` right after the flip that makes the frame count `frame`.
    void AtFrame(int frame, std::function<void()> action);
    // The window closes when this many flips have happened.
    void CloseAtFrame(int frame);
    int Frame() const;
    // The fake clock in milliseconds (1000 / 60 per flip, rounded down).
    int Clock() const;

    // Back-buffer pixel as 0xAARRGGBB.
    uint32_t Pixel(int x, int y) const;
    // Writes <build>/test-output/<name>.png; returns the path.
    std::string SavePng(const std::string& name) const;

    // A fresh empty folder under the test output folder.
    static std::string TempFolder(const std::string& name);
    // The generated game folder (made by the test run's set-up, or here on
    // first use when the test binary runs by itself).  Read only.
    static const std::string& GeneratedGame();
    // A private copy of the generated game, for tests that write save or
    // settings files.
    static std::string GeneratedGameCopy(const std::string& name);

private:
    bool started_ = false;
    std::vector<uint32_t> script_;
    std::vector<MouseState> mouseScript_;
    int closeAt_ = -1;
    std::multimap<int, std::function<void()>> actions_;
};

// 0xRRGGBB of an 0xAARRGGBB pixel.
constexpr uint32_t Rgb(uint32_t argb) { return argb & 0xFFFFFF; }

// A new picture of `width` x `height` pixels, all of the opaque colour
// `rgb` (0xRRGGBB); the platform must be started.
int FlatPicture(int width, int height, uint32_t rgb);
