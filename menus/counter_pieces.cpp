/*
 * Runs the talk pages, yes/no questions and priced lists of a counter service, drawn over the
 * service backdrop. Pages and questions share one frame loop, into which a question hooks its key
 * handling and its choice window; the list has a loop of its own. A loop that ends because the
 * window was closed returns false, and the callers report that apart from what the player chose.
 * The point helpers turn world positions into screen positions for the bubble, and a page keeps
 * the point it was given until it ends.
 */
#include "menus/counter_pieces.h"

#include <algorithm>
#include <cstdint>

#include "exploration/yes_no_choice.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "menus/badges_and_deck.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr const char* PAGE_PAUSE = "　　　　　";

// The list's rows: the name and the price on the row's line, the picture
// centred beside the name, the cursor a little higher at the left edge.
constexpr int ROW_PITCH = 24;
constexpr int NAME_X = 210;
constexpr int PICTURE_X = 190, PICTURE_DY = 10;
constexpr double PICTURE_SCALE = 0.4;
constexpr int CURSOR_X = 145, CURSOR_DY = -5;

Color ListInk() { return MakeColor(32, 32, 32); }

bool Pressed(const FrameInput& in, int button) { return (in.pressed & static_cast<uint32_t>(button)) != 0; }

void PlayEffect(int sound) { PlaySoundHandle(sound, PLAY_BACKGROUND, 1); }

// The page loop both pages share: each frame the backdrop, the bubble,
// `extras` and `more` (the yes/no window); `input` may take the frame's
// keys first.  Ends on a new press of A with the confirm sound.
bool RunCounterPage(const PageLines& lines, SpeakerPoint speaker, const std::function<void()>& extras,
                    const std::function<void(const FrameInput&)>& input, const std::function<void()>& more) {
    gView.DrawSpeechBubble(" ", "", "", 1, speaker.x, speaker.y, 0);
    // Read just before the loop, so a key still held from the screen before does not count as a
    // new press and end this page at once.
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    return RunFrameLoop(previous, [&](const FrameInput& in) {
        // Runs before the drawing, so a changed answer already shows in this frame, and before the
        // test of A, so up or down pressed together with A changes the answer that is taken.
        if (input) input(in);
        DrawServiceBackdrop();
        gView.DrawSpeechBubble(lines.line1, lines.line2, lines.line3, 0, speaker.x, speaker.y, 0);
        if (extras) extras();
        if (more) more();
        if (NewlyPressedA(in)) {
            PlayEffect(gSoundBank.confirmSound);
            return LoopStep::Exit;
        }
        return LoopStep::Next;
    });
}

}  // namespace

SpeakerPoint VillagerPoint(int npc) {
    const GameWorld& w = gWorld;
    // An index outside the list, negative ones included, gives a default point instead of reading
    // past the villagers.
    if (npc < 0 || static_cast<size_t>(npc) >= w.npcs.size()) return {};
    const FieldEnemy& villager = w.npcs[static_cast<size_t>(npc)];
    // World position less the camera, cut to whole pixels: x 500.5 with the camera at 320 gives
    // 180.
    return {static_cast<int>(villager.x - w.cameraX), static_cast<int>(villager.y - w.cameraY)};
}

SpeakerPoint PlayerPoint() {
    const GameWorld& w = gWorld;
    return {static_cast<int>(gPlayerState.x - w.cameraX), static_cast<int>(gPlayerState.y - w.cameraY)};
}

bool ShowCounterPage(const PageLines& lines, SpeakerPoint speaker, const std::function<void()>& extras) {
    return RunCounterPage(lines, speaker, extras, {}, {});
}

ServiceAnswer AskCounterChoice(const PageLines& lines, SpeakerPoint speaker, int cursorPicture,
                               const std::function<void()>& extras) {
    YesNo choice = YesNo::YES;
    const bool open = RunCounterPage(
        lines, speaker, extras,
        [&](const FrameInput& in) {
            // Up and down do the same with two answers, and both pressed in one frame still switch
            // only once.
            if ((in.pressed & (PAD_UP | PAD_DOWN)) == 0) return;
            choice = choice == YesNo::YES ? YesNo::NO : YesNo::YES;
            PlayEffect(gSoundBank.cursorSound);
        },
        [&] { DrawYesNoChoice(choice, cursorPicture); });
    if (!open) return ServiceAnswer::CLOSED;
    return choice == YesNo::YES ? ServiceAnswer::YES : ServiceAnswer::NO;
}

// Gives the index of the row taken with A, SERVICE_LIST_LEFT after B or for an empty list, or
// SERVICE_LIST_CLOSED for a closed window. Each frame is drawn before its keys are handled, so a
// cursor move shows from the next frame on.
int RunCounterList(std::span<const CounterListRow> rows, const CounterListLayout& layout, int cursorPicture,
                   const std::function<void(int cursor)>& explain) {
    const int count = static_cast<int>(rows.size());
    if (count == 0) return SERVICE_LIST_LEFT;
    ListCursor at;
    int taken = SERVICE_LIST_LEFT;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    const bool open = RunFrameLoop(previous, [&](const FrameInput& in) {
        DrawServiceBackdrop();
        if (layout.box) layout.box();
        DrawImage(layout.windowX, layout.windowY, layout.window, 1);
        // One past the last visible row, held to the list's end: top 3 with 6 rows shown of 8
        // draws rows 3 to 7.
        const int last = std::min(at.top + layout.rowsShown, count);
        for (int i = at.top; i < last; ++i) {
            const CounterListRow& row = rows[static_cast<size_t>(i)];
            const int y = layout.firstRowY + ROW_PITCH * (i - at.top);
            DrawTextWithFont(NAME_X, y, row.name.c_str(), ListInk(), gView.talkFont);
            if (!row.price.empty()) DrawTextWithFont(row.priceX, y, row.price.c_str(), ListInk(), gView.talkFont);
            DrawImageRotated(PICTURE_X, y + PICTURE_DY, PICTURE_SCALE, 0, row.picture, 1, 0);
        }
        // The cursor's place counts from the top visible row: position 5 with top 3 stands two
        // pitches down, 48 - 5 = 43 below firstRowY.
        DrawImage(CURSOR_X, layout.firstRowY + CURSOR_DY + ROW_PITCH * (at.position - at.top), cursorPicture, 1);
        if (explain) explain(at.position);

        if (in.pressed & PAD_DOWN) {
            MoveListCursorDown(at, count, layout.rowsShown);
            PlayEffect(gSoundBank.cursorSound);
        } else if (in.pressed & PAD_UP) {
            MoveListCursorUp(at, count, layout.rowsShown);
            PlayEffect(gSoundBank.cursorSound);
        }
        // Tested after the move and before B: down with A takes the row moved to, and A with B
        // takes the row.
        if (Pressed(in, gConfig.buttonA)) {
            PlayEffect(gSoundBank.confirmSound);
            taken = at.position;
            return LoopStep::Exit;
        }
        if (Pressed(in, gConfig.buttonB)) {
            PlayEffect(gSoundBank.cancelSound);
            return LoopStep::Exit;
        }
        return LoopStep::Next;
    });
    return open ? taken : SERVICE_LIST_CLOSED;
}

// Lengthens the last line that has text: with line3 empty and line2 filled, line2 gets the blanks.
// When all three are empty, line1 does. The caller's own lines stay as they were, since this works
// on a copy.
PageLines EndingInPause(PageLines lines) {
    std::string& last = !lines.line3.empty() ? lines.line3 : !lines.line2.empty() ? lines.line2 : lines.line1;
    last += PAGE_PAUSE;
    return lines;
}
