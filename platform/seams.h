// Seams of the platform layer: the clock, the random generator, the input
// and the frame pacing can be replaced, so that tests drive the game
// frame by frame with a fake clock, a seeded generator and scripted input.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The folder the game's relative paths start from ("." until set).
void SetGameFolder(const std::string& folder);
const std::string& GetGameFolder();

// Told of every game path the game looks up, and whether a file is there
// (the asset consistency test records what the game asks for).
void SetGamePathObserver(std::function<void(const std::string& path, bool found)> observer);

// nullptr restores the real clock.
void SetClockSource(std::function<int()> clock);
void SeedRandom(uint32_t seed);

// When off, FlipScreen and WaitMilliseconds return at once (fake time).
void SetFramePacing(bool on);
// When off, FlipScreen leaves the window as it is instead of showing the
// back buffer in it (headless runs, where nobody looks at the window; the
// back buffer is drawn and read as ever).
void SetPresenting(bool on);
// Called at the end of every FlipScreen (after presenting).
void SetFlipHook(std::function<void()> hook);
// When set, ReadPadState returns this instead of reading the devices.
void SetScriptedPad(std::function<uint32_t()> pad);
// The mouse as ReadMouseButtons (bit 0 left, bit 1 right, bit 2 middle)
// and GetMousePosition (640 x 480 screen pixels) report it.
struct MouseState {
    int buttons = 0;
    int x = 0, y = 0;
};
// When set, the mouse reads return this instead of reading the device.
void SetScriptedMouse(std::function<MouseState()> mouse);
// Behaves as if the player had closed the window.
void RequestWindowClose();
// How many handles (pictures, pixel images, fonts, sounds, files) are held
// now; a test compares it before and after to find a leak.
int CountLiveHandles();
// Counts FlipScreen calls since InitPlatform.
int GetFlipCount();
// The name of the SDL renderer the window draws with ("" without a window).
std::string RendererName();

// Manual audio: no device is opened and sound advances only through
// AdvanceAudio (blocking plays advance it themselves), so tests are exact.
void SetManualAudio(bool on);
// Mixes `frames` stereo frames at the output rate into `out` (may be null).
void AdvanceAudio(int frames, int16_t* out = nullptr);
constexpr int AUDIO_OUTPUT_RATE = 44100;

// Reads the back buffer as 0xAARRGGBB pixels, 640 x 480, row by row.
bool ReadBackBuffer(std::vector<uint32_t>& pixels);
uint32_t ReadBackBufferPixel(int x, int y);
bool SaveBackBufferPng(const std::string& path);
