// The config tab shows only its tab-bar page until written.
#include "menus/pause_menu.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

// The common shape of a state-driven tab while only its tab-bar page exists.
uint8_t RunTabBarOnly(PauseMenu& menu, PauseMenuState& state, TabBarA a) {
    if (PumpWindowMessages() != 0) return 0;
    if (state == PAUSE_MENU_STATE_TAB_BAR)
        RunTabBarState(menu, state, a, {});
    else if (state != PAUSE_MENU_STATE_CLOSE)
        state = PAUSE_MENU_STATE_TAB_BAR;
    return state == PAUSE_MENU_STATE_CLOSE;
}

}  // namespace

uint8_t RunConfigTab(PauseMenu& menu) { return RunTabBarOnly(menu, menu.configState, TabBarA::ENTERS_AFTER_B); }
