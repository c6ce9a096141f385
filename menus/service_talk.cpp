/*
 * Runs modal pages over the room, each blocking its caller until the player answers or the window
 * closes. The two speech pages work out their bubble's tail once, before their loop starts, and
 * keep it for every frame. The yes/no and badge loops handle input before drawing, so the frame
 * that ends them draws nothing.
 */
#include "menus/service_talk.h"

#include <cstdint>

#include "events/scene_toolkit.h"
#include "exploration/yes_no_choice.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/pickups.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

// The badge is held this far over the player's centre.
constexpr double HELD_BADGE_RISE = 80;

}  // namespace

SpeakerPoint SpeakerTail(size_t villager) {
    const GameWorld& w = gWorld;
    double x = gPlayerState.x, y = gPlayerState.y;
    // An index equal to the villager count already falls back to the player.
    if (villager < w.npcs.size()) {
        x = w.npcs[villager].x;
        y = w.npcs[villager].y;
    }
    // The cast drops the fraction after the subtraction: 100.7 with the camera at 30.2 gives 70.
    return {static_cast<int>(x - w.cameraX), static_cast<int>(y - w.cameraY)};
}

bool ShowSpeakerPage(size_t villager, const PageLines& lines, ServiceBackdrop backdrop) {
    const SpeakerPoint tail = SpeakerTail(villager);
    return ShowSpeechPage(lines, tail.x, tail.y, [backdrop] { DrawServiceBackdrop(backdrop); });
}

ServiceAnswer AskSpeakerChoice(size_t villager, const PageLines& lines, ServiceAnswer start, int cursorPicture) {
    const SpeakerPoint tail = SpeakerTail(villager);
    // Any start other than NO, even LEFT or CLOSED, puts the cursor on YES.
    YesNo choice = start == ServiceAnswer::NO ? YesNo::NO : YesNo::YES;
    // Stays CLOSED unless A or B ends the loop.
    ServiceAnswer answer = ServiceAnswer::CLOSED;
    gView.DrawSpeechBubble(" ", "", "", 1, tail.x, tail.y, 0);
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    RunFrameLoop(previous, [&](const FrameInput& in) {
        // One test covers both directions, so up and down pressed together toggle once, not twice.
        if (in.pressed & (PAD_UP | PAD_DOWN)) {
            choice = choice == YesNo::YES ? YesNo::NO : YesNo::YES;
            PlaySoundHandle(gSoundBank.cursorSound, PLAY_BACKGROUND, 1);
        }
        // This follows the toggle, so up and A in one frame take the newly chosen answer; A also
        // wins over B.
        if (NewlyPressedA(in)) {
            if (choice == YesNo::YES) PlaySoundHandle(gSoundBank.confirmSound, PLAY_BACKGROUND, 1);
            answer = choice == YesNo::YES ? ServiceAnswer::YES : ServiceAnswer::NO;
            return LoopStep::Exit;
        }
        if (in.pressed & static_cast<uint32_t>(gConfig.buttonB)) {
            answer = ServiceAnswer::LEFT;
            return LoopStep::Exit;
        }
        DrawServiceBackdrop();
        gView.DrawSpeechBubble(lines.line1, lines.line2, lines.line3, 0, tail.x, tail.y, 0);
        DrawYesNoChoice(choice, cursorPicture);
        return LoopStep::Next;
    });
    return answer;
}

bool ShowBadgeGetWindow(const BadgeRecord& badge) {
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    return RunFrameLoop(previous, [&](const FrameInput& in) {
        if (NewlyPressedA(in)) return LoopStep::Exit;
        DrawServiceBackdrop(ServiceBackdrop::ENEMIES_THEN_OBJECTS);
        const PlayerState& p = gPlayerState;
        // Stage coordinates, without the camera subtraction of SpeakerTail: a player at y 300 has
        // the badge at 220.
        DrawAtStagePoint(badge.icon, p.x, p.y - HELD_BADGE_RISE);
        SetTextureFilter(FILTER_NEAREST);
        ShowItemGetBanner(badge.name, 1);
        gView.DrawBottomTextBox(badge.lines[0], badge.lines[1]);
        return LoopStep::Next;
    });
}
