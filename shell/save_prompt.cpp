// The save block: struck from below it bounces while the player drops
// back to the ground, then asks whether to save.  The field that struck it
// takes the input back afterwards.
#include <string>

#include "field/field_scene.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/stage_objects.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/scene_pages.h"
#include "shell/player_state.h"
#include "shell/save_file.h"
#include "shell/sound_bank.h"

namespace {

// The field behind the prompt and its outcome.  The water and the darkness
// come before the village foreground, in the field frame's order.
void DrawSaveScene() {
    DrawFieldScene({LAYER_BACKGROUND, LAYER_STAGE_OBJECTS, LAYER_NPCS, LAYER_FIELD_ENEMIES, LAYER_PARTNER,
                    LAYER_PLAYER_OR_SWING, LAYER_WATER, LAYER_DARKNESS, LAYER_VILLAGE_FOREGROUND});
}

// 0 yes, 1 no, -1 the window closed.
int AskToSave(int cursor) {
    const uint32_t buttonA = static_cast<uint32_t>(gConfig.buttonA);
    int choice = 0;
    uint8_t restart = 1;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    const bool open = RunFrameLoop(previous, [&](const FrameInput& in) {
        if (in.pressed & (PAD_UP | PAD_DOWN)) {
            choice = 1 - choice;
            PlaySoundHandle(gSoundBank.cursorSound, PLAY_BACKGROUND, 1);
        }
        if (in.pressed & buttonA) return LoopStep::Exit;
        DrawSaveScene();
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

}  // namespace

void UseSaveBlock(int block) {
    GameWorld& w = gWorld;
    gPlayerState.vx = 0;
    SetColorKey(KEY_R, KEY_G, KEY_B);
    const int cursor = LoadImageFile(".\\Graphic\\icon.bmp");
    PlaySoundFile(".\\SE\\Save.wav");

    if (RunBlockBounce(block, BlockBounce::SAVE_BLOCK) && AskToSave(cursor) == 0) {
        // A save that did not reach the disk says so; the old file is whole.
        const bool saved = WriteSaveFile(w.saveSlot);
        ShowNoticePage({saved ? "セーブがおわりました　" : "セーブできませんでした"}, DrawSaveScene, PageClose::SILENT);
    }
    ReleaseHandle(cursor);
}
