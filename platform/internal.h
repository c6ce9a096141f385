// Shared state between the platform layer's modules.  Nothing outside
// platform/ includes this file.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace plat {

enum class HandleKind : uint8_t { None, Image, PixelImage, Font, Sound, File };

// A fresh handle number of the given kind; numbers are never reused.
int NewHandle(HandleKind kind);
HandleKind KindOf(int handle);
void ForgetHandle(int handle);
size_t LiveHandleCount();

// True between a successful InitPlatform and ShutdownPlatform.
bool Alive();
// True once the window has been closed (sticky).
bool Closed();
// Processes pending window events; blocks while the window is inactive and
// SetRunWhenInactive(0) is in force.  Returns Closed().
bool ProcessEvents();

// Window coordinates to 640 x 480 screen pixels (the window may be scaled).
bool WindowToScreen(int wx, int wy, int* sx, int* sy);
// Where the 640 x 480 picture is shown in a renderer output of outW x outH
// pixels: scaled to fit, keeping its shape, centred between black bars.
SDL_Rect LetterboxRect(int outW, int outH);
// A point of a window of winW x winH (whose renderer output is outW x outH,
// larger on high-DPI displays) in screen pixels; outside the picture the
// point lies outside 0..639 x 0..479.
void MapWindowPoint(int wx, int wy, int winW, int winH, int outW, int outH, int* sx, int* sy);
// Lets fake time pass when a test's loop polls the pad without flipping.
void NotePadRead();

// Hands SDL's allocations a few freed large blocks again (once per process).
void KeepLargeBlocksForReuse();

SDL_Renderer* Renderer();
SDL_Texture* BackBuffer();
// Puts the renderer back onto the current draw target.
void RestoreDrawTarget();

// The draw state shared by pictures, shapes and text.
struct DrawState {
    int blendMode = 0;       // BLEND_OPAQUE / BLEND_ALPHA
    int blendValue = 255;    // 0..255
    int tintR = 255, tintG = 255, tintB = 255;
    int filter = 0;          // FILTER_NEAREST / FILTER_BILINEAR
    int keyR = 0, keyG = 123, keyB = 140;
    // The alpha to draw with: the blend value in alpha mode, else 255.
    uint8_t Alpha() const { return blendMode == 1 ? static_cast<uint8_t>(blendValue) : 255; }
};
DrawState& State();

// Module life cycle, called by InitPlatform / ShutdownPlatform.
bool ImagesInit();
void ImagesShutdown();
bool TextInit();
void TextShutdown();
bool AudioInit(bool manual);
void AudioShutdown();
void AudioPause(bool paused);
void InputInit();
void InputShutdown();
void InputHandleEvent(const SDL_Event& event);
void InputClearHeld();
void FilesShutdown();

// Per-kind release, dispatched by ReleaseHandle.
void ReleaseImage(int handle);
void ReleasePixel(int handle);
void ReleaseFont(int handle);
void ReleaseSound(int handle);
void ReleaseFile(int handle);

// The pad mask of a keyboard state array (SDL_GetKeyboardState's layout)
// and the game's mouse bits of SDL's mouse button state.
uint32_t KeyboardMaskFrom(const Uint8* keys, int count);
int MouseMaskFrom(Uint32 sdlButtons);

// True when any key or pad button went down since the last call.
bool TakeAnyKeyPressed();

// Source pixels [src, src + srcLen) stretched over target pixels
// [dst, dst + dstLen): one piece of one axis of a cut copy.
struct Piece {
    int src, srcLen, dst, dstLen;
};
// Cuts source pixels [s, s + len) stretched over target pixels
// [d, d + size) to the target's [0, limit): pieces that each lie inside the
// target and, stepped by SDL on their own, show exactly the pixels SDL's
// stretch of the whole copy shows.  A few short pieces lead to a target
// pixel where a long piece keeps in step with the copy; of the ends of a
// piece, the two nearest in step and the furthest are tried, and the one
// from which the next piece reaches furthest is taken.
//
// A draw costs one copy for each piece of one axis with each piece of the
// other, every one a stretch that SDL clips and steps on its own.  Over
// random cuts an axis takes four or five pieces on average; the most that a
// search for the worst cut found (climbing from some twenty million random
// ones) is CUT_AXIS_PIECES_MAX, so up to CUT_AXIS_PIECES_MAX squared, 256,
// copies a draw.  What the cut itself ensures
// is less: each piece takes at least one target pixel, so an axis never
// takes more pieces than the target pixels it covers.  The bound is held
// by a test of random and searched-for cuts, not by the cut.
constexpr int CUT_AXIS_PIECES_MAX = 16;
void CutAxis(int s, int len, int d, int size, int limit, std::vector<Piece>& out);

}  // namespace plat
