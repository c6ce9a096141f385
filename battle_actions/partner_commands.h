// The partner's commands that are not its own skills, run from the
// partner's command menu: the basic attack with the way home, the charge,
// and the partner-turn twins of the player's item, change and escape
// commands.  Each leaves in gBattlePhase the next phase, or
// BATTLE_PHASE_PARTNER when the player backed out.
#pragma once

#include "battle_actions/partner_skills.h"

// The current partner's basic attack, then its way home while the struck
// enemy's defeat plays, then the hand-over.
void RunPartnerBasicAttack();
// The same course around a given attack (the one the table names for the
// current partner, or a test's).
void RunPartnerBasicAttackWith(PartnerBasicAttack attack);
// The charge counts once more and the gauge rises by two steps; no frames.
void RunPartnerChargeCommand();
// The item list, used through the partner's item table (item 7 has no
// entry there and is refused).
void RunItemOnPartnerTurn();
// The change works while the substitute stands in; with badge 23 the new
// partner acts in the same turn.
void RunPartnerChangeOnPartnerTurn();
// The escape race; a failed flight ends the partner's turn.
void RunEscapeOnPartnerTurn();
