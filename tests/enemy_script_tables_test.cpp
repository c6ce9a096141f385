// The enemies' scripts by kind as the attack drivers find them: the B-shot
// and C-shot volley set-ups, and the motion while a counter dashes at the
// enemy, for every kind the tables hold and none outside them.
#include <gtest/gtest.h>

#include <string>

#include "battle_actions/enemy_melee_scripts.h"
#include "battle_actions/enemy_scripts.h"
#include "battle_actions/enemy_volley_setups.h"
#include "battle_actions/special_enemy_actions.h"

namespace {

// One row pairs a kind with the three scripts the lookups must give for it. The rows of the table
// are filled by position, and all three scripts have the same type, so reordering these members
// would silently swap the expectations without a compile error.
struct ScriptRow {
    int kind;
    // A null pointer here means that the lookup must report no script for that kind.
    EnemyScript bVolley, cVolley, countered;
};

// Each short name is the address of the function itself, so kinds that share a set-up must yield
// the very same pointer: 5, 21 and 22 all expect B0, not another function that behaves alike.
constexpr EnemyScript B0 = EnemyBShotVolleyKind0, B1 = EnemyBShotVolleyKind1, B3 = EnemyBShotVolleyKind3,
                      B4 = EnemyBShotVolleyKind4, B6 = EnemyBShotVolleyKind6, B7 = EnemyBShotVolleyKind7,
                      B9 = EnemyBShotVolleyKind9, B10 = EnemyBShotVolleyKind10, B12 = EnemyBShotVolleyKind12,
                      B17 = EnemyBShotVolleyKind17, B19 = EnemyBShotVolleyKind19, B25 = EnemyBShotVolleyKind25,
                      B28 = EnemyBShotVolleyKind28, B34 = EnemyBShotVolleyKind34, B35 = EnemyBShotVolleyKind35,
                      B36 = EnemyBShotVolleyKind36, B40 = EnemyBShotVolleyKind40, B45 = EnemyBShotVolleyKind45,
                      B46 = EnemyBShotVolleyKind46, B47 = EnemyBShotVolleyKind47, B49 = EnemyBShotVolleyKind49,
                      B60 = EnemyBShotVolleyKind60;
// The number belongs to the function, not to the kind that is looked up: kind 29 expects C19, and
// kind 37 has B40 in its C column.
constexpr EnemyScript C0 = EnemyCShotVolleyKind0, C3 = EnemyCShotVolleyKind3, C4 = EnemyCShotVolleyKind4,
                      C7 = EnemyCShotVolleyKind7, C9 = EnemyCShotVolleyKind9, C17 = EnemyCShotVolleyKind17,
                      C19 = EnemyCShotVolleyKind19, C20 = EnemyCShotVolleyKind20, C46 = EnemyCShotVolleyKind46;
// Borrowing is common here too: kinds 40, 41 and 42 all expect A9, and kind 19 expects A0.
constexpr EnemyScript A0 = EnemyMeleeApproachKind0, A2 = EnemyMeleeApproachKind2, A4 = EnemyMeleeApproachKind4,
                      A8 = EnemyMeleeApproachKind8, A9 = EnemyMeleeApproachKind9, A10 = EnemyMeleeApproachKind10,
                      A16 = EnemyMeleeApproachKind16, A17 = EnemyMeleeApproachKind17, A18 = EnemyMeleeApproachKind18,
                      A24 = EnemyMeleeApproachKind24, A27 = EnemyMeleeApproachKind27, A28 = EnemyMeleeApproachKind28,
                      A33 = EnemyMeleeApproachKind33, A34 = EnemyMeleeApproachKind34, A35 = EnemyMeleeApproachKind35,
                      A36 = EnemyMeleeApproachKind36, A44 = EnemyMeleeApproachKind44, A45 = EnemyMeleeApproachKind45,
                      A47 = EnemyMeleeApproachKind47, A48 = EnemyMeleeApproachKind48;
constexpr EnemyScript NONE = nullptr;

// Kind, B volley, C volley, countered motion.  Some C entries are B-shot
// set-ups, and the kinds that clap (50, 55) or dash in a line (60) are
// thrown back in another way than they approach.  Kinds 11, 13, 14, 15 and
// 70 to 79 have no scripts at all.
constexpr ScriptRow ROWS[] = {
    {0, B0, C0, A0},      {1, B1, NONE, NONE},   {2, NONE, NONE, A2},   {3, B3, C3, NONE},   {4, B4, C4, A4},
    {5, B0, C0, A0},      {6, B6, NONE, NONE},   {7, B7, C7, NONE},     {8, NONE, NONE, A8}, {9, B9, C9, A9},
    {10, B10, NONE, A10}, {12, B12, NONE, NONE}, {16, NONE, NONE, A16}, {17, B17, C17, A17}, {18, NONE, NONE, A18},
    {19, B19, C19, A0},   {20, B19, C20, A17},   {21, B0, C0, A16},     {22, B0, C0, A0},    {23, NONE, NONE, A2},
    {24, B19, C19, A24},  {25, B25, NONE, A18},  {26, B3, C3, A18},     {27, B0, C0, A27},   {28, B28, NONE, A28},
    {29, B28, C19, A28},  {30, B28, B28, A28},   {31, B28, B28, A28},   {32, B28, B28, A28}, {33, B28, B28, A33},
    {34, B34, B34, A34},  {35, B35, B35, A35},   {36, B36, B36, A36},   {37, B36, B40, A36}, {38, B1, B1, A2},
    {39, B1, B1, A34},    {40, B40, B40, A9},    {41, B40, B40, A9},    {42, B40, B40, A9},  {43, B0, C0, A0},
    {44, B1, B1, A44},    {45, B45, B45, A45},   {46, B46, C46, A9},    {47, B47, B40, A47}, {48, B0, C0, A48},
    {49, B49, B1, A48},   {50, B45, B45, A45},   {51, B46, C46, A2},    {52, B3, B40, A18},  {53, B0, C0, A48},
    {54, B49, B1, A48},   {55, B45, NONE, A45},  {56, B46, NONE, A2},   {57, B3, NONE, A18}, {58, B0, NONE, A48},
    {59, B49, NONE, A0},  {60, B60, NONE, A2},   {61, B46, NONE, A2},   {62, B3, NONE, A18}, {63, B0, NONE, A18},
    {64, B49, NONE, A48}, {65, B45, NONE, A45},  {66, B46, NONE, A2},   {67, B3, NONE, A18}, {68, B0, NONE, A48},
    {69, B49, NONE, A48},
};

// The test walks the kinds rather than the rows, so a script added for a kind without a row fails
// just as a missing or changed one does.
TEST(EnemyScriptTables, EveryKindHasItsVolleySetUpsAndItsCounteredMotion) {
    // The walk starts at -1 and includes the bound itself, so the lookup has to answer null at
    // both ends instead of reading outside a table.
    for (int kind = -1; kind <= ENEMY_SCRIPT_KINDS; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        // A kind without a row, such as 11, keeps these three nulls. The search below does not
        // stop at a match, so if a kind were listed twice the later row would win.
        ScriptRow expected{kind, NONE, NONE, NONE};
        for (const ScriptRow& row : ROWS)
            if (row.kind == kind) expected = row;
        // The three checks do not abort, so one wrong column still lets the other two, and the
        // remaining kinds, be reported.
        EXPECT_EQ(EnemyScriptFor(ENEMY_B_SHOT_SCRIPTS, kind), expected.bVolley) << "B volley";
        EXPECT_EQ(EnemyScriptFor(ENEMY_C_SHOT_SCRIPTS, kind), expected.cVolley) << "C volley";
        EXPECT_EQ(EnemyScriptFor(ENEMY_COUNTERED_MOTION_SCRIPTS, kind), expected.countered) << "countered motion";
    }
}

}   // namespace
