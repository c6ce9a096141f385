// The badges tab: the owned badges and the equipped ones, and the list
// where badges are put on and taken off within the player's BP.  A few
// badges change the player's figures the moment they go on or come off;
// the rest only count at the next battle's set-up, which reads the flags.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "menus/badges_and_deck.h"
#include "menus/pause_menu.h"
#include "platform/platform.h"
#include "platform/sjis.h"
#include "shell/config.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

// ---------------------------------------------------------------------------
// Putting badges on and taking them off
// ---------------------------------------------------------------------------
namespace {

// What a badge does to the player's figures the moment it goes on; coming
// off takes the same amounts away.  The jump command is only switched off:
// the battle set-up switches it on at every start while its badge is on.
struct BadgeEffect {
    // Matched against BadgeRecord.id. A badge whose id has no row here changes nothing at once
    // beyond its flag and the BP in use.
    int id;
    int maxHp;
    int maxSpiritPower;
    int hammerPower;
    double shotPower;     // each of the B and C shots
    double skillLevel;
    bool jumpCommandOff;  // taken off: the jump command is lost
};

// Amounts are added on putting on and subtracted on taking off, so a row must not change while its
// badge can be on. Badge 10, for example, gives +1 hammer power and +0.5 to each of the two shots.
constexpr BadgeEffect BADGE_EFFECTS[] = {
    {4, 5, 0, 0, 0, 0, false},
    {9, 0, 1, 0, 0, 0, false},
    {10, 0, 0, 1, 0.5, 0, false},
    {29, 0, 0, 0, 0, 0, true},
    {31, 0, 0, 0, 0, 1, false},
};

// Returns a pointer into the constant table, or nullptr when the badge has no immediate effect;
// callers must test it before applying anything.
const BadgeEffect* BadgeEffectOf(int id) {
    for (const BadgeEffect& e : BADGE_EFFECTS)
        if (e.id == id) return &e;
    return nullptr;
}

// Raises the maxima only: current HP and spirit power stay where they are, so putting on badge 4
// at 10/10 HP gives 10/15.
void PutOnEffect(PlayerState& p, const BadgeEffect& e) {
    p.maxHp += e.maxHp;
    p.maxSpiritPower += e.maxSpiritPower;
    p.hammerPower += e.hammerPower;
    p.bShotPower += e.shotPower;
    p.cShotPower += e.shotPower;
    // The level is stored before UpdateSkillCardValues, which takes no argument and so cannot be
    // told the new level. Badges that leave the level alone skip the update.
    if (e.skillLevel != 0) {
        p.skillLevel += e.skillLevel;
        UpdateSkillCardValues();
    }
}

// Not a plain mirror of PutOnEffect: lowering a maximum can leave the current value above it, so
// HP and spirit power are also brought back within their limits.
void TakeOffEffect(PlayerState& p, const BadgeEffect& e) {
    // The test keeps badges without an HP bonus from touching HP at all. With one, a maximum of 3
    // less 5 would be -2 and is held at 1.
    if (e.maxHp != 0) {
        // Maximum HP may have been lowered elsewhere while the badge's +5
        // counted in it; taking the badge off must still leave a player
        // who can stand (and a value the save file can hold).
        p.maxHp = std::max(1, p.maxHp - e.maxHp);
        // Must follow the new maximum: std::clamp needs its lower bound not to exceed its upper,
        // which the floor of 1 just above guarantees. HP 12 of 15 becomes 10 of 10, while HP 8
        // stays 8.
        p.hp = std::clamp(p.hp, 1, p.maxHp);
    }
    if (e.maxSpiritPower != 0) {
        p.maxSpiritPower -= e.maxSpiritPower;
        // Only a surplus is cut: 6 of 6 becomes 5 of 5, but 3 of 6 becomes 3 of 5.
        if (p.spiritPower > p.maxSpiritPower) p.spiritPower = p.maxSpiritPower;
    }
    p.hammerPower -= e.hammerPower;
    p.bShotPower -= e.shotPower;
    p.cShotPower -= e.shotPower;
    if (e.jumpCommandOff) p.jumpCommand = 0;
    if (e.skillLevel != 0) {
        p.skillLevel -= e.skillLevel;
        UpdateSkillCardValues();
    }
}

// The pointer goes straight into the player's vector, so it must not be kept across anything that
// adds or removes badges. A position outside the list gives nullptr, which PutOnBadge and
// TakeOffBadge turn into false.
BadgeRecord* BadgeAt(int position) {
    std::vector<BadgeRecord>& badges = gPlayerState.badges;
    if (position < 0 || position >= static_cast<int>(badges.size())) return nullptr;
    return &badges[static_cast<size_t>(position)];
}

}  // namespace

// The cast wraps values above 127: a stored 200 counts as -56. Fit test, BP in use and lists all
// read the cost through here, so they agree with each other.
int BadgeBp(const BadgeRecord& badge) { return static_cast<int8_t>(badge.bp); }

// An exact fit is allowed: with 10 BP and 7 in use, a cost of 3 leaves 0 and fits, a cost of 4
// does not. The badge's own flag is not looked at, so a badge already on would be counted twice;
// PutOnBadge and BadgeListRows test the flag first.
bool BadgeFits(const PlayerState& p, const BadgeRecord& badge) { return p.bpMax - BadgeBp(badge) - p.bpUsed >= 0; }

// Translates a row of the equipped view into a position in the full list: with badges 0, 3 and 4
// on, row 1 is position 3. The result goes stale as soon as a badge goes on or off.
std::vector<int> EquippedBadgePositions(const PlayerState& p) {
    std::vector<int> positions;
    for (size_t i = 0; i < p.badges.size(); ++i)
        if (p.badges[i].equipped) positions.push_back(static_cast<int>(i));
    return positions;
}

bool PutOnBadge(int position) {
    PlayerState& p = gPlayerState;
    BadgeRecord* badge = BadgeAt(position);
    // All refusals come before the first change, so a false return leaves flag, BP and figures
    // untouched. The null test must stay first because the others read the badge.
    if (!badge || badge->equipped || !BadgeFits(p, *badge)) return false;
    badge->equipped = 1;
    p.bpUsed += BadgeBp(*badge);
    if (const BadgeEffect* e = BadgeEffectOf(badge->id)) PutOnEffect(p, *e);
    return true;
}

bool TakeOffBadge(int position) {
    PlayerState& p = gPlayerState;
    BadgeRecord* badge = BadgeAt(position);
    if (!badge || !badge->equipped) return false;
    badge->equipped = 0;
    // Gives back what PutOnBadge charged, since both read the cost from the same record.
    p.bpUsed -= BadgeBp(*badge);
    if (const BadgeEffect* e = BadgeEffectOf(badge->id)) TakeOffEffect(p, *e);
    return true;
}

// Sums the table's nominal bonuses, one for each equipped copy: two badges with id 4 give 10. It
// does not account for the floor of 1 that TakeOffEffect applies.
int EquippedBadgeMaxHp(const PlayerState& p) {
    int bonus = 0;
    for (const BadgeRecord& badge : p.badges)
        if (badge.equipped)
            if (const BadgeEffect* e = BadgeEffectOf(badge.id)) bonus += e->maxHp;
    return bonus;
}

// ---------------------------------------------------------------------------
// The lists
// ---------------------------------------------------------------------------
namespace {

// Row k of the window has its name at 70 + 45 * k, so the seventh and last stands at 340.
constexpr int ROW_FIRST_Y = 70, ROW_PITCH = 45;
// The equipped view places its rows from 75 with the name 5 higher, the
// icon 5 lower and the pips level with the row: the same places as the
// all view's, whose name stands at the row's y.
constexpr int ICON_CENTRE_X = 250, ICON_BELOW_NAME = 10;
constexpr double ICON_SCALE = 0.8;
constexpr int NAME_X = 300, BP_X = 470;
constexpr int ROW_PIP_X = 500, ROW_PIP_BELOW_NAME = 5;
constexpr int PIP_PITCH = 15;
constexpr int FREE_BP_X = 30, FREE_BP_Y = 230;
constexpr int BP_PIPS_X = 30, BP_PIPS_Y = 260, BP_PIPS_PER_ROW = 10;

constexpr int VIEW_TAB_X = 20;
constexpr int VIEW_TAB_Y[2] = {60, 130};
constexpr int OTHER_VIEW_TINT = 160;
// Each label is centred on its tab by the width of as many Shift-JIS
// bytes as it has.
struct ViewLabel {
    const char* text;
    // Two bytes for each of these characters: three make 6, six make 12. It must follow the text,
    // or the label is measured too short and drawn off centre.
    int bytes;
    int y;
};
constexpr ViewLabel VIEW_LABELS[2] = {{"すべて", 6, 80}, {"そうびちゅう", 12, 150}};
constexpr int VIEW_LABEL_CENTRE_X = 95;

constexpr int PIP_FREE = 0, PIP_IN_USE = 1;   // entries of MenuResources.bpPips

std::string Number(int n) { return std::to_string(n); }

Color Ink() { return MakeColor(32, 32, 32); }
Color GreyInk() { return MakeColor(100, 100, 100); }

}  // namespace

// Row positions always refer to PlayerState.badges, whichever view is asked for. A negative
// firstRow counts as 0, and one past the end gives no rows. With 10 badges and firstRow 3, the
// rows are positions 3 to 9.
std::vector<BadgeListRow> BadgeListRows(const PlayerState& p, uint8_t view, int firstRow) {
    std::vector<BadgeListRow> rows;
    firstRow = std::max(0, firstRow);
    if (view == BADGE_VIEW_ALL) {
        const int n = static_cast<int>(p.badges.size());
        for (int i = firstRow; i < n && i < firstRow + BADGE_ROWS_SHOWN; ++i) {
            const BadgeRecord& b = p.badges[static_cast<size_t>(i)];
            // The flag comes first so that a badge already on keeps its full colour even when no
            // BP is left.
            rows.push_back({i, ROW_FIRST_Y + ROW_PITCH * (i - firstRow), b.equipped != 0 || BadgeFits(p, b)});
        }
        return rows;
    }
    const std::vector<int> equipped = EquippedBadgePositions(p);
    const int n = static_cast<int>(equipped.size());
    for (int k = firstRow; k < n && k < firstRow + BADGE_ROWS_SHOWN; ++k)
        rows.push_back({equipped[static_cast<size_t>(k)], ROW_FIRST_Y + ROW_PITCH * (k - firstRow), true});
    return rows;
}

std::vector<MenuText> BadgeListLabels(const PlayerState& p, int labelFont) {
    std::vector<MenuText> texts;
    for (const ViewLabel& label : VIEW_LABELS) {
        // Half the measured width is taken off the tab's centre: a label 60 wide starts at 95 - 30
        // = 65.
        const int width = MeasureTextWithFont(SjisPrefix(label.text, label.bytes).c_str(), labelFont);
        texts.push_back({VIEW_LABEL_CENTRE_X - width / 2, label.y, label.text});
    }
    // Must stay after the two view labels: DrawBadgeRows picks colour and font by index, with the
    // first two taken as labels.
    texts.push_back({FREE_BP_X, FREE_BP_Y, "BP　のこり " + Number(p.bpMax - p.bpUsed)});
    return texts;
}

namespace {

// Shared by both lists: the view tabs, the labels, the free BP and its
// pips, then the rows.
void DrawBadgeRows(const MenuResources& r, uint8_t view, const std::vector<BadgeListRow>& rows) {
    const PlayerState& p = gPlayerState;
    // Index of the chosen tab; 1 - shown is then the other one. A view value other than the
    // equipped one falls back to the first tab.
    const int shown = view == BADGE_VIEW_EQUIPPED ? 1 : 0;
    SetDrawTint(OTHER_VIEW_TINT, OTHER_VIEW_TINT, OTHER_VIEW_TINT);
    DrawImage(VIEW_TAB_X, VIEW_TAB_Y[1 - shown], r.badgeViewTabs[1 - shown], 1);
    // The tint stays in force for later drawing, so it goes back to full before the chosen tab,
    // the texts and the icons.
    SetDrawTint(255, 255, 255);
    DrawImage(VIEW_TAB_X, VIEW_TAB_Y[shown], r.badgeViewTabs[shown], 1);

    const std::vector<MenuText> labels = BadgeListLabels(p, r.labelFont);
    for (size_t i = 0; i < labels.size(); ++i) {
        const bool viewLabel = i < 2;
        DrawTextWithFont(labels[i].x, labels[i].y, labels[i].text.c_str(),
                         viewLabel ? MakeColor(255, 255, 255) : Ink(), viewLabel ? r.labelFont : r.pageFont);
    }
    // One pip for each BP the player has, ten to a line, those in use first. Pip 12 falls in
    // column 2 of the second line, at x 60, y 275.
    for (int k = 0; k < p.bpMax; ++k)
        DrawImage(BP_PIPS_X + PIP_PITCH * (k % BP_PIPS_PER_ROW), BP_PIPS_Y + PIP_PITCH * (k / BP_PIPS_PER_ROW),
                  r.bpPips[k < p.bpUsed ? PIP_IN_USE : PIP_FREE], 1);

    SetTextureFilter(FILTER_BILINEAR);
    for (const BadgeListRow& row : rows) {
        const BadgeRecord& b = p.badges[static_cast<size_t>(row.badge)];
        const size_t at = static_cast<size_t>(row.badge);
        // Grey pictures are looked up by badge position, so their list has to run parallel to
        // PlayerState.badges. Where it is shorter, the picture is 0 and the row is drawn without
        // an icon.
        const int picture = row.full ? b.icon : (at < r.greyBadgePictures.size() ? r.greyBadgePictures[at] : 0);
        if (picture != 0) DrawImageRotated(ICON_CENTRE_X, row.y + ICON_BELOW_NAME, ICON_SCALE, 0, picture, 1, 0);
        const Color ink = row.full ? Ink() : GreyInk();
        DrawTextWithFont(NAME_X, row.y, b.name.c_str(), ink, r.pageFont);
        DrawTextWithFont(BP_X, row.y, Number(BadgeBp(b)).c_str(), ink, r.pageFont);
        const int pip = r.bpPips[b.equipped ? PIP_IN_USE : PIP_FREE];
        // A cost of zero or below draws no pips, as the loop never starts.
        for (int j = 0; j < BadgeBp(b); ++j) DrawImage(ROW_PIP_X + PIP_PITCH * j, row.y + ROW_PIP_BELOW_NAME, pip, 1);
    }
    SetTextureFilter(FILTER_NEAREST);
}

}  // namespace

void MenuResources::DrawBadgeList(int firstRow, uint8_t view) const {
    // The view choice shows the equipped view from its first badge.
    DrawBadgeRows(*this, view, BadgeListRows(gPlayerState, view, view == BADGE_VIEW_ALL ? firstRow : 0));
}

// The equipped positions come from the caller, so the rows drawn are the same ones its cursor
// counts over.
void MenuResources::DrawBadgeEquipList(int firstRow, uint8_t view, const std::vector<int>& equippedPositions) const {
    if (view == BADGE_VIEW_ALL) {
        DrawBadgeRows(*this, view, BadgeListRows(gPlayerState, view, firstRow));
        return;
    }
    std::vector<BadgeListRow> rows;
    const int n = static_cast<int>(equippedPositions.size());
    const int badges = static_cast<int>(gPlayerState.badges.size());
    for (int k = std::max(0, firstRow); k < n && k < firstRow + BADGE_ROWS_SHOWN; ++k) {
        const int at = equippedPositions[static_cast<size_t>(k)];
        // Positions outside the badge list are skipped before DrawBadgeRows indexes with them. The
        // y follows k, so a skipped entry leaves its row blank and the others stay in line with
        // the cursor.
        if (at >= 0 && at < badges) rows.push_back({at, ROW_FIRST_Y + ROW_PITCH * (k - firstRow), true});
    }
    DrawBadgeRows(*this, view, rows);
}

// ---------------------------------------------------------------------------
// The pages
// ---------------------------------------------------------------------------
namespace {

// The pitch equals the distance between the two view tabs (60 and 130), which puts the cursor at y
// 62 or 132.
constexpr int VIEW_CURSOR_X = 10, VIEW_CURSOR_Y = 62, VIEW_CURSOR_PITCH = 70;
constexpr int EQUIP_CURSOR_X = 185, EQUIP_CURSOR_Y = 64;

void Play(int sound) { PlaySoundHandle(sound, PLAY_BACKGROUND, 1); }

void RunBadgesTabBar(PauseMenu& menu) {
    // With no badges owned, A is given nothing to do, so the view choice is not entered with an
    // empty list.
    RunTabBarState(menu, menu.badgesState, gPlayerState.badges.empty() ? TabBarA::NOTHING : TabBarA::ENTERS,
                   [] { gMenuResources.DrawBadgeList(0, BADGE_VIEW_ALL); });
}

void RunBadgeViewChoice(PauseMenu& menu) {
    const uint32_t buttonA = static_cast<uint32_t>(gConfig.buttonA);
    const uint32_t buttonB = static_cast<uint32_t>(gConfig.buttonB);
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    // The page draws before it reads the keys, as every frame of it has.
    RunFrameLoop(previous, [&](const FrameInput& in) {
        const MenuResources& r = gMenuResources;
        // Comes before the drawing because badgeView also multiplies the cursor's pitch: a stray
        // value would place the cursor off the tabs.
        if (menu.badgeView > BADGE_VIEW_EQUIPPED) menu.badgeView = BADGE_VIEW_ALL;
        r.DrawTabBar(menu.tab);
        r.DrawBadgeList(0, menu.badgeView);
        r.DrawMenuCursor(VIEW_CURSOR_X, VIEW_CURSOR_Y + VIEW_CURSOR_PITCH * menu.badgeView);
        // B is tested first and leaves at once, so B and A pressed in the same frame count as B.
        if (in.pressed & buttonB) {
            Play(gSoundBank.cancelSound);
            menu.badgesState = PAUSE_MENU_STATE_TAB_BAR;
            return LoopStep::Exit;
        }
        // With just two views, up and down both switch to the other one; pressed together, they
        // switch twice and the view stays.
        for (uint32_t key : {PAD_UP, PAD_DOWN})
            if (in.pressed & key) {
                Play(gSoundBank.cursorSound);
                menu.badgeView = menu.badgeView == BADGE_VIEW_ALL ? BADGE_VIEW_EQUIPPED : BADGE_VIEW_ALL;
            }
        if (in.pressed & buttonA) {
            // The equip page would find no rows and hand straight back, so an empty equipped view
            // is refused here.
            if (menu.badgeView == BADGE_VIEW_EQUIPPED && EquippedBadgePositions(gPlayerState).empty()) {
                Play(gSoundBank.refusalSound);
            } else {
                Play(gSoundBank.confirmSound);
                menu.badgesState = PAUSE_MENU_STATE_SECOND_PAGE;
                return LoopStep::Exit;
            }
        }
        return LoopStep::Next;
    });
}

void RunBadgeEquip(PauseMenu& menu) {
    const uint32_t buttonA = static_cast<uint32_t>(gConfig.buttonA);
    const uint32_t buttonB = static_cast<uint32_t>(gConfig.buttonB);
    const bool equippedView = menu.badgeView == BADGE_VIEW_EQUIPPED;
    // Local to the call, so the page opens on its first row each time it is entered.
    ListCursor cursor;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    RunFrameLoop(previous, [&](const FrameInput& in) {
        const MenuResources& r = gMenuResources;
        PlayerState& p = gPlayerState;
        // Rebuilt every frame, since the A button below may have changed which badges are on.
        const std::vector<int> equipped = EquippedBadgePositions(p);
        const int n = equippedView ? static_cast<int>(equipped.size()) : static_cast<int>(p.badges.size());
        // Nothing to choose from (the list emptied behind the page).
        if (n == 0) {
            menu.badgesState = PAUSE_MENU_STATE_PAGE;
            return LoopStep::Exit;
        }
        cursor.position = std::clamp(cursor.position, 0, n - 1);
        // Turns a cursor row into a badge position. In the equipped view it reads this frame's
        // list, which no longer matches once TakeOffBadge has run.
        const auto badgeAt = [&](int k) { return equippedView ? equipped[static_cast<size_t>(k)] : k; };

        r.DrawTabBar(menu.tab);
        r.DrawBadgeEquipList(cursor.top, menu.badgeView, equipped);
        // The cursor's row counts from the first one shown: position 9 with top 3 is row 6, at y
        // 64 + 270 = 334.
        r.DrawMenuCursor(EQUIP_CURSOR_X, EQUIP_CURSOR_Y + ROW_PITCH * (cursor.position - cursor.top));
        const BadgeRecord& shown = p.badges[static_cast<size_t>(badgeAt(cursor.position))];
        r.DrawExplanationBox(shown.lines[0], shown.lines[1]);

        if (in.pressed & PAD_UP) {
            Play(gSoundBank.cursorSound);
            MoveListCursorUp(cursor, n, BADGE_ROWS_SHOWN);
        }
        if (in.pressed & PAD_DOWN) {
            Play(gSoundBank.cursorSound);
            MoveListCursorDown(cursor, n, BADGE_ROWS_SHOWN);
        }
        if (in.pressed & buttonA) {
            // Read after the moves above, so A acts on the row the cursor has just reached, even
            // though this frame was drawn before the move.
            const int at = badgeAt(cursor.position);
            if (p.badges[static_cast<size_t>(at)].equipped) {
                Play(gSoundBank.cancelSound);
                TakeOffBadge(at);
                if (equippedView) {
                    // Counted afresh because the badge just taken off has left this view. With
                    // three on and the cursor on the last (2), m is 2 and the cursor drops to 1.
                    // The full view keeps its length and needs none of this.
                    const int m = static_cast<int>(EquippedBadgePositions(p).size());
                    if (m == 0) {
                        menu.badgesState = PAUSE_MENU_STATE_PAGE;
                        return LoopStep::Exit;
                    }
                    if (cursor.position >= m) cursor.position = m - 1;
                    // Never a cursor above the first row shown.
                    cursor.top = std::min(cursor.top, cursor.position);
                }
            } else if (PutOnBadge(at)) {
                // Sounds only when the badge really went on; one that does not fit changes nothing
                // and stays silent.
                Play(gSoundBank.confirmSound);
            }
        }
        if (in.pressed & buttonB) {
            Play(gSoundBank.cancelSound);
            menu.badgesState = PAUSE_MENU_STATE_PAGE;
            return LoopStep::Exit;
        }
        return LoopStep::Next;
    });
}

}  // namespace

// Runs one page per call, chosen by badgesState; a page moves on by storing the next state before
// it exits. Returns 1 only once the state is CLOSE, otherwise 0.
uint8_t RunBadgesTab(PauseMenu& menu) {
    SetDefaultFontSize(20);
    // A non-zero result returns before any page runs, with the state left as it was.
    if (PumpWindowMessages() != 0) return 0;
    switch (menu.badgesState) {
    case PAUSE_MENU_STATE_TAB_BAR:
        RunBadgesTabBar(menu);
        break;
    case PAUSE_MENU_STATE_PAGE:
        RunBadgeViewChoice(menu);
        break;
    case PAUSE_MENU_STATE_SECOND_PAGE:
        RunBadgeEquip(menu);
        break;
    case PAUSE_MENU_STATE_CLOSE:
        break;
    default:
        // An unknown state starts over from the tab bar, so no value can leave the tab without a
        // page.
        menu.badgesState = PAUSE_MENU_STATE_TAB_BAR;
        break;
    }
    return menu.badgesState == PAUSE_MENU_STATE_CLOSE;
}
