// The item and partner-change commands and the manual are not built yet:
// the commands refuse with the buzzer, the manual shows nothing.
#include "battle_actions/player_commands.h"

#include "platform/platform.h"
#include "shell/globals.h"

namespace {
void Refuse() { PlaySoundHandle(gSoundBank.refusalSound, PLAY_BACKGROUND, 1); }
}  // namespace

void RunItemCommand() { Refuse(); }
void RunPartnerChangeCommand() { Refuse(); }
void RunBattleManualBrowser() {}
