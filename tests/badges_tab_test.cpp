// The badges tab: what putting a badge on and taking it off does to the
// player, the BP limit, the two views' rows and labels, the BP pips, the
// cursor of a scrolling list and the pages played with scripted keys.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "field/field_view.h"
#include "harness/harness.h"
#include "harness/pause_menu_fixture.h"
#include "menus/badges_and_deck.h"
#include "menus/pause_menu.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// Pads are bit masks, so a script can hold two keys in one frame: DOWN | A is both at once.
constexpr uint32_t A = BUTTON_A, B = BUTTON_B;
constexpr uint32_t UP = PAD_UP, DOWN = PAD_DOWN;

// The helpers write straight into the globals gPlayerState and gPauseMenu. A test therefore sets
// every figure it checks itself, and calls Own before RunFrom when the pages need badges.
class BadgesTabTest : public PauseMenuTest {
protected:
    // Name and first line derive from the id (id 4 gives "badge4" and "line of badge4"), so
    // records with different ids stay distinguishable. Fields not set here keep the record's
    // defaults.
    static BadgeRecord Badge(int id, int bp, bool equipped = false) {
        BadgeRecord b;
        b.id = id;
        b.bp = bp;
        b.equipped = equipped ? 1 : 0;
        b.name = "badge" + std::to_string(id);
        b.lines[0] = "line of " + b.name;
        return b;
    }
    // The badges as given, BP in use their equipped sum.
    static void Own(int bpMax, const std::vector<BadgeRecord>& badges) {
        // Only the list and the BP figures are written. A badge given as equipped has not run its
        // effect, so a test that later takes it off must set the raised HP or spirit maximum by
        // hand.
        PlayerState& p = gPlayerState;
        p.bpMax = bpMax;
        p.badges = badges;
        p.bpUsed = 0;
        for (const BadgeRecord& b : badges)
            if (b.equipped) p.bpUsed += b.bp;
    }
    // The ids come in the order of the player's list, not the order in which the badges were put
    // on.
    static std::vector<int> Equipped() {
        std::vector<int> ids;
        for (const BadgeRecord& b : gPlayerState.badges)
            if (b.equipped) ids.push_back(b.id);
        return ids;
    }
    // Runs the badges tab once from `state` with the pads from now.
    uint8_t RunFrom(PauseMenuState state, uint8_t view, const std::vector<uint32_t>& pads) {
        gPauseMenu.tab = TAB_BADGES;
        gPauseMenu.badgesState = state;
        gPauseMenu.badgeView = view;
        // Must come before the run: the sounds of an earlier run would otherwise still count in
        // Heard, and checks for silence after a second run would fail.
        Silence();
        Pads(pads);
        return RunBadgesTab(gPauseMenu);
    }
};

// ---------------------------------------------------------------------------
// Putting on and taking off
// ---------------------------------------------------------------------------
TEST_F(BadgesTabTest, EquipEffectsChangeTheFiguresAtOnce) {
    // The fields stand in the order of the table's columns. The rows fill them by position, so a
    // new field must be added to every row and to both the loading and the checking code below.
    struct Figures {
        int maxHp, hp;
        int maxSpirit;
        double spirit;
        int hammer;
        double bShot, cShot, skill;
        uint8_t jump;
        int bpUsed;
    };
    // One badge put on or taken off, with the whole set of figures on each side, so that an effect
    // reaching a figure it should leave alone shows up too.
    struct Case {
        const char* name;
        int id;
        bool takeOff;   // else put on
        Figures before, after;
        double firstSkillValue;   // gSkillCardValues[0] after; 0: not checked
    };
    //                                 maxHp hp  maxSp sp  ham  b    c    skill jump bp
    const Case cases[] = {
        {"badge 4 on: only the maximum rises", 4, false,
         {20, 20, 5, 5, 1, 0.5, 0.5, 0, 0, 0}, {25, 20, 5, 5, 1, 0.5, 0.5, 0, 0, 2}, 0},
        {"badge 4 off at full HP: HP follows the maximum", 4, true,
         {25, 25, 5, 5, 1, 0.5, 0.5, 0, 0, 2}, {20, 20, 5, 5, 1, 0.5, 0.5, 0, 0, 0}, 0},
        {"badge 4 off below the new maximum: HP kept", 4, true,
         {25, 14, 5, 5, 1, 0.5, 0.5, 0, 0, 2}, {20, 14, 5, 5, 1, 0.5, 0.5, 0, 0, 0}, 0},
        {"badge 4 off with the maximum lowered to 5 elsewhere", 4, true,
         {5, 5, 5, 5, 1, 0.5, 0.5, 0, 0, 2}, {1, 1, 5, 5, 1, 0.5, 0.5, 0, 0, 0}, 0},
        {"badge 4 off with the maximum lowered to 3 elsewhere", 4, true,
         {3, 2, 5, 5, 1, 0.5, 0.5, 0, 0, 2}, {1, 1, 5, 5, 1, 0.5, 0.5, 0, 0, 0}, 0},
        {"badge 9 on: only the maximum rises", 9, false,
         {20, 20, 5, 5, 1, 0.5, 0.5, 0, 0, 0}, {20, 20, 6, 5, 1, 0.5, 0.5, 0, 0, 2}, 0},
        {"badge 9 off at full spirit: spirit follows the maximum", 9, true,
         {20, 20, 6, 6, 1, 0.5, 0.5, 0, 0, 2}, {20, 20, 5, 5, 1, 0.5, 0.5, 0, 0, 0}, 0},
        {"badge 9 off below the new maximum: spirit kept", 9, true,
         {20, 20, 6, 4.75, 1, 0.5, 0.5, 0, 0, 2}, {20, 20, 5, 4.75, 1, 0.5, 0.5, 0, 0, 0}, 0},
        {"badge 10 on: hammer and both shots", 10, false,
         {20, 20, 5, 5, 1, 0.5, 1.5, 0, 0, 0}, {20, 20, 5, 5, 2, 1.0, 2.0, 0, 0, 2}, 0},
        {"badge 10 off", 10, true,
         {20, 20, 5, 5, 2, 1.0, 2.0, 0, 0, 2}, {20, 20, 5, 5, 1, 0.5, 1.5, 0, 0, 0}, 0},
        {"badge 29 on: the battle gives the jump", 29, false,
         {20, 20, 5, 5, 1, 0.5, 0.5, 0, 0, 0}, {20, 20, 5, 5, 1, 0.5, 0.5, 0, 0, 2}, 0},
        {"badge 29 off: the jump is lost", 29, true,
         {20, 20, 5, 5, 1, 0.5, 0.5, 0, 1, 2}, {20, 20, 5, 5, 1, 0.5, 0.5, 0, 0, 0}, 0},
        {"badge 31 on: a skill level and the skill values", 31, false,
         {20, 20, 5, 5, 1, 0.5, 0.5, 1, 0, 0}, {20, 20, 5, 5, 1, 0.5, 0.5, 2, 0, 2}, 1.6},
        {"badge 31 off", 31, true,
         {20, 20, 5, 5, 1, 0.5, 0.5, 2, 0, 2}, {20, 20, 5, 5, 1, 0.5, 0.5, 1, 0, 0}, 1.2},
        {"a badge without an effect off: only its BP", 12, true,
         {20, 9, 5, 5, 1, 0.5, 0.5, 0, 1, 2}, {20, 9, 5, 5, 1, 0.5, 0.5, 0, 1, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerState& p = gPlayerState;
        const Figures& f = c.before;
        // All figures are loaded afresh for each case, so no case depends on the one before. It
        // also allows states that equipping alone would not give, such as a maximum of 5 HP with
        // badge 4 on.
        p.maxHp = f.maxHp, p.hp = f.hp, p.maxSpiritPower = f.maxSpirit, p.spiritPower = f.spirit;
        p.hammerPower = f.hammer, p.bShotPower = f.bShot, p.cShotPower = f.cShot, p.skillLevel = f.skill;
        p.jumpCommand = f.jump;
        // Every badge here costs 2 and the put-on cases start with 0 in use, so 3 BP never stands
        // in the way.
        p.bpMax = 3;
        p.badges = {Badge(c.id, 2, c.takeOff)};
        p.bpUsed = f.bpUsed;
        // Cleared so that a value left by the previous case cannot pass for a fresh one.
        gSkillCardValues[0] = 0;
        // The argument is a position in the player's list, not a badge id; the case's badge is the
        // only one, at 0.
        EXPECT_TRUE(c.takeOff ? TakeOffBadge(0) : PutOnBadge(0));
        const Figures& e = c.after;
        // Badge 4 is worth 5 HP, and the maximum never ends below 1: from 25 it falls to 20, but
        // from 5 (5 - 5 = 0) and from 3 (3 - 5 = -2) it ends at 1.
        EXPECT_EQ(p.maxHp, e.maxHp);
        // HP is cut only when it lies above the new maximum: 25 becomes 20, while 14 stays 14.
        // Putting the badge on does not heal.
        EXPECT_EQ(p.hp, e.hp);
        EXPECT_EQ(p.maxSpiritPower, e.maxSpirit);
        // Spirit follows the same rule in fractions: with the maximum going from 6 to 5, 6 becomes
        // 5 and 4.75 is kept.
        EXPECT_DOUBLE_EQ(p.spiritPower, e.spirit);
        EXPECT_EQ(p.hammerPower, e.hammer);
        EXPECT_DOUBLE_EQ(p.bShotPower, e.bShot);
        EXPECT_DOUBLE_EQ(p.cShotPower, e.cShot);
        EXPECT_DOUBLE_EQ(p.skillLevel, e.skill);
        // Putting badge 29 on leaves this at 0 and taking it off clears it, while taking off badge
        // 12 must leave a 1 alone.
        EXPECT_EQ(p.jumpCommand, e.jump);
        EXPECT_EQ(p.bpUsed, e.bpUsed);
        EXPECT_EQ(p.badges[0].equipped, c.takeOff ? 0 : 1);
        if (c.firstSkillValue != 0) {
            EXPECT_DOUBLE_EQ(gSkillCardValues[0], c.firstSkillValue);
        }
    }
}

TEST_F(BadgesTabTest, TheSkillValuesFollowTheSkillLevel) {
    gPlayerState.skillLevel = 3;
    // The card values are a stored table, so setting the level alone does not change them; this
    // call refills it.
    UpdateSkillCardValues();
    // The first value rises by 0.4 a level: 1.2 at level 1 and 1.6 at level 2 in the badge 31
    // cases, so 2.0 at level 3.
    const double want[6] = {2.0, 11, 10, 1.0, 10, 25};
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(gSkillCardValues[i], want[i]) << i;
}

TEST_F(BadgesTabTest, ABadgeGoesOnOnlyWithinTheFreeBp) {
    // BP 3 with a 3-BP badge on: nothing of 1 BP or more fits; a 0-BP
    // badge does, and a cost of 255 reads as -1.
    Own(3, {Badge(1, 3, true), Badge(2, 1), Badge(3, 0), Badge(5, 255)});
    // Position 1 is badge 2: it costs 1 and 3 - 3 = 0 is free. The refusal must leave the BP in
    // use untouched.
    EXPECT_FALSE(PutOnBadge(1));
    EXPECT_EQ(gPlayerState.bpUsed, 3);
    EXPECT_FALSE(PutOnBadge(0)) << "already on";
    // Position 4 is one past the last of the four badges.
    EXPECT_FALSE(PutOnBadge(4)) << "no such badge";
    EXPECT_FALSE(TakeOffBadge(1)) << "not on";
    EXPECT_TRUE(PutOnBadge(2));
    EXPECT_EQ(gPlayerState.bpUsed, 3);
    EXPECT_TRUE(PutOnBadge(3));
    // The cost of -1 gives a point back: 3 - 1 = 2.
    EXPECT_EQ(gPlayerState.bpUsed, 2);
    EXPECT_EQ(Equipped(), (std::vector<int>{1, 3, 5}));
}

// ---------------------------------------------------------------------------
// The lists
// ---------------------------------------------------------------------------
TEST_F(BadgesTabTest, TheViewsListTheirBadgesSevenAtATime) {
    std::vector<BadgeRecord> badges;
    for (int i = 0; i < 9; ++i) badges.push_back(Badge(i + 1, 1, i % 3 == 0));   // on: 0, 3, 6
    // A tenth badge that costs nothing, so it stays bright however little BP is free.
    badges.push_back(Badge(10, 0));
    // Has to be changed before Own, which copies the list into the player.
    badges[8].bp = 2;
    Own(4, badges);   // 3 in use, 1 free: the 2-BP badge 9 is greyed
    using Rows = std::vector<BadgeListRow>;
    // firstRow counts rows of the view, while a row's first figure is the badge's position in the
    // player's list: the equipped view from row 1 starts with position 3. Rows stand 45 apart from
    // y 70, so the seventh is at 70 + 6 * 45 = 340.
    struct Case {
        const char* name;
        uint8_t view;
        int firstRow;
        Rows rows;
    };
    const Case cases[] = {
        {"all from the top", BADGE_VIEW_ALL, 0,
         {{0, 70, true}, {1, 115, true}, {2, 160, true}, {3, 205, true}, {4, 250, true}, {5, 295, true},
          {6, 340, true}}},
        {"all from row 4: the last three", BADGE_VIEW_ALL, 7, {{7, 70, true}, {8, 115, false}, {9, 160, true}}},
        {"equipped, in their order", BADGE_VIEW_EQUIPPED, 0, {{0, 70, true}, {3, 115, true}, {6, 160, true}}},
        {"equipped from its second", BADGE_VIEW_EQUIPPED, 1, {{3, 70, true}, {6, 115, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BadgeListRows(gPlayerState, c.view, c.firstRow), c.rows);
    }
    gPlayerState.badges.resize(2);
    for (BadgeRecord& b : gPlayerState.badges) b.equipped = 0;
    EXPECT_TRUE(BadgeListRows(gPlayerState, BADGE_VIEW_EQUIPPED, 0).empty()) << "none on";
}

TEST_F(BadgesTabTest, TheViewLabelsAreCentredOnTheirTabs) {
    Own(5, {Badge(1, 2, true)});
    const int font = gView.menuFonts[0];
    const int all = MeasureTextWithFont("すべて", font);
    const int on = MeasureTextWithFont("そうびちゅう", font);
    // With widths of 0 the expected places would be 95 for both labels, and the centring would go
    // unproved.
    ASSERT_GT(all, 0);
    ASSERT_GT(on, all);
    // Each label starts half its width left of x 95; a 60-wide one would start at 65. The last
    // line shows the BP left, 5 - 2 = 3.
    EXPECT_EQ(BadgeListLabels(gPlayerState, font),
              (std::vector<MenuText>{{95 - all / 2, 80, "すべて"}, {95 - on / 2, 150, "そうびちゅう"},
                                     {30, 230, "BP　のこり 3"}}));
}

TEST_F(BadgesTabTest, BpPipsShowThePointsInUseInRowsOfTen) {
    // A maximum of 12 fills one row of ten and puts two pips in a second, 15 lower.
    Own(12, {Badge(1, 3, true)});
    gMenuResources.LoadMenuResources();
    gMenuResources.DrawTabBar(TAB_BADGES);
    gMenuResources.DrawBadgeList(0, BADGE_VIEW_ALL);
    // The middle of pip k; the point in use is orange, the free one blue.
    const auto pip = [&](int k) { return Rgb(game_.Pixel(30 + 15 * (k % 10) + 7, 260 + 15 * (k / 10) + 7)); };
    // Red must exceed blue by a clear margin, and the other way round for blue, so a grey or dark
    // background counts as neither.
    const auto orange = [](uint32_t c) { return (c >> 16 & 0xFF) > (c & 0xFF) + 80; };
    const auto blue = [](uint32_t c) { return (c & 0xFF) > (c >> 16 & 0xFF) + 60; };
    for (int k = 0; k < 3; ++k) EXPECT_TRUE(orange(pip(k))) << k;
    for (int k = 3; k < 12; ++k) EXPECT_TRUE(blue(pip(k))) << k;
    // Pip 12 would be the third of the second row, its middle at (67, 282).
    EXPECT_FALSE(orange(pip(12)) || blue(pip(12))) << "no pip past the maximum";
    gMenuResources.FreeMenuResources();
}

TEST_F(BadgesTabTest, AListCursorWrapsAndScrollsItsWindow) {
    struct Case {
        // A cursor is the chosen row and the first row shown, both from 0. Wrapping to the end
        // shows the last full window: 10 rows with 7 visible start at 10 - 7 = 3. A list shorter
        // than its window keeps its first row at 0.
        const char* name;
        int count, visible;
        ListCursor from;
        bool up;
        ListCursor to;
    };
    const Case cases[] = {
        {"up from the first of 10 badges: the tenth, rows 4 to 10", 10, 7, {0, 0}, true, {9, 3}},
        {"up from the first of 3 badges", 3, 7, {0, 0}, true, {2, 0}},
        {"up past the window's top", 10, 7, {3, 3}, true, {2, 2}},
        {"down past the window's bottom", 10, 7, {6, 0}, false, {7, 1}},
        {"down from the last badge", 10, 7, {9, 3}, false, {0, 0}},
        {"up from card 1: card 22, cards 11 to 22", 22, 12, {0, 0}, true, {21, 10}},
        {"down from card 22: card 1", 22, 12, {21, 10}, false, {0, 0}},
        {"down inside the window", 22, 12, {4, 0}, false, {5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, since the move functions change the cursor in place.
        ListCursor cursor = c.from;
        if (c.up)
            MoveListCursorUp(cursor, c.count, c.visible);
        else
            MoveListCursorDown(cursor, c.count, c.visible);
        EXPECT_EQ(cursor, c.to);
    }
}

// ---------------------------------------------------------------------------
// The pages
// ---------------------------------------------------------------------------
TEST_F(BadgesTabTest, TheEquipListPutsOnWhatFitsAndTakesOff) {
    gMenuResources.LoadMenuResources();
    // BP 3: badge 4 (2 BP) fits, then badge 7 (2 BP) does not; badge 8
    // (0 BP) always does.
    Own(3, {Badge(4, 2), Badge(7, 2), Badge(8, 0)});
    // Set after Own with no badge on, so badge 4 raises the maximum to 15 and taking it off brings
    // back 10.
    gPlayerState.maxHp = gPlayerState.hp = 10;
    EXPECT_EQ(RunFrom(PAUSE_MENU_STATE_SECOND_PAGE, BADGE_VIEW_ALL, {0, A, B}), 0);
    EXPECT_EQ(Equipped(), (std::vector<int>{4}));
    EXPECT_EQ(gPlayerState.maxHp, 15);
    EXPECT_TRUE(Heard(gSoundBank.confirmSound));
    EXPECT_EQ(gPauseMenu.badgesState, PAUSE_MENU_STATE_PAGE);
    // Each entry starts on the first badge: down to badge 7, whose A is
    // refused without a sound.
    EXPECT_EQ(RunFrom(PAUSE_MENU_STATE_SECOND_PAGE, BADGE_VIEW_ALL, {0, DOWN, A, B}), 0);
    // Badge 4 holds 2 of the 3 BP, so 1 is free and badge 7 needs 2.
    EXPECT_FALSE(Heard(gSoundBank.confirmSound) || Heard(gSoundBank.refusalSound));
    EXPECT_EQ(Equipped(), (std::vector<int>{4}));
    // Down to badge 8, on with the same frame's A; up twice, badge 4 off.
    EXPECT_EQ(RunFrom(PAUSE_MENU_STATE_SECOND_PAGE, BADGE_VIEW_ALL, {0, DOWN, 0, DOWN | A, 0, UP, 0, UP, A, B}), 0);
    // The two downs reach position 2, and the move counts before the A of the same frame, so badge
    // 8 goes on. The two ups return to position 0, where A takes badge 4 off.
    EXPECT_EQ(Equipped(), (std::vector<int>{8}));
    EXPECT_EQ(gPlayerState.bpUsed, 0);
    EXPECT_EQ(gPlayerState.maxHp, 10);
    EXPECT_EQ(gPauseMenu.badgesState, PAUSE_MENU_STATE_PAGE);
    gMenuResources.FreeMenuResources();
}

TEST_F(BadgesTabTest, TakingOffTheLastEquippedBadgeReturnsToTheViewChoice) {
    gMenuResources.LoadMenuResources();
    Own(6, {Badge(1, 1), Badge(9, 2, true), Badge(3, 1, true)});
    // Spirit stands at a full 6, as if badge 9 had raised it, so taking that badge off has to cut
    // it to 5.
    gPlayerState.spiritPower = gPlayerState.maxSpiritPower = 6;
    // The cursor stays on the last row left: A twice takes both off.
    EXPECT_EQ(RunFrom(PAUSE_MENU_STATE_SECOND_PAGE, BADGE_VIEW_EQUIPPED, {0, DOWN, A, 0, A, 0, 0}), 0);
    // The view lists badge 9, then badge 3. Down and A take off badge 3; the cursor then falls
    // back to the one row left, and the second A takes off badge 9.
    EXPECT_TRUE(Equipped().empty());
    EXPECT_EQ(gPlayerState.bpUsed, 0);
    EXPECT_DOUBLE_EQ(gPlayerState.spiritPower, 5);
    // The script holds no B: the page goes back by itself once its list is empty.
    EXPECT_EQ(gPauseMenu.badgesState, PAUSE_MENU_STATE_PAGE);
    EXPECT_TRUE(Heard(gSoundBank.cancelSound));
    gMenuResources.FreeMenuResources();
}

TEST_F(BadgesTabTest, TheViewChoiceRefusesAnEmptyEquippedView) {
    gMenuResources.LoadMenuResources();
    // view and state are what the run leaves behind; refused tells whether the refusal sound was
    // heard.
    struct Case {
        const char* name;
        bool oneOn;
        std::vector<uint32_t> pads;
        uint8_t view;
        PauseMenuState state;
        bool refused;
    };
    const Case cases[] = {
        {"none on: the equipped view refuses, B leaves", false, {0, DOWN, 0, A, 0, B}, BADGE_VIEW_EQUIPPED,
         PAUSE_MENU_STATE_TAB_BAR, true},
        {"none on: the all view enters", false, {0, A}, BADGE_VIEW_ALL, PAUSE_MENU_STATE_SECOND_PAGE, false},
        {"one on: the equipped view enters", true, {0, UP, A}, BADGE_VIEW_EQUIPPED, PAUSE_MENU_STATE_SECOND_PAGE,
         false},
        {"up and down together switch twice", false, {0, UP | DOWN, B}, BADGE_VIEW_ALL, PAUSE_MENU_STATE_TAB_BAR,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, because the cases share one player and one resource load.
        Own(3, {Badge(1, 1, c.oneOn), Badge(2, 1)});
        EXPECT_EQ(RunFrom(PAUSE_MENU_STATE_PAGE, BADGE_VIEW_ALL, c.pads), 0);
        // There are two views, so up and down both switch to the other one, and pressed together
        // they end where they began. A refused A leaves the equipped view chosen.
        EXPECT_EQ(gPauseMenu.badgeView, c.view);
        // After the refusal the choice is still running, which is why that script needs a B to
        // reach the tab bar.
        EXPECT_EQ(gPauseMenu.badgesState, c.state);
        EXPECT_EQ(Heard(gSoundBank.refusalSound), c.refused);
    }
    gMenuResources.FreeMenuResources();
}

}  // namespace
