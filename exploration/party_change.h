// What the field's partner change menu and the super block's rank-up share:
// the party list's rows with the cursor, the list cursor's wrap, and the
// swap that sends the partner beside the player away and brings another
// one out.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The rows the party list shows: partners 0 .. partnerCount - 1, at least
// one so that the cursor arithmetic always has a row.
int PartyListRows();

// The cursor moved by `delta` rows over `rows`, wrapping at both ends.
int StepPartyCursor(int cursor, int delta, int rows);
// The list's cursor keys of one frame: a newly pressed down, then a newly
// pressed up (both may act in one frame), each with the cursor sound.
int8_t MovePartyCursorByPad(uint32_t pressed, int8_t highlighted, int rows);

// Row i of the list: the first picture of partner i's idle list (every
// partner's idle list holds at least its standing picture) centred at
// (70, 90 + 40 i) at scale 0.4, then `text` (partner, text top y) draws the
// row's words; the cursor last, at (20, 75 + 40 x the low byte of
// `highlighted`), told to the shown-piece observer as the list's cursor
// row.
void DrawPartyRows(int highlighted, const std::function<void(int partner, int textY)>& text);

// The two description lines of a partner in the change menu ("" outside
// 0..5 or for a line other than 0 and 1).
const std::string& PartnerChangeDescription(int partner, int line);

// The ways a partner is swapped on the field.  They share the hops and
// differ in the sounds, in which new partners start their bob afresh, in
// where a new walking partner starts and in the village fog.
enum class PartnerSwap : uint8_t {
    CHANGE_MENU,   // chosen in the change menu
    RANK_UP,       // chosen at a super block
};

// Blocking: the current partner hops onto the player shrinking away, then
// `newPartner` becomes current (its pictures loaded) and hops out growing,
// ending 80 px beside the player (on the side the old one stood) and 20 px
// above him (a walking partner swapped in at a super block 10 px).  Each
// hop runs its 20 frames of motion in full; a closed window only stops the
// drawing, so the end state is the same.
void RunPartnerSwap(int newPartner, PartnerSwap kind);

// Runs `frames` frames of an animation: move(i) then draw(i), presented.
// When the window closes, the frames left are moved without being drawn.
void RunAnimationFrames(int frames, const std::function<void(int frame)>& move,
                        const std::function<void(int frame)>& draw);
