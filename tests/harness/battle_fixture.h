// The shared base of the battle tests: the generated game, a new game's
// player, the graphics bank of a world and the battle pictures, and every
// battle global started afresh.  Slots are filled by hand where a test
// wants a battle state without the set-up.
#pragma once

#include "harness/field_fixture.h"

class BattleTest : public FieldTest {
protected:
    BattleTest() : FieldTest(HeadlessGame::GeneratedGame()) {}
    // The same over another game folder (a changed copy of the generated one).
    explicit BattleTest(const std::string& gameFolder) : FieldTest(gameFolder) {}

    // A new game in stage 0-1 (the first forest stage's enemies have
    // pictures), its graphics bank and the battle pictures loaded, the
    // battle globals reset.
    void SetUp() override;
    // Frees the battle pictures, then the field fixture's tear-down.
    void TearDown() override;

    // Loads stage (world, area) and its graphics bank.
    static void LoadStage(int world, int area);
};

// Every battle global back to its value at program start: the slots, the
// battle variables and the frame counter.
void ResetBattleState();
// Slot `slot` holds a living enemy of `kind` at (x, y), home there too,
// with `hp` HP; the slots in use grow to include it.
void PlaceEnemy(int slot, int kind, float x, float y, int16_t hp = 5);
