/*
 * Runs the program from window set-up to shutdown: the title comes first, the game follows unless
 * the title returns -1, and a failed platform start returns -1 before anything is loaded.
 */
#include "shell/entry.h"

#include "field/game_driver.h"
#include "platform/platform.h"
#include "shell/save_file.h"
#include "shell/sound_bank.h"
#include "shell/title.h"

int RunProgram() {
    SetWindowedMode(1);
    SetLogOutputEnabled(0);
    SetWindowTitle("ソルベッタ");
    if (InitPlatform() == -1) return -1;
    RemoveLeftoverTempFiles();  // what a write killed before its rename left behind
    SetScreenMode(SCREEN_WIDTH, SCREEN_HEIGHT, 16, 60);
    SetRunWhenInactive(0);
    SetDrawTarget(DRAW_TARGET_BACK_BUFFER);
    LoadSoundBank();
    if (RunTitle() != -1) RunGame();
    ShutdownPlatform();
    return 0;
}
