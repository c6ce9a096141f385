// The card command is not built yet: it refuses with the buzzer.
#include "battle_actions/player_commands.h"

#include "platform/platform.h"
#include "shell/globals.h"

void RunCardCommand() { PlaySoundHandle(gSoundBank.refusalSound, PLAY_BACKGROUND, 1); }
