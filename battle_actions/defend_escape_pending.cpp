// Defending and fleeing are not built yet: both refuse.
#include "battle_actions/player_commands.h"

#include "platform/platform.h"
#include "shell/globals.h"

void RunDefendCommand() { PlaySoundHandle(gSoundBank.refusalSound, PLAY_BACKGROUND, 1); }
void RunEscapeCommand() { PlaySoundHandle(gSoundBank.refusalSound, PLAY_BACKGROUND, 1); }
