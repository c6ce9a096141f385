// The enemies' moves by kind.  The per-kind table below names every
// script a kind has; the six tables the drivers read are its columns.
// Kinds without a row, and empty cells, have no such move: the enemy phase
// never offers an attack whose scripts are missing.
#include "battle_actions/enemy_scripts.h"

#include "battle_actions/enemy_melee_scripts.h"
#include "battle_actions/enemy_script_frames.h"
#include "battle_actions/special_enemy_actions.h"
#include "battle_actions/enemy_volley_setups.h"

#include "battle/battle_hud.h"
#include "battle/battle_sprites.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"

namespace {

// ---------------------------------------------------------------------------
// The tables
// ---------------------------------------------------------------------------
struct KindScripts {
    // Index into the finished tables, not the row's position in the list, so gaps in the numbering
    // are harmless. It must lie from 0 to below ENEMY_SCRIPT_KINDS, as Column does not check it.
    int kind;
    // The field order is the column order of the rows below, which are filled by position. All six
    // share one type, so swapped cells would still compile.
    EnemyScript prepare, approach, follow, bVolley, cVolley, countered;
};

// Short names keep a row on one line: the letter gives the script's role and the number the kind
// it was written for. Other kinds may borrow it; this one also prepares kinds 5, 22, 27, 43, 59
// and 60.
constexpr EnemyScript P0 = EnemyMeleePrepareKind0;
constexpr EnemyScript P2 = EnemyMeleePrepareKind2;
constexpr EnemyScript P4 = EnemyMeleePrepareKind4;
constexpr EnemyScript P8 = EnemyMeleePrepareKind8;
constexpr EnemyScript P9 = EnemyMeleePrepareKind9;
constexpr EnemyScript P10 = EnemyMeleePrepareKind10;
constexpr EnemyScript P16 = EnemyMeleePrepareKind16;
constexpr EnemyScript P17 = EnemyMeleePrepareKind17;
constexpr EnemyScript P18 = EnemyMeleePrepareKind18;
constexpr EnemyScript P19 = EnemyMeleePrepareKind19;
constexpr EnemyScript P24 = EnemyMeleePrepareKind24;
// Shared by kinds 25, 26, 52, 57, 62, 63 and 67, which all go on to A18 and F2.
constexpr EnemyScript P25 = EnemyMeleePrepareKind25;
constexpr EnemyScript P28 = EnemyMeleePrepareKind28;
constexpr EnemyScript P33 = EnemyMeleePrepareKind33;
constexpr EnemyScript P34 = EnemyMeleePrepareKind34;
constexpr EnemyScript P35 = EnemyMeleePrepareKind35;
constexpr EnemyScript P36 = EnemyMeleePrepareKind36;
constexpr EnemyScript P38 = EnemyMeleePrepareKind38;
constexpr EnemyScript P40 = EnemyMeleePrepareKind40;
constexpr EnemyScript P44 = EnemyMeleePrepareKind44;
constexpr EnemyScript P45 = EnemyMeleePrepareKind45;
constexpr EnemyScript P47 = EnemyMeleePrepareKind47;
constexpr EnemyScript P48 = EnemyMeleePrepareKind48;
// Serves kinds 50, 55 and 65. The first two approach with A50, while kind 65 uses A45.
constexpr EnemyScript P50 = EnemyMeleePrepareKind50;
constexpr EnemyScript A0 = EnemyMeleeApproachKind0;
constexpr EnemyScript A2 = EnemyMeleeApproachKind2;
constexpr EnemyScript A4 = EnemyMeleeApproachKind4;
constexpr EnemyScript A8 = EnemyMeleeApproachKind8;
// Also the approach of kinds 40, 41, 42 and 46, which start from P40 instead of P9, so it has to
// work with what either preparation leaves in the slot.
constexpr EnemyScript A9 = EnemyMeleeApproachKind9;
constexpr EnemyScript A10 = EnemyMeleeApproachKind10;
constexpr EnemyScript A16 = EnemyMeleeApproachKind16;
constexpr EnemyScript A17 = EnemyMeleeApproachKind17;
constexpr EnemyScript A18 = EnemyMeleeApproachKind18;
constexpr EnemyScript A24 = EnemyMeleeApproachKind24;
// Used by kind 27 alone, between the preparation and follow-through of kind 0.
constexpr EnemyScript A27 = EnemyMeleeApproachKind27;
constexpr EnemyScript A28 = EnemyMeleeApproachKind28;
constexpr EnemyScript A33 = EnemyMeleeApproachKind33;
constexpr EnemyScript A34 = EnemyMeleeApproachKind34;
constexpr EnemyScript A35 = EnemyMeleeApproachKind35;
constexpr EnemyScript A36 = EnemyMeleeApproachKind36;
constexpr EnemyScript A44 = EnemyMeleeApproachKind44;
constexpr EnemyScript A45 = EnemyMeleeApproachKind45;
constexpr EnemyScript A47 = EnemyMeleeApproachKind47;
constexpr EnemyScript A48 = EnemyMeleeApproachKind48;
constexpr EnemyScript A50 = EnemyMeleeApproachKind50;
constexpr EnemyScript F0 = EnemyMeleeFollowKind0;
// The most widely borrowed follow-through: it ends the attacks of kinds prepared by P2, P18, P25,
// P35 and P36.
constexpr EnemyScript F2 = EnemyMeleeFollowKind2;
constexpr EnemyScript F4 = EnemyMeleeFollowKind4;
constexpr EnemyScript F8 = EnemyMeleeFollowKind8;
// Kinds 16 and 21 end with this one too, after P16 and A16.
constexpr EnemyScript F9 = EnemyMeleeFollowKind9;
constexpr EnemyScript F10 = EnemyMeleeFollowKind10;
constexpr EnemyScript F17 = EnemyMeleeFollowKind17;
constexpr EnemyScript F24 = EnemyMeleeFollowKind24;
constexpr EnemyScript F28 = EnemyMeleeFollowKind28;
constexpr EnemyScript F33 = EnemyMeleeFollowKind33;
constexpr EnemyScript F34 = EnemyMeleeFollowKind34;
constexpr EnemyScript F38 = EnemyMeleeFollowKind38;
constexpr EnemyScript F40 = EnemyMeleeFollowKind40;
constexpr EnemyScript F44 = EnemyMeleeFollowKind44;
constexpr EnemyScript F45 = EnemyMeleeFollowKind45;
constexpr EnemyScript F47 = EnemyMeleeFollowKind47;
constexpr EnemyScript F48 = EnemyMeleeFollowKind48;
// A B script is not tied to the B column. Kind 30, for one, has B28 in both volley columns, so a
// set-up must fill the number of bullets the driver allocated and not assume which shot it serves.
constexpr EnemyScript B0 = EnemyBShotVolleyKind0;
constexpr EnemyScript B1 = EnemyBShotVolleyKind1;
constexpr EnemyScript B3 = EnemyBShotVolleyKind3;
constexpr EnemyScript B4 = EnemyBShotVolleyKind4;
constexpr EnemyScript B6 = EnemyBShotVolleyKind6;
constexpr EnemyScript B7 = EnemyBShotVolleyKind7;
constexpr EnemyScript B9 = EnemyBShotVolleyKind9;
constexpr EnemyScript B10 = EnemyBShotVolleyKind10;
constexpr EnemyScript B12 = EnemyBShotVolleyKind12;
constexpr EnemyScript B17 = EnemyBShotVolleyKind17;
constexpr EnemyScript B19 = EnemyBShotVolleyKind19;
constexpr EnemyScript B25 = EnemyBShotVolleyKind25;
constexpr EnemyScript B28 = EnemyBShotVolleyKind28;
constexpr EnemyScript B34 = EnemyBShotVolleyKind34;
constexpr EnemyScript B35 = EnemyBShotVolleyKind35;
constexpr EnemyScript B36 = EnemyBShotVolleyKind36;
constexpr EnemyScript B40 = EnemyBShotVolleyKind40;
constexpr EnemyScript B45 = EnemyBShotVolleyKind45;
constexpr EnemyScript B46 = EnemyBShotVolleyKind46;
constexpr EnemyScript B47 = EnemyBShotVolleyKind47;
constexpr EnemyScript B49 = EnemyBShotVolleyKind49;
constexpr EnemyScript B60 = EnemyBShotVolleyKind60;
// In the table the C set-ups appear in the C column alone.
constexpr EnemyScript C0 = EnemyCShotVolleyKind0;
constexpr EnemyScript C3 = EnemyCShotVolleyKind3;
constexpr EnemyScript C4 = EnemyCShotVolleyKind4;
constexpr EnemyScript C7 = EnemyCShotVolleyKind7;
constexpr EnemyScript C9 = EnemyCShotVolleyKind9;
constexpr EnemyScript C17 = EnemyCShotVolleyKind17;
constexpr EnemyScript C19 = EnemyCShotVolleyKind19;
constexpr EnemyScript C20 = EnemyCShotVolleyKind20;
constexpr EnemyScript C46 = EnemyCShotVolleyKind46;
// Marks an empty cell and equals the value a kind without a row gets, so one null test covers both
// cases.
constexpr EnemyScript NONE = nullptr;   // no such move

// The countered motion is the approach of the kind, but for the few kinds
// that are thrown back in another way.  Kinds 11, 13, 14 and 15 act only
// through their bosses' phases and have no row.
constexpr KindScripts KIND_SCRIPTS[] = {
    // kind  prepare  approach  follow  B volley  C volley  countered
    {0, P0, A0, F0, B0, C0, A0},
    {1, NONE, NONE, NONE, B1, NONE, NONE},
    {2, P2, A2, F2, NONE, NONE, A2},
    {3, NONE, NONE, NONE, B3, C3, NONE},
    {4, P4, A4, F4, B4, C4, A4},
    {5, P0, A0, F0, B0, C0, A0},
    {6, NONE, NONE, NONE, B6, NONE, NONE},
    {7, NONE, NONE, NONE, B7, C7, NONE},
    {8, P8, A8, F8, NONE, NONE, A8},
    {9, P9, A9, F9, B9, C9, A9},
    {10, P10, A10, F10, B10, NONE, A10},
    {12, NONE, NONE, NONE, B12, NONE, NONE},
    {16, P16, A16, F9, NONE, NONE, A16},
    {17, P17, A17, F17, B17, C17, A17},
    {18, P18, A18, F2, NONE, NONE, A18},
    {19, P19, A0, F0, B19, C19, A0},
    {20, P17, A17, F17, B19, C20, A17},
    {21, P16, A16, F9, B0, C0, A16},
    {22, P0, A0, F0, B0, C0, A0},
    {23, P2, A2, F2, NONE, NONE, A2},
    {24, P24, A24, F24, B19, C19, A24},
    {25, P25, A18, F2, B25, NONE, A18},
    {26, P25, A18, F2, B3, C3, A18},
    {27, P0, A27, F0, B0, C0, A27},
    {28, P28, A28, F28, B28, NONE, A28},
    {29, P28, A28, F28, B28, C19, A28},
    {30, P28, A28, F28, B28, B28, A28},
    {31, P28, A28, F28, B28, B28, A28},
    {32, P28, A28, F28, B28, B28, A28},
    {33, P33, A33, F33, B28, B28, A33},
    {34, P34, A34, F34, B34, B34, A34},
    {35, P35, A35, F2, B35, B35, A35},
    {36, P36, A36, F2, B36, B36, A36},
    {37, P36, A36, F2, B36, B40, A36},
    {38, P38, A2, F38, B1, B1, A2},
    {39, P34, A34, F34, B1, B1, A34},
    {40, P40, A9, F40, B40, B40, A9},
    {41, P40, A9, F40, B40, B40, A9},
    {42, P40, A9, F40, B40, B40, A9},
    {43, P0, A0, F0, B0, C0, A0},
    {44, P44, A44, F44, B1, B1, A44},
    {45, P45, A45, F45, B45, B45, A45},
    {46, P40, A9, F40, B46, C46, A9},
    {47, P47, A47, F47, B47, B40, A47},
    {48, P48, A48, F48, B0, C0, A48},
    {49, P48, A48, F48, B49, B1, A48},
    {50, P50, A50, F45, B45, B45, A45},
    {51, P2, A2, F2, B46, C46, A2},
    {52, P25, A18, F2, B3, B40, A18},
    {53, P48, A48, F48, B0, C0, A48},
    {54, P48, A48, F48, B49, B1, A48},
    {55, P50, A50, F45, B45, NONE, A45},
    {56, P2, A2, F2, B46, NONE, A2},
    {57, P25, A18, F2, B3, NONE, A18},
    {58, P48, A48, F48, B0, NONE, A48},
    {59, P0, A0, F0, B49, NONE, A0},
    {60, P0, A0, F0, B60, NONE, A2},
    {61, P2, A2, F2, B46, NONE, A2},
    {62, P25, A18, F2, B3, NONE, A18},
    {63, P25, A18, F2, B0, NONE, A18},
    {64, P48, A48, F48, B49, NONE, A48},
    {65, P50, A45, F45, B45, NONE, A45},
    {66, P2, A2, F2, B46, NONE, A2},
    {67, P25, A18, F2, B3, NONE, A18},
    {68, P48, A48, F48, B0, NONE, A48},
    {69, P48, A48, F48, B49, NONE, A48},
};

// Turns one field of the rows into a table indexed by kind. With the follow field, the row of kind
// 16 puts F9 at index 16, while index 11 has no row and stays null.
constexpr EnemyScriptTable Column(EnemyScript KindScripts::*column) {
    // The empty braces make every entry null before the rows are copied in; kinds without a row
    // depend on it.
    EnemyScriptTable table{};
    // If a kind were listed twice, the later row would win without any warning.
    for (const KindScripts& row : KIND_SCRIPTS) table[static_cast<size_t>(row.kind)] = row.*column;
    return table;
}

// The velocity a kind bounces off with after the contact; every other kind
// stops dead.  A component of ENEMY_FOLLOW_KEEP or more keeps the
// approach's speed.
struct AfterHitRow {
    // Index into the velocity arrays of EnemyMotion; rows need no particular order, but the kind
    // must fit those arrays.
    int kind;
    // Pixels per frame, with y growing downwards: 4, -7 throws the enemy back to the right and up,
    // away from the player.
    float vx, vy;
};
// Looked up by a kind's own number, not by the scripts it borrows. Kind 23 uses the scripts of
// kind 2 but has no row here, so it does not share that bounce.
constexpr AfterHitRow AFTER_HIT[] = {
    {0, 4, -7},
    {5, 4, -7},
    {2, 4, -10},
    {18, 4, -10},
    {26, 4, -10},
    {51, 4, -10},
    {52, 4, -10},
    {59, 4, -10},
    {61, 4, -10},
    {62, 4, -10},
    {4, -4, ENEMY_FOLLOW_KEEP},                    // keeps falling
    {8, 0, -12},
    {22, 4, 0},
    {43, 4, -7},
    {47, -ENEMY_FOLLOW_KEEP, -ENEMY_FOLLOW_KEEP},  // keeps its whole velocity
    {49, -ENEMY_FOLLOW_KEEP, -ENEMY_FOLLOW_KEEP},
};

// Rejects negative numbers as well as those past the end, since kind arrives as a signed int and
// is used as an array index.
bool InTable(int kind) { return kind >= 0 && kind < ENEMY_SCRIPT_KINDS; }

}  // namespace

// Writes the listed kinds and leaves the other entries at their initial values. AFTER_HIT is a
// compile-time constant, so it is ready even when a global object is constructed at start-up.
EnemyMotion::EnemyMotion() {
    for (const AfterHitRow& row : AFTER_HIT) {
        afterHitVx[row.kind] = row.vx;
        afterHitVy[row.kind] = row.vy;
    }
}

// The member pointer picks the column. The six tables are filled from the same rows, so a kind's
// scripts stay matched across them.
const EnemyScriptTable ENEMY_MELEE_PREPARE_SCRIPTS = Column(&KindScripts::prepare);
const EnemyScriptTable ENEMY_MELEE_APPROACH_SCRIPTS = Column(&KindScripts::approach);
const EnemyScriptTable ENEMY_MELEE_FOLLOW_SCRIPTS = Column(&KindScripts::follow);
const EnemyScriptTable ENEMY_B_SHOT_SCRIPTS = Column(&KindScripts::bVolley);
const EnemyScriptTable ENEMY_C_SHOT_SCRIPTS = Column(&KindScripts::cVolley);
// Differs from the approach table for three kinds: 50 and 55 approach with A50 but are countered
// with A45, and 60 approaches with A0 but is countered with A2.
const EnemyScriptTable ENEMY_COUNTERED_MOTION_SCRIPTS = Column(&KindScripts::countered);

// Null means either an unknown kind or a kind without this move, so test the result before calling
// it. Kind 1 gives null from the prepare table but B1 from the B-shot table.
EnemyScript EnemyScriptFor(const EnemyScriptTable& table, int kind) {
    return InTable(kind) ? table[static_cast<size_t>(kind)] : nullptr;
}

// Reads the live gEnemyMotion rather than AFTER_HIT, so gEnemyMotion must be constructed first. An
// unknown kind gets 0, meaning no sideways motion.
float AfterHitVx(int kind) { return InTable(kind) ? gEnemyMotion.afterHitVx[kind] : 0; }
// May return the ENEMY_FOLLOW_KEEP marker instead of a real speed, as for kind 4, so compare it
// with the marker before adding it to a position.
float AfterHitVy(int kind) { return InTable(kind) ? gEnemyMotion.afterHitVy[kind] : 0; }
