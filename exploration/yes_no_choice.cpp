/*
 * Asks a two-way question in a blocking frame loop that handles input first, then redraws scene,
 * message box and choice window in that order, so the window stays on top.
 */
#include "exploration/yes_no_choice.h"

#include "field/field_view.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"

namespace {

constexpr Color WHITE = 0xFFFFFF;
constexpr Color BLACK = 0x000000;
constexpr int BOX_LEFT = 260, BOX_TOP = 200, BOX_RIGHT = 380, BOX_BOTTOM = 280;
constexpr int LABEL_X = 310, YES_Y = 215, NO_Y = 245;
// Each cursor row sits 5 px above its label's: 210 for 215, 240 for 245.
constexpr int CURSOR_X = 270, CURSOR_YES_Y = 210, CURSOR_NO_Y = 240;

}  // namespace

int LoadChoiceCursor() {
    SetColorKey(KEY_R, KEY_G, KEY_B);
    return LoadImageFile(".\\Graphic\\icon.bmp");
}

void DrawYesNoChoice(YesNo choice, int cursorPicture) {
    DrawRectShape(BOX_LEFT, BOX_TOP, BOX_RIGHT, BOX_BOTTOM, WHITE, 1);
    DrawTextWithFont(LABEL_X, YES_Y, "はい", BLACK, gView.talkFont);
    DrawTextWithFont(LABEL_X, NO_Y, "いいえ", BLACK, gView.talkFont);
    // Any value but NO, CLOSED included, puts the cursor on the upper row.
    DrawImage(CURSOR_X, choice == YesNo::NO ? CURSOR_NO_Y : CURSOR_YES_Y, cursorPicture, 1);
}

YesNo AskYesNo(const PageLines& question, const std::function<void()>& scene, int cursorPicture,
               PageClose close) {
    YesNo choice = YesNo::YES;
    // The restart only clears the reveal; what it draws the scene covers.
    gView.DrawMessageBox(" ", "", "", 1, 0);
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    const bool open = RunFrameLoop(previous, [&](const FrameInput& in) {
        // With two rows either direction is the same flip, and both pressed in one frame flip
        // once.
        if (in.pressed & (PAD_UP | PAD_DOWN)) {
            choice = choice == YesNo::YES ? YesNo::NO : YesNo::YES;
            PlaySoundHandle(gSoundBank.cursorSound, PLAY_BACKGROUND, 1);
        }
        // Tested after the flip, so Down and A in one frame from YES return NO; that frame draws
        // nothing.
        if (NewlyPressedA(in)) {
            if (close == PageClose::CONFIRM_SOUND) PlaySoundHandle(gSoundBank.confirmSound, PLAY_BACKGROUND, 1);
            return LoopStep::Exit;
        }
        if (scene) scene();
        gView.DrawMessageBox(question.line1, question.line2, question.line3, 0, 0);
        DrawYesNoChoice(choice, cursorPicture);
        return LoopStep::Next;
    });
    // A loop that ends without Exit discards the current choice.
    return open ? choice : YesNo::CLOSED;
}
