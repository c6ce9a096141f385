// The battle manual of the practice battle: five topics, each a list of
// entries, and for the chosen entry up to ten lines of explanation.  The
// browser that turns its pages is the left-hand A command of the practice
// battle (RunBattleManualBrowser).
#pragma once

#include <string>

constexpr int MANUAL_TOPIC_COUNT = 5;
constexpr int MANUAL_LIST_ROWS = 6;
constexpr int MANUAL_TEXT_LINES = 10;

// What the manual shows: level 0 the topic list, level 1 the entries of one
// topic with the explanation of one entry.
enum ManualLevel : int {
    MANUAL_TOPIC_LIST = 0,
    MANUAL_ENTRY_PAGE = 1,
};

// One page: the left list and the explanation; rows and lines without
// text are empty.
struct BattleManualPage {
    std::string rows[MANUAL_LIST_ROWS];
    std::string lines[MANUAL_TEXT_LINES];
};

// The entries of `topic`; 0 for a topic outside the manual.
int BattleManualEntryCount(int topic);
// The page of (level, topic, entry).  An entry beyond the topic's entries
// gives its entry list with empty lines; the topic list has no lines.
BattleManualPage GetBattleManualPage(int level, int topic, int entry);
// Draws the page with the cursor on row `entry` (the topic list's row at
// level 0).  Draws only; the caller presents.
void ShowBattleManual(int level, int topic, int entry);
