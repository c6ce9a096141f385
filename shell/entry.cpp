#include "shell/entry.h"

#include "platform/platform.h"

int RunProgram() {
    SetWindowedMode(1);
    SetLogOutputEnabled(0);
    SetWindowTitle("ソルベッタ");
    if (InitPlatform() == -1) return -1;
    SetScreenMode(SCREEN_WIDTH, SCREEN_HEIGHT, 16, 60);
    SetRunWhenInactive(0);
    SetDrawTarget(DRAW_TARGET_BACK_BUFFER);
    while (PumpWindowMessages() == 0) {
        ClearDrawTarget();
        FlipScreen();
    }
    ShutdownPlatform();
    return 0;
}
