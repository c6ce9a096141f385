// The commands not built yet refuse with the buzzer and keep the phase, so
// the player's menu opens again; the first strikes that need them do
// nothing.
#include "battle_actions/player_commands.h"

#include "platform/platform.h"
#include "shell/globals.h"

namespace {
void Refuse() { PlaySoundHandle(gSoundBank.refusalSound, PLAY_BACKGROUND, 1); }
}  // namespace

void RunJumpCommand(int8_t) { Refuse(); }
void RunBShotCommand() { Refuse(); }
void RunCShotCommand() { Refuse(); }
void RunCardCommand() { Refuse(); }
void RunItemCommand() { Refuse(); }
void RunPartnerChangeCommand() { Refuse(); }
void RunBattleManualBrowser() {}
void RunLorrimFirstStrike() {}
void RunGroundPoundFirstStrike() {}
void RunBoomerangFirstStrike() {}
