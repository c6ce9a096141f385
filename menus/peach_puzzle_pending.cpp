// The puzzle scores nothing until it is written.
#include "menus/menus.h"

int RunPeachPuzzle() { return 0; }
