// Omra's tips on the enemies, which her enemy-data skill reads out three
// lines a page: the kind's name, a remark, then her advice (bosses and the
// hardest enemies get a third page of advice).
#pragma once

#include <array>
#include <string>

constexpr int OMRA_TIP_LINES_MAX = 9;
constexpr int OMRA_TIP_LINES_PER_PAGE = 3;
// Each line is held in a buffer of this many bytes, so its Shift-JIS text
// is at most one byte shorter.
constexpr int OMRA_TIP_LINE_BUFFER = 80;
// What a line without text shows.
inline constexpr const char* OMRA_TIP_BLANK_LINE = "\u3000";

using OmraTipBuffers = std::array<std::string, OMRA_TIP_LINES_MAX>;

// 6 or 9 for a kind with a tip; 0 for a kind without one (or outside the
// kinds).
int OmraTipLineCount(int kind);
// The line buffers filled for the kind: its lines, cut to fit a buffer,
// then blank lines; all blank for a kind without a tip.
OmraTipBuffers OmraTipLinesFor(int kind);
// Pages the skill shows for the kind: one per three lines, and two for a
// kind without a tip.
int OmraTipPageCount(int kind);
