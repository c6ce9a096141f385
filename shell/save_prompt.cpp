// The save block: struck from below it bounces while the player drops
// back to the ground, then asks whether to save.
#include <string>

#include "field/collision.h"
#include "field/field_constants.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/frame_loop.h"
#include "shell/player_state.h"
#include "shell/save_file.h"
#include "shell/sound_bank.h"

namespace {

constexpr double BUMP_FALL_CAP = 32;
constexpr int BUMP_STEP = 4;        // px per frame, up in frames 1-5, down in 6-10

// Set once the frozen hammer swing has sounded: the timer does not move
// while the prompt is up, and the swing sounds once, not every frame.
bool gHammerSounded = false;

// The field behind the bump and the prompt.
void DrawSaveScene(bool overlays) {
    GameWorld& w = gWorld;
    gView.DrawFieldBackground();
    gView.DrawStageObjects();
    gView.DrawNpcs();
    gView.DrawFieldEnemies();
    gView.DrawPartner(0, w.facing, w.dashing, w.partnerAirborne, w.walkCounter, w.turnTimer);
    if (w.actionTimer < 1) {
        gView.DrawPlayer(w.facing, w.dashing, w.airborne, w.walkCounter, w.turnTimer);
    } else {
        gView.DrawPlayerPose(0, static_cast<int16_t>(w.actionTimer / 6), w.facing);
        if (w.actionTimer == 5 && !gHammerSounded) {
            PlaySoundHandle(gSoundBank.hammerSound, PLAY_BACKGROUND, 1);
            gHammerSounded = true;
        }
    }
    if (overlays) {
        if (IsFloodable(w.Here()) && w.waterRaised) gView.DrawWaterLayer();
        if (w.darkRoom && !w.torchLit) gView.DrawDarkness();
    }
    gView.DrawVillageForeground();
}

// The block bounces while the player falls back; false when the window closed.
bool RunBump(int block) {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    auto blockAt = [&]() -> StageObject* {
        return block >= 0 && block < static_cast<int>(w.stageObjects.size()) ? &w.stageObjects[static_cast<size_t>(block)]
                                                                             : nullptr;
    };
    const double restY = blockAt() ? blockAt()->y : 0;
    int frame = 0;
    uint32_t previous = w.prevPad;
    const bool open = RunFrameLoop(previous, [&](const FrameInput&) {
        ++frame;
        p.vy += w.gravity;
        if (p.vy > BUMP_FALL_CAP) {
            p.vy = BUMP_FALL_CAP;
            w.falling = 1;
        } else if (p.vy == 0) {
            w.falling = 0;
        } else if (p.vy > 0) {
            w.falling = 1;
        }
        if (p.vx == 0) w.dashing = 0;
        if (StageObject* o = blockAt()) {
            if (frame <= 5) o->y -= BUMP_STEP;
            else if (frame <= 10) o->y += BUMP_STEP;
        }
        gCollider.MoveActorWithCollision(p.x, p.y, p.vx, p.vy, -1, FirstPicture(gView.playerFrames[PLAYER_FRAMES_STANDING]),
                                         w.airborne, COLLIDE_NORMAL, HANDLE_PLAYER);
        if (!w.airborne) return LoopStep::Exit;
        // Struck while jumping over a pit, the player would fall for ever:
        // back to the last safe place, as the field frame does.
        if (p.y >= w.stageHeight + FALL_OUT_DEPTH) {
            p.x = w.respawnX;
            p.y = w.respawnY;
            p.vx = p.vy = 0;
            return LoopStep::Exit;
        }
        DrawSaveScene(false);
        return LoopStep::Next;
    });
    if (StageObject* o = blockAt()) o->y = static_cast<int>(restY);
    return open;
}

// 0 yes, 1 no, -1 the window closed.
int AskToSave(int cursor) {
    GameWorld& w = gWorld;
    const uint32_t buttonA = static_cast<uint32_t>(gConfig.buttonA);
    int choice = 0;
    uint8_t restart = 1;
    uint32_t previous = w.prevPad;
    const bool open = RunFrameLoop(previous, [&](const FrameInput& in) {
        if (in.pressed & (PAD_UP | PAD_DOWN)) {
            choice = 1 - choice;
            PlaySoundHandle(gSoundBank.cursorSound, PLAY_BACKGROUND, 1);
        }
        if (in.pressed & buttonA) return LoopStep::Exit;
        DrawSaveScene(true);
        gView.DrawMessageBox("セーブしますか？　", "　", "　", restart, 0);
        restart = 0;
        DrawRectShape(260, 200, 380, 280, MakeColor(255, 255, 255), 1);
        DrawTextWithFont(310, 215, "はい", MakeColor(0, 0, 0), gView.talkFont);
        DrawTextWithFont(310, 245, "いいえ", MakeColor(0, 0, 0), gView.talkFont);
        DrawImage(270, 210 + 30 * choice, cursor, 1);
        return LoopStep::Next;
    });
    return open ? choice : -1;
}

// The outcome until A is pressed; false when the window closed.
bool ShowOutcome(const char* text) {
    GameWorld& w = gWorld;
    const uint32_t buttonA = static_cast<uint32_t>(gConfig.buttonA);
    w.prevPad = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    uint8_t restart = 1;
    uint32_t previous = w.prevPad;
    return RunFrameLoop(previous, [&](const FrameInput& in) {
        if (in.pressed & buttonA) return LoopStep::Exit;
        DrawSaveScene(true);
        gView.DrawMessageBox(text, "", "", restart, 0);
        restart = 0;
        return LoopStep::Next;
    });
}

}  // namespace

void UseSaveBlock(int block) {
    GameWorld& w = gWorld;
    gPlayerState.vx = 0;
    SetColorKey(KEY_R, KEY_G, KEY_B);
    const int cursor = LoadImageFile(".\\Graphic\\icon.bmp");
    PlaySoundFile(".\\SE\\Save.wav");
    gHammerSounded = false;

    if (RunBump(block)) {
        w.prevPad = ReadPadState(PAD_KEYBOARD_AND_PAD1);
        if (AskToSave(cursor) == 0) {
            // A save that did not reach the disk says so; the old file is whole.
            const bool saved = WriteSaveFile(w.saveSlot);
            ShowOutcome(saved ? "セーブがおわりました　" : "セーブできませんでした");
        }
    }
    w.prevPad = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    ReleaseHandle(cursor);
}
