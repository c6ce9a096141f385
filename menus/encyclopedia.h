// The enemy encyclopedia, the last row of the config page: the enemy kinds
// by number up to the highest one partner 0 has examined, each known kind
// with its name, a stat panel with its picture and a two-line comment.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "battle/battle_types.h"
#include "menus/pause_menu.h"

// The comment lines are held to the explanation lines' length.
constexpr int ENEMY_COMMENT_MAX_BYTES = CARD_LINE_MAX_BYTES;
constexpr int ENCYCLOPEDIA_VISIBLE_ROWS = 12;

// Whether partner 0 has examined `kind`; false outside the known flags.
bool IsEnemyKindKnown(int kind);
// The highest kind whose known flag is set; 0 when none is.
int HighestKnownEnemyKind();

// The two comment lines of `kind`; both empty for a kind without a
// comment (kind 22, and every kind past the table).
void WriteEnemyComment(std::string (&lines)[2], int kind);

// One kind of the list: its values as the enemy list gives them and its
// first picture (0 for none).
struct EncyclopediaEntry {
    EnemySlot record;
    int picture = 0;
};

// The entries of kinds 0 to `last`, read from the enemy list `path` in one
// pass that stops after kind `last`'s row.  Each bad entry is a warning
// naming the file and the line; a kind whose row is missing keeps a blank
// record.  With `loadPictures` each kind's picture is loaded.
std::vector<EncyclopediaEntry> ReadEncyclopediaEntries(const char* path, int last, bool loadPictures);

// The list as the page holds it while it runs.
struct Encyclopedia {
    int last = 0;                              // the highest kind listed
    std::vector<EncyclopediaEntry> entries;    // kinds 0..last
    int cursor = 0;                            // the kind under the cursor
    int top = 0;                               // the kind of the first row shown

    // Builds the entries for the kinds known now, pictures included.
    void Open(const char* path);
    // Releases the pictures and drops the entries.
    void Close();

    // Up and down, wrapping round at both ends and scrolling to keep the
    // cursor among the rows shown.
    void CursorUp();
    void CursorDown();

    // The rows shown: "No.<n>" and the kind's name, "？？？？" for a kind
    // not known.
    std::vector<MenuText> RowTexts() const;
    // The entry under the cursor when its kind is known, else nullptr.
    const EncyclopediaEntry* Shown() const;
};

// The stat panel's texts for an enemy, in the talk font.
std::vector<MenuText> EnemyPanelTexts(const EnemySlot& enemy);
// The panel with its texts and the kind's picture.
void DrawEnemyPanel(const MenuResources& r, const EncyclopediaEntry& entry);
// The comment window with both lines, the second drawn even when blank.
void DrawCommentBox(const MenuResources& r, const std::string& line1, const std::string& line2);

// Runs the list until B (which sets `configState` back to the config page)
// or a closed window.
void RunEncyclopedia(PauseMenuState& configState);
