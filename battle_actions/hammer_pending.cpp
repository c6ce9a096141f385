// The hammer is not swung yet: it refuses like the other unbuilt commands.
#include "battle_actions/player_commands.h"

#include "platform/platform.h"
#include "shell/globals.h"

void RunHammerCommand(HammerCommandType) { PlaySoundHandle(gSoundBank.refusalSound, PLAY_BACKGROUND, 1); }
