// The platform layer: window, frame pacing, drawing, pictures, text, sound,
// input, files, clock and random numbers, under the names the game calls.
//
// Every resource is a plain int handle drawn from one counter that never
// reuses a number: -1 is failure, 0 is "none", and every operation on -1, 0
// or a released handle does nothing.  After ShutdownPlatform every call is a
// harmless no-op and PumpWindowMessages keeps reporting the window closed.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>

// A drawing colour, 0xRRGGBB with exact 8-bit channels.
using Color = uint32_t;

// ---------------------------------------------------------------------------
// Window, frame and time
// ---------------------------------------------------------------------------
constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
constexpr int DRAW_TARGET_BACK_BUFFER = -2;

void SetWindowedMode(int windowed);
void SetLogOutputEnabled(int enabled);
void SetWindowTitle(const char* title);
// 0 on success, -1 when no window and renderer could be made.  A missing
// audio device is not a failure: the game then plays in silence.
int InitPlatform();
int SetScreenMode(int width, int height, int colorBits, int refreshRate);
// 0: while the window is minimised or has lost focus, the event routine
// blocks until it is active again (close still ends the wait).
void SetRunWhenInactive(int run);
void SetDrawTarget(int target);
void ShutdownPlatform();
// 0 while the window is open; non-zero once it has been closed, for ever.
int PumpWindowMessages();
// Presents the back buffer (which keeps its contents) and waits so that the
// game runs at 60 frames per second whatever the display's refresh rate.
void FlipScreen();
void WaitMilliseconds(int ms);
// Waits for a key or button pressed after the call; returns on close.
void WaitAnyKey();
int GetMillisecondClock();
// A whole number from 0 to n, both included; n <= 0 gives 0.
int RandomUpTo(int n);

// ---------------------------------------------------------------------------
// Draw state and shapes
// ---------------------------------------------------------------------------
constexpr int FILTER_NEAREST = 0;
constexpr int FILTER_BILINEAR = 1;
constexpr int BLEND_OPAQUE = 0;
constexpr int BLEND_ALPHA = 1;

void SetTextureFilter(int mode);
// The value (alpha mode only) is clamped to 0..255.
void SetBlendMode(int mode, int value);
// Multiplies the colours of pictures; each channel is clamped to 0..255.
void SetDrawTint(int r, int g, int b);
void ClearDrawTarget();
Color MakeColor(int r, int g, int b);
// The screen's 16-bit (5-6-5) packing, for the places that compare colours
// as the 16-bit screen would: colours that pack alike count as equal.
uint16_t PackColor16(int r, int g, int b);
// The key colour applied to pictures loaded after the call.
void SetColorKey(int r, int g, int b);
constexpr int KEY_R = 0, KEY_G = 123, KEY_B = 140;

// Rectangles are half-open: (x1,y1) is drawn, (x2,y2) is not.
void DrawRectShape(int x1, int y1, int x2, int y2, Color color, int fill);
void DrawCircleShape(int x, int y, int radius, Color color, int fill);
void DrawEllipseShape(int x, int y, int rx, int ry, Color color, int fill);
void DrawTriangleShape(int x1, int y1, int x2, int y2, int x3, int y3, Color color, int fill);
void DrawLineShape(int x1, int y1, int x2, int y2, Color color);

// ---------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------
// PNG, BMP or JPEG (chosen by content).  -1 when the file is missing or bad.
int LoadImageFile(const char* path);
// Loaded like any picture; kept for the callers that name it.
int LoadBlendMaskImage(const char* path);
// 0 and the size on success; -1 and 0 x 0 for an invalid handle.
int GetImageSize(int handle, int* width, int* height);
// trans 0 draws without transparency (key pixels and alpha show as opaque).
void DrawImage(int x, int y, int handle, int trans);
// Corners in any order: reversed coordinates mirror the picture.
void DrawImageStretched(int x1, int y1, int x2, int y2, int handle, int trans);
// Centred on (cx, cy); angle in radians, clockwise on screen.
void DrawImageRotated(double cx, double cy, double scale, double angle, int handle, int trans,
                      int mirror);
// Corners top-left, top-right, bottom-right, bottom-left (two triangles).
void DrawImageQuad(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                   double y4, int handle, int trans);
// An unscaled part of a picture; the source is clipped to the picture.
void DrawImagePart(int dx, int dy, int sx, int sy, int w, int h, int handle, int trans,
                   int mirror = 0);
int CreateBlankImage(int width, int height);
// Copies a rectangle of the back buffer into a picture made by CreateBlankImage.
void CaptureScreenToImage(int x1, int y1, int x2, int y2, int handle);
int CreateSubImage(int sx, int sy, int width, int height, int parent);
// Releases a handle of any kind (picture, pixel image, font, sound, file).
void ReleaseHandle(int handle);
// Every picture, captures and sub-pictures included.
void ReleaseAllImages();

// ---------------------------------------------------------------------------
// Pixel images: CPU-side RGBA pictures with exact 8-bit reads.
// ---------------------------------------------------------------------------
int LoadPixelImage(const char* path);
int CreatePixelImage(int width, int height);
int GetPixelImageSize(int handle, int* width, int* height);
// 0 on success; -1 (and all channels 0) outside the picture or on a bad handle.
int ReadPixel(int handle, int x, int y, int* r, int* g, int* b, int* a);
void WritePixel(int handle, int x, int y, int r, int g, int b, int a);
// The rows of RGBA bytes, width * 4 bytes a row; nullptr for a bad handle.
const uint8_t* GetPixelImageData(int handle, int* width, int* height);
// A drawable picture of the pixel image, alpha as written, no colour key.
int CreateImageFromPixelImage(int handle);
void ReleasePixelImage(int handle);

// ---------------------------------------------------------------------------
// Fonts and text (UTF-8)
// ---------------------------------------------------------------------------
constexpr int FONT_TYPE_EDGE = 1;
constexpr int FONT_TYPE_ANTIALIAS = 2;
constexpr int FONT_TYPE_NORMAL = 0;
constexpr int FONT_TYPE_ANTIALIAS_EDGE = 3;

// size is the character cell height in pixels; thickness -1 means 6.
int CreateFontHandle(const char* face, int size, int thickness, int type);
void ReleaseAllFonts();
void SetDefaultFontSize(int size);
int MeasureTextWithFont(const char* text, int font);
int MeasureFormattedTextDefaultFont(const char* format, ...) __attribute__((format(printf, 1, 2)));
int MeasureFormattedTextWithFont(int font, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// Top-left at (x, y).  Edged fonts draw a 1-pixel edge in edgeColor.
void DrawTextWithFont(int x, int y, const char* text, Color color, int font, Color edgeColor = 0);
void DrawTextDefaultFont(int x, int y, const char* text, Color color);
void DrawFormattedTextDefaultFont(int x, int y, Color color, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void DrawFormattedTextWithFont(int x, int y, Color color, int font, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

// ---------------------------------------------------------------------------
// Sound
// ---------------------------------------------------------------------------
constexpr int PLAY_BLOCKING = 0;
constexpr int PLAY_BACKGROUND = 1;
constexpr int PLAY_LOOP = 3;

// The whole file (WAV, Ogg Vorbis or MP3, chosen by content) decoded into
// memory; up to `buffers` plays of one handle overlap.  -1 on failure.
int LoadSoundFile(const char* path, int buffers = 3);
// restart 0 resumes from where the sound was stopped.  PLAY_BLOCKING returns
// when the sound ends or the window is closed.
void PlaySoundHandle(int handle, int type, int restart = 1);
// Stops every play of the handle and keeps the position for a resume.
void StopSoundHandle(int handle);
int IsSoundPlaying(int handle);
// 0..255 (clamped); applies at once, also to a stopped sound.
void SetSoundVolume(int volume, int handle);
// Absolute playback rate in Hz (the file's own rate until set).
void SetSoundFrequency(int hz, int handle);
void SetSoundLoopStart(int ms, int handle);
void ReleaseAllSounds();
void StopMusicChannel();

// ---------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------
constexpr int PAD_KEYBOARD_AND_PAD1 = 0x1001;
constexpr uint32_t PAD_DOWN = 0x1, PAD_LEFT = 0x2, PAD_RIGHT = 0x4, PAD_UP = 0x8;
// Pad button n (1..PAD_BUTTON_COUNT) is bit 0x10 << (n - 1).
constexpr int PAD_BUTTON_COUNT = 12;
constexpr uint32_t PadButtonBit(int n) { return 0x10u << (n - 1); }
// Every pad button's bit: the input mask holds these and the directions.
constexpr uint32_t PAD_BUTTON_BITS = PadButtonBit(PAD_BUTTON_COUNT + 1) - PadButtonBit(1);

uint32_t ReadPadState(int which = PAD_KEYBOARD_AND_PAD1);
// The name of the first keyboard key that sets a bit of `buttons` ("Escape",
// "Z", ...), "" when none does.
std::string KeyboardKeyName(uint32_t buttons);
// Bit 0 left, bit 1 right, bit 2 middle.
int ReadMouseButtons();
// In 640 x 480 screen pixels.
void GetMousePosition(int* x, int* y);

// ---------------------------------------------------------------------------
// Files.  Names are Windows style (".\Graphic\X.png"), relative to the game
// folder; each path part falls back to a case-insensitive match.
// ---------------------------------------------------------------------------
// The real path for a game path; when no file matches, the mapped path.
std::string ResolveGamePath(const char* path);
// fopen on a game path (for the standard C library reads and writes).
FILE* OpenGameFile(const char* path, const char* mode);
// -1 when the file cannot be opened.
int OpenDataFile(const char* path);
// Reads a line without its CR / LF, at most size - 1 bytes a call (a longer
// line is returned in pieces).  Returns the bytes read, or -1 at the end.
int ReadLine(int handle, char* buffer, int size = 100);
// Only "%d": 1 when a number was read, -1 at the end or on a mismatch.
int ScanFromFile(int handle, const char* format, int* value);
int IsEndOfFile(int handle);
void CloseDataFile(int handle);
