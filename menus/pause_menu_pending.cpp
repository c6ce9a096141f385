// START on the field opens nothing until the pause menu is written.
#include "menus/menus.h"

int RunPauseMenu() { return 0; }
