/*
 * Runs the title screen from loading to leaving. RunTitle loads pictures, music and fonts into
 * gTitle, reads the settings into gConfig, plays the intro and then loops on the pulsing prompt.
 * START opens RunFileSelect from inside that loop; a cancel goes back to the prompt, and other
 * results leave it. RunTitle returns 0 when the game should go on, after releasing images and
 * music, and -1 when the window was closed.
 */
#include "shell/title.h"

#include <algorithm>
#include <string>

#include "platform/platform.h"
#include "shell/config.h"
#include "shell/file_select.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/sound_bank.h"

namespace {

enum TitlePicture { PICTURE_BACKGROUND = 0, PICTURE_INTRO_BACKGROUND, PICTURE_LOGO, PICTURE_PRESS };

void DrawPromptScreen(int promptOpacity, const std::string& keyHints) {
    DrawImage(0, 0, gTitle.pictures[PICTURE_BACKGROUND], 1);
    // Only the prompt picture pulses; the mode goes back to opaque before the text, which would
    // otherwise fade with it.
    SetBlendMode(BLEND_ALPHA, promptOpacity);
    DrawImageRotated(320, 340, 1.0, 0.0, gTitle.pictures[PICTURE_PRESS], 1, 0);
    SetBlendMode(BLEND_OPAQUE, 255);
    const std::string lines[] = {keyHints, "ソルベッタ　Linux版"};
    for (int i = 0; i < 2; ++i) {
        // Centres each line on x 320: a width of 200 starts at 220.
        const int width = MeasureTextWithFont(lines[i].c_str(), gTitle.fonts[TITLE_FONT_CREDIT]);
        DrawTextWithFont(320 - width / 2, 420 + 22 * i, lines[i].c_str(), MakeColor(255, 255, 255),
                         gTitle.fonts[TITLE_FONT_CREDIT]);
    }
}

}  // namespace

// Our own line under the prompt names the keys a new player needs first
// (START starts the game here and opens the menu in the field; SELECT
// raises the status bar, the only place the field shows the party's HP).
std::string TitleKeyHints() {
    const auto key = [](int buttons) { return KeyboardKeyName(static_cast<uint32_t>(buttons)); };
    return key(gConfig.buttonStart) + "：スタート／メニュー　" + key(gConfig.buttonA) + "：決定　" +
           key(gConfig.buttonB) + "：キャンセル　" + key(gConfig.buttonSelect) + "：ステータス　矢印キー：移動";
}

void LoadTitleResources() {
    SetColorKey(KEY_R, KEY_G, KEY_B);
    gTitle.pictures[PICTURE_BACKGROUND] = LoadImageFile(".\\Graphic\\Title2.png");
    gTitle.pictures[PICTURE_INTRO_BACKGROUND] = LoadImageFile(".\\Graphic\\Title2-Logo.png");
    gTitle.pictures[PICTURE_LOGO] = LoadImageFile(".\\Graphic\\Title2Logo.png");
    gTitle.pictures[PICTURE_PRESS] = LoadImageFile(".\\Graphic\\Press.png");
    gTitle.music = LoadSoundFile(".\\BGM\\Title.mp3", 3);
    gTitle.fonts[TITLE_FONT_TEXT] = CreateFontHandle(FONT_GOTHIC, 20, 3, FONT_TYPE_ANTIALIAS);
    gTitle.fonts[TITLE_FONT_LABEL] = CreateFontHandle(FONT_POP, 20, 3, FONT_TYPE_ANTIALIAS_EDGE);
    gTitle.fonts[TITLE_FONT_CREDIT] = CreateFontHandle(FONT_POP, 14, 2, FONT_TYPE_ANTIALIAS_EDGE);
    gTitle.fonts[TITLE_FONT_LARGE] = CreateFontHandle(FONT_POP, 48, 4, FONT_TYPE_ANTIALIAS_EDGE);
    gTitle.fonts[TITLE_FONT_MEDIUM] = CreateFontHandle(FONT_POP, 24, 2, FONT_TYPE_ANTIALIAS_EDGE);
}

// Overwrites four handles without releasing them, so the old fonts must already be gone; the
// credit font keeps its handle. Sizes and types repeat those of LoadTitleResources and must change
// together with them.
void RecreateTitleFonts() {
    gTitle.fonts[TITLE_FONT_TEXT] = CreateFontHandle(FONT_GOTHIC, 20, 3, FONT_TYPE_ANTIALIAS);
    gTitle.fonts[TITLE_FONT_LABEL] = CreateFontHandle(FONT_POP, 20, 3, FONT_TYPE_ANTIALIAS_EDGE);
    gTitle.fonts[TITLE_FONT_LARGE] = CreateFontHandle(FONT_POP, 48, 4, FONT_TYPE_ANTIALIAS_EDGE);
    gTitle.fonts[TITLE_FONT_MEDIUM] = CreateFontHandle(FONT_POP, 24, 2, FONT_TYPE_ANTIALIAS_EDGE);
}

int RunTitle() {
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    LoadTitleResources();
    // Read before the music starts and before the prompt, which need its volume and button
    // bindings.
    gConfig = ReadConfigFile(CONFIG_FILE);
    SetSoundVolume(gConfig.bgmVolume, gTitle.music);
    PlaySoundHandle(gTitle.music, PLAY_BACKGROUND, 1);

    // Intro: the logo drops in while a white veil fades (64 frames, no input).
    int logoY = -270;
    // The drop slows by half a pixel per frame: the logo goes from -270 to -254, then -238, and
    // reaches 0 on frame 30, where the clamp holds it.
    double speed = 16;
    int veil = 255;
    const bool open = RunFrameLoop(previous, [&](const FrameInput&) {
        logoY = static_cast<int>(logoY + speed);
        speed = std::max(speed - 0.5, 0.0);
        if (logoY > 0) logoY = 0;
        ClearDrawTarget();
        DrawImage(0, 0, gTitle.pictures[PICTURE_INTRO_BACKGROUND], 1);
        DrawImage(0, logoY, gTitle.pictures[PICTURE_LOGO], 1);
        SetBlendMode(BLEND_ALPHA, veil);
        DrawRectShape(0, 0, 640, 480, MakeColor(255, 255, 255), 1);
        SetBlendMode(BLEND_OPAQUE, 255);
        // From 255 in steps of 4, frame 64 is drawn at 3 and then gives -1, which ends the intro.
        veil -= 4;
        return veil < 0 ? LoopStep::Last : LoopStep::Next;
    });
    if (!open) return -1;

    // The pulsing prompt.
    int prompt = 0, step = 4;
    bool chosen = false;
    const std::string keyHints = TitleKeyHints();
    const bool stillOpen = RunFrameLoop(previous, [&](const FrameInput& in) {
        prompt += step;
        // The step turns once the value has passed an end: 252, 256, 252 at the top and 0, -4, 0
        // at the bottom.
        if (prompt > 255 || prompt < 0) step = -step;
        ClearDrawTarget();
        DrawPromptScreen(prompt, keyHints);
        if (in.pressed & static_cast<uint32_t>(gConfig.buttonStart)) {
            PlaySoundFile(".\\SE\\Start.wav");
            const int result = RunFileSelect();
            // Compares the low byte alone, so higher bits in the result do not hide a cancel.
            if ((result & 0xFF) == 1) {
                // Cancelled: back to the prompt.  The input is taken as read, so a
                // START still held does not open the file select again at once.
                TakeInputAfterScreen(previous);
                return LoopStep::NextWithoutFlip;
            }
            // A window closed during the file select leaves `chosen` false, so RunTitle returns -1
            // instead of starting a game.
            chosen = PumpWindowMessages() == 0;
            return LoopStep::Exit;
        }
        return LoopStep::Next;
    });
    if (!stillOpen || !chosen) return -1;
    // Images and music go here; the title's fonts are not released.
    ReleaseAllImages();
    StopSoundHandle(gTitle.music);
    ReleaseHandle(gTitle.music);
    gTitle.music = 0;
    return 0;
}
