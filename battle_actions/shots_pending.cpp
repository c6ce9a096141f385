// The shots and the first strikes of the thrown doll, the ground-pound and
// the boomerang are not built yet: the shots refuse with the buzzer, the
// first strikes do nothing.
#include "battle_actions/player_commands.h"

#include "platform/platform.h"
#include "shell/globals.h"

namespace {
void Refuse() { PlaySoundHandle(gSoundBank.refusalSound, PLAY_BACKGROUND, 1); }
}  // namespace

void RunBShotCommand() { Refuse(); }
void RunCShotCommand() { Refuse(); }
void RunLorrimFirstStrike() {}
void RunGroundPoundFirstStrike() {}
void RunBoomerangFirstStrike() {}
