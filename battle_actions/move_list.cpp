/*
 * Runs the list as a frame loop in which the caller's callbacks draw it and veto rows, while the
 * cursor, the sounds and the result are kept here.
 */
#include "battle_actions/move_list.h"

#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"

namespace {
void Play(int sound) { PlaySoundHandle(sound, PLAY_BACKGROUND, 1); }
}  // namespace

int ChooseMoveListRow(uint32_t& previous, int cursor, const MoveListChooser& list) {
    int chosen = -1;
    RunFrameLoop(previous, [&](const FrameInput& in) {
        // Drawn before the input is handled, so a cursor move shows on the next frame.
        list.draw(cursor);
        if (list.cursorMoves) {
            if (in.pressed & PAD_DOWN) {
                Play(gSoundBank.cursorSound);
                // With lastRow 2, down from row 2 gives 3 and wraps to 0.
                cursor = cursor + 1 > list.lastRow ? 0 : cursor + 1;
            }
            if (in.pressed & PAD_UP) {
                Play(gSoundBank.cursorSound);
                cursor = cursor - 1 < 0 ? list.lastRow : cursor - 1;
            }
        }
        // Tests the cursor as already moved this frame; A wins over B when both are pressed, even
        // on a refused row.
        if (in.pressed & static_cast<uint32_t>(gConfig.buttonA)) {
            if (list.refused(cursor)) {
                Play(gSoundBank.refusalSound);
            } else {
                Play(gSoundBank.confirmSound);
                chosen = cursor;
                return LoopStep::Exit;
            }
        } else if (in.pressed & static_cast<uint32_t>(gConfig.buttonB)) {
            Play(gSoundBank.cancelSound);
            return LoopStep::Exit;
        }
        return LoopStep::Next;
    });
    return chosen;
}
