// The jump is not built yet: it refuses with the buzzer and the player's
// menu opens again.
#include "battle_actions/player_commands.h"

#include "platform/platform.h"
#include "shell/globals.h"

void RunJumpCommand(int8_t) { PlaySoundHandle(gSoundBank.refusalSound, PLAY_BACKGROUND, 1); }
