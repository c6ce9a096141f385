// The power-up menu after a power peach: the player chooses what the peach
// strengthens, the B shot, the C shot or the skills.  RunPowerUpMenu itself
// is declared with the battle's entries (battle/battle_entry.h).
#pragma once

#include <string>
#include <vector>

// The rows the menu offers, in their order on the screen.
enum PowerUpRow : int {
    POWER_UP_B_SHOT = 0,
    POWER_UP_C_SHOT = 1,
    POWER_UP_SKILL = 2,
};
constexpr int POWER_UP_ROW_COUNT = 3;

// One text of the menu, its top-left on the screen.
struct PowerUpText {
    int x = 0, y = 0;
    std::string text;
};
// The texts of the choice screen with `row` under the cursor (its row and,
// for the skill row, every skill value showing what the step makes of
// it), or with `result` those of the result screen after `row` was applied
// (the skill values only after the skill row).  The values are read from
// the player and gSkillCardValues as they are now.
std::vector<PowerUpText> PowerUpMenuTexts(int row, bool result);
