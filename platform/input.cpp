// Keyboard and the first game controller merged into one pad mask, and the
// mouse in screen pixels.
#include <SDL.h>

#include <functional>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/seams.h"

namespace {

// Answers polls for pad and mouse state, reading SDL at the moment of the call instead of keeping
// its own copy of what is held down. gPad and gPadId change together in OpenFirstPad and ClosePad,
// which InputHandleEvent calls as controllers come and go; PadMask gives 0 while none is open. The
// same handler latches fresh presses in gAnyKeyPressed for TakeAnyKeyPressed to collect. A
// scripted source, once set, takes the place of the hardware in the read functions at the end.
SDL_GameController* gPad = nullptr;
SDL_JoystickID gPadId = -1;
bool gAnyKeyPressed = false;
std::function<uint32_t()> gScriptedPad;
std::function<MouseState()> gScriptedMouse;

struct KeyBit {
    SDL_Scancode key;
    uint32_t bit;
};

// Keys by position (scancodes), as the pad buttons 1 to 10.
constexpr KeyBit kKeyMap[] = {
    {SDL_SCANCODE_DOWN, PAD_DOWN},        {SDL_SCANCODE_KP_2, PAD_DOWN},
    {SDL_SCANCODE_LEFT, PAD_LEFT},        {SDL_SCANCODE_KP_4, PAD_LEFT},
    {SDL_SCANCODE_RIGHT, PAD_RIGHT},      {SDL_SCANCODE_KP_6, PAD_RIGHT},
    {SDL_SCANCODE_UP, PAD_UP},            {SDL_SCANCODE_KP_8, PAD_UP},
    {SDL_SCANCODE_Z, PadButtonBit(1)},    {SDL_SCANCODE_X, PadButtonBit(2)},
    {SDL_SCANCODE_C, PadButtonBit(3)},    {SDL_SCANCODE_A, PadButtonBit(4)},
    {SDL_SCANCODE_S, PadButtonBit(5)},    {SDL_SCANCODE_D, PadButtonBit(6)},
    {SDL_SCANCODE_Q, PadButtonBit(7)},    {SDL_SCANCODE_W, PadButtonBit(8)},
    {SDL_SCANCODE_ESCAPE, PadButtonBit(9)}, {SDL_SCANCODE_SPACE, PadButtonBit(10)},
};

struct PadBit {
    SDL_GameControllerButton button;
    uint32_t bit;
};

// Face buttons as A B C D, shoulders as L and R, Start and Back as START
// and SELECT: the default key bindings then fit a modern pad.
constexpr PadBit kPadMap[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PAD_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PAD_LEFT},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PAD_RIGHT},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PAD_UP},
    {SDL_CONTROLLER_BUTTON_A, PadButtonBit(1)},
    {SDL_CONTROLLER_BUTTON_B, PadButtonBit(2)},
    {SDL_CONTROLLER_BUTTON_X, PadButtonBit(3)},
    {SDL_CONTROLLER_BUTTON_Y, PadButtonBit(4)},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButtonBit(7)},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButtonBit(8)},
    {SDL_CONTROLLER_BUTTON_START, PadButtonBit(9)},
    {SDL_CONTROLLER_BUTTON_BACK, PadButtonBit(10)},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, PadButtonBit(11)},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadButtonBit(12)},
};

constexpr Sint16 kStickThreshold = 16384;
constexpr Sint16 kTriggerThreshold = 8192;

void OpenFirstPad() {
    // Device indices shift as controllers come and go, so the pad is remembered by its instance
    // id. A controller that fails to open leaves gPad null and the scan goes on; with a pad
    // already open the loop does not run.
    for (int i = 0; i < SDL_NumJoysticks() && !gPad; ++i) {
        if (!SDL_IsGameController(i)) continue;
        gPad = SDL_GameControllerOpen(i);
        if (gPad) gPadId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gPad));
    }
}

void ClosePad() {
    if (gPad) SDL_GameControllerClose(gPad);
    gPad = nullptr;
    gPadId = -1;
}

}  // namespace

// The first row of kKeyMap sharing a bit with the mask wins, so table order decides: PAD_DOWN
// gives the arrow key's name, not that of keypad 2.
std::string KeyboardKeyName(uint32_t buttons) {
    for (const KeyBit& k : kKeyMap)
        if (k.bit & buttons) return SDL_GetScancodeName(k.key);
    return "";
}

namespace {

uint32_t KeyboardMask() {
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    return plat::KeyboardMaskFrom(keys, count);
}

uint32_t PadMask() {
    if (!gPad) return 0;
    uint32_t mask = 0;
    for (const PadBit& p : kPadMap)
        if (SDL_GameControllerGetButton(gPad, p.button)) mask |= p.bit;
    const Sint16 x = SDL_GameControllerGetAxis(gPad, SDL_CONTROLLER_AXIS_LEFTX);
    const Sint16 y = SDL_GameControllerGetAxis(gPad, SDL_CONTROLLER_AXIS_LEFTY);
    // SDL's y axis grows downwards, so negative y is up. The threshold is about half of full
    // deflection: x = -20000 with y = 20000 adds PAD_LEFT and PAD_DOWN to what the d-pad set.
    if (x <= -kStickThreshold) mask |= PAD_LEFT;
    if (x >= kStickThreshold) mask |= PAD_RIGHT;
    if (y <= -kStickThreshold) mask |= PAD_UP;
    if (y >= kStickThreshold) mask |= PAD_DOWN;
    // SDL reports triggers as axes from 0 to 32767, so they cannot sit in kPadMap; a quarter of
    // the travel counts as pressed.
    if (SDL_GameControllerGetAxis(gPad, SDL_CONTROLLER_AXIS_TRIGGERLEFT) >= kTriggerThreshold)
        mask |= PadButtonBit(5);
    if (SDL_GameControllerGetAxis(gPad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) >= kTriggerThreshold)
        mask |= PadButtonBit(6);
    return mask;
}

}  // namespace

namespace plat {

void InputInit() {
    gAnyKeyPressed = false;
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) OpenFirstPad();
}

void InputShutdown() { ClosePad(); }

void InputHandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
            if (!e.key.repeat) gAnyKeyPressed = true;
            break;
        case SDL_CONTROLLERBUTTONDOWN: gAnyKeyPressed = true; break;
        case SDL_CONTROLLERDEVICEADDED:
            // SDL puts a device index in this event but an instance id in the removal event, so
            // only the latter can be compared with gPadId.
            if (!gPad) OpenFirstPad();
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (e.cdevice.which == gPadId) {
                ClosePad();
                OpenFirstPad();
            }
            break;
        default: break;
    }
}

uint32_t KeyboardMaskFrom(const Uint8* keys, int count) {
    uint32_t mask = 0;
    // Scancodes at or past count are skipped, which keeps a short array from being read past its
    // end.
    for (const KeyBit& k : kKeyMap)
        if (k.key < count && keys[k.key]) mask |= k.bit;
    return mask;
}

// SDL numbers the middle button 2 and the right one 3; the game wants right
// in bit 1 and middle in bit 2.
int MouseMaskFrom(Uint32 b) {
    int mask = 0;
    if (b & SDL_BUTTON(SDL_BUTTON_LEFT)) mask |= 1;
    if (b & SDL_BUTTON(SDL_BUTTON_RIGHT)) mask |= 2;
    if (b & SDL_BUTTON(SDL_BUTTON_MIDDLE)) mask |= 4;
    return mask;
}

// Drops just the latched press; keys still held go on showing in ReadPadState, which reads them
// live.
void InputClearHeld() { gAnyKeyPressed = false; }

bool TakeAnyKeyPressed() {
    const bool pressed = gAnyKeyPressed;
    gAnyKeyPressed = false;
    return pressed;
}

}  // namespace plat

// Passing an empty function brings the hardware back. A scripted mask replaces keyboard and
// controller and is not merged with them.
void SetScriptedPad(std::function<uint32_t()> pad) { gScriptedPad = std::move(pad); }
void SetScriptedMouse(std::function<MouseState()> mouse) { gScriptedMouse = std::move(mouse); }

uint32_t ReadPadState(int) {
    // Polled in tight loops that neither pump nor flip, so it keeps the
    // window's events moving itself.
    if (plat::ProcessEvents()) return 0;
    plat::NotePadRead();
    if (gScriptedPad) return gScriptedPad();
    return KeyboardMask() | PadMask();
}

int ReadMouseButtons() {
    if (plat::ProcessEvents()) return 0;
    if (gScriptedMouse) return gScriptedMouse().buttons;
    return plat::MouseMaskFrom(SDL_GetMouseState(nullptr, nullptr));
}

void GetMousePosition(int* x, int* y) {
    // These zeros are what the caller gets while the platform is not alive. Unlike the two reads
    // above, this one processes no events first.
    int wx = 0, wy = 0, sx = 0, sy = 0;
    if (plat::Alive() && gScriptedMouse) {
        const MouseState m = gScriptedMouse();
        sx = m.x;
        sy = m.y;
    } else if (plat::Alive()) {
        SDL_GetMouseState(&wx, &wy);
        plat::WindowToScreen(wx, wy, &sx, &sy);
    }
    if (x) *x = sx;
    if (y) *y = sy;
}
