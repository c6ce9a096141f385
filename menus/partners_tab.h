// The pause menu's partners tab: the party as small figures, the
// highlighted partner's description and skill panel, and a page that
// explains the field ability and each skill.  It changes nothing in the
// game.
#pragma once

#include <cstdint>
#include <vector>

#include "menus/pause_menu.h"

// What a skill costs, as its mark shows.
enum class SkillCost : uint8_t {
    NONE,        // the basic attack
    SPIRIT,      // spirit power: the full hexagon
    CARD_GAUGE,  // card gauge: the gauge picture
};

struct PartnerSkill {
    const char* name;
    SkillCost cost;
    const char* costText;   // "" without a cost
};

// Row 0 is the basic attack, rows 1 to 3 the skills in the order the
// partner's rank opens them.
constexpr int PARTNER_SKILL_ROWS = 4;
struct PartnerSkills {
    const char* fieldAbilityLine;
    PartnerSkill rows[PARTNER_SKILL_ROWS];
};

// Two lines of the explanation box.
struct ExplanationLines {
    const char* line1;
    const char* line2;
};

// The skill page's rows: FIELD_ABILITY_ROW, then 0..3 as above.
constexpr int FIELD_ABILITY_ROW = -1;
// Every explanation line fits the box's 79 bytes.
constexpr int PARTNER_TEXT_MAX_BYTES = CARD_LINE_MAX_BYTES;
// A partner's name is centred by the width of this many bytes of it.
constexpr int PARTNER_NAME_CENTRING_BYTES = 9;

// Checked accessors: nullptr, or empty lines, for a partner outside 0..5
// or a row outside -1..3.
const char* PartnerName(int partner);
const PartnerSkills* PartnerSkillList(int partner);
ExplanationLines PartnerDescription(int partner);
ExplanationLines PartnerSkillExplanation(int partner, int row);

// The last skill row a rank lists: rank + 1 (rank clamped to 0..2).
int LastSkillRow(int rank);

// The skill panel's texts of `partner` at `rank`, in drawing order: the
// rank line, the list's title, the field-ability line, then each row's
// name and, for rows 1 to 3, its cost text.
std::vector<MenuText> SkillPanelTexts(int partner, int rank);
// The cost marks of the rows the rank lists, with their centres.
struct SkillCostMark {
    SkillCost cost = SkillCost::NONE;
    int centreX = 0, centreY = 0;
    bool operator==(const SkillCostMark&) const = default;
};
std::vector<SkillCostMark> SkillPanelMarks(int partner, int rank);

// The highlighted partner's name under its figure (party index i stands at
// column i mod 3, row i / 3), centred by the width in `font` of its first
// PARTNER_NAME_CENTRING_BYTES bytes.
MenuText PartnerNameText(int partyIndex, int font);

// The partner cursor after the arrows newly pressed in `pressed` (up,
// down, right, left in this order, each applied) in a party of
// `partySize`: up and down switch between the two rows of three only in a
// party of more than three and stay where the other row has no one; right
// and left go round.
int MovePartnerCursor(int cursor, uint32_t pressed, int partySize);
// The skill page's row after down and up: FIELD_ABILITY_ROW to
// LastSkillRow(rank).
int MoveSkillRow(int row, uint32_t pressed, int rank);
