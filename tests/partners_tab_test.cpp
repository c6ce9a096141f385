// The partners tab: the pages and their keys, the figure cursor's rows,
// the skill panel and the skill page's rows by rank, the texts' byte
// limits and the name centred by its first bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "field/field_view.h"
#include "harness/harness.h"
#include "harness/pause_menu_fixture.h"
#include "menus/partners_tab.h"
#include "menus/pause_menu.h"
#include "platform/platform.h"
#include "platform/sjis.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

using namespace pause_menu_test;

class PartnersTabTest : public PauseMenuTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PauseMenuTest::SetUp());
        gMenuResources.LoadMenuResources();
        for (PartnerRecord& partner : gPartners) partner = PartnerRecord();
    }
    void TearDown() override {
        gMenuResources.FreeMenuResources();
        PauseMenuTest::TearDown();
    }
};

TEST_F(PartnersTabTest, ThePagesFollowEachOtherAndTheListStartsOnTheCurrentPartner) {
    gPlayerState.partnerCount = 4;
    gPlayerState.currentPartner = 1;
    PauseMenu menu;
    menu.tab = TAB_PARTNERS;
    menu.partnerCursor = 5;   // left from an earlier visit
    struct Step {
        const char* name;
        std::vector<uint32_t> pads;   // the first is read on entry
        uint8_t result;
        PauseMenuState state;
        int cursor;
    };
    const Step steps[] = {
        {"A on the tab bar", {0, A}, 0, PAUSE_MENU_STATE_PAGE, 5},
        // From 1: down stays (no one under it), left to 0, down to 3.
        {"the list, then A", {0, DOWN, 0, LEFT, 0, DOWN, 0, A}, 0, PAUSE_MENU_STATE_SECOND_PAGE, 3},
        {"A does nothing on the skill page; B", {0, A, 0, B}, 0, PAUSE_MENU_STATE_PAGE, 3},
        {"the list starts again on the current partner", {0, B}, 0, PAUSE_MENU_STATE_TAB_BAR, 1},
        {"B on the tab bar", {0, B}, 1, PAUSE_MENU_STATE_CLOSE, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Pads(s.pads);
        EXPECT_EQ(RunPartnersTab(menu), s.result);
        EXPECT_EQ(menu.partnersState, s.state);
        EXPECT_EQ(menu.partnerCursor, s.cursor);
        EXPECT_EQ(menu.tab, TAB_PARTNERS);
    }
}

TEST_F(PartnersTabTest, TheFigureCursorSwitchesRowsOnlyWhereSomeoneStands) {
    struct Case {
        int cursor;
        uint32_t pressed;
        int party;
        int after;
    };
    const Case cases[] = {
        // Four partners: only partner 0 has someone in the other row.
        {1, UP, 4, 1}, {1, DOWN, 4, 1}, {2, UP, 4, 2}, {2, DOWN, 4, 2},
        {0, UP, 4, 3}, {0, DOWN, 4, 3}, {3, UP, 4, 0}, {3, DOWN, 4, 0},
        // Three or fewer: up and down never move.
        {0, UP, 3, 0}, {2, DOWN, 3, 2}, {0, DOWN, 1, 0},
        // A full party.
        {5, UP, 6, 2}, {2, DOWN, 6, 5}, {4, DOWN, 6, 1},
        // Right and left go round the party.
        {3, RIGHT, 4, 0}, {0, LEFT, 4, 3}, {2, RIGHT, 6, 3}, {0, RIGHT, 1, 0}, {0, LEFT, 1, 0},
        // In one frame up and down first, then right and left.
        {0, DOWN | RIGHT, 4, 0}, {4, UP | LEFT, 5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MovePartnerCursor(c.cursor, c.pressed, c.party), c.after)
            << "from " << c.cursor << " keys " << c.pressed << " in " << c.party;
}

TEST_F(PartnersTabTest, TheSkillPageReachesTheRowsTheRankLists) {
    struct Case {
        int row;
        uint32_t pressed;
        int rank;
        int after;
    };
    const Case cases[] = {
        {-1, DOWN, 0, 0}, {0, DOWN, 0, 1}, {1, DOWN, 0, 1}, {1, DOWN, 1, 2}, {2, DOWN, 1, 2},
        {2, DOWN, 2, 3}, {3, DOWN, 2, 3}, {0, UP, 2, -1}, {-1, UP, 0, -1}, {1, UP | DOWN, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MoveSkillRow(c.row, c.pressed, c.rank), c.after) << c.row << " " << c.pressed << " " << c.rank;

    // On the page: the skill cursor's strip after one, two and three downs.
    // A normal partner's cursor stops on row 1; a super partner's goes on.
    struct PageCase {
        int rank;
        bool thirdDownMoves;
    };
    gPlayerState.partnerCount = 2;
    for (const PageCase& c : {PageCase{0, false}, PageCase{1, true}}) {
        SCOPED_TRACE(c.rank);
        gPartners[1].rank = c.rank;
        PauseMenu menu;
        menu.tab = TAB_PARTNERS;
        menu.partnersState = PAUSE_MENU_STATE_SECOND_PAGE;
        menu.partnerCursor = 1;
        // Left of the skill names and right of the figures.
        const auto strip = [this] {
            std::vector<uint32_t> pixels;
            for (int y = 140; y < 345; ++y)
                for (int x = 330; x < 378; ++x) pixels.push_back(Rgb(game_.Pixel(x, y)));
            return pixels;
        };
        std::vector<uint32_t> afterDown[3];
        const int start = game_.Frame();
        for (int d = 0; d < 3; ++d) game_.AtFrame(start + 2 + 2 * d, [&, d] { afterDown[d] = strip(); });
        Pads({0, DOWN, 0, DOWN, 0, DOWN, 0, B});
        EXPECT_EQ(RunPartnersTab(menu), 0);
        EXPECT_EQ(menu.partnersState, PAUSE_MENU_STATE_PAGE);
        EXPECT_NE(afterDown[0], afterDown[1]);
        EXPECT_EQ(afterDown[1] != afterDown[2], c.thirdDownMoves);
    }
}

TEST_F(PartnersTabTest, TheSkillPanelListsWhatTheRankHasOpened) {
    using T = std::vector<MenuText>;
    using M = std::vector<SkillCostMark>;
    const SkillCost SP = SkillCost::SPIRIT, CG = SkillCost::CARD_GAUGE;
    struct Case {
        int partner, rank;
        T texts;
        M marks;
    };
    const Case cases[] = {
        {0, 0,
         T{{360, 90, "ランク　ノーマル"}, {435, 200, "ワザ一覧"}, {360, 160, "フィールド能力　そで"},
           {380, 240, "ドリル"}, {380, 270, "生き字引"}, {580, 270, "0"}},
         M{{SP, 560, 280}}},
        {2, 1,
         T{{360, 90, "ランク　スーパー"}, {435, 200, "ワザ一覧"}, {360, 160, "フィールド能力　F.U.R"},
           {380, 240, "座薬爆弾"}, {380, 270, "F.U.R"}, {580, 270, "1"}, {380, 300, "F.U.V"}, {580, 300, "3"}},
         M{{SP, 560, 280}, {SP, 560, 310}}},
        {3, 2,
         T{{360, 90, "ランク　ウルトラ"}, {435, 200, "ワザ一覧"}, {360, 160, "フィールド能力　ともしび"},
           {380, 240, "ぐれーキック"}, {380, 270, "不死のともしび"}, {580, 270, "2"},
           {380, 300, "フェニックスの羽"}, {580, 300, "3"}, {380, 330, "漣嶺人形"}, {580, 330, "4"}},
         M{{SP, 560, 280}, {CG, 560, 310}, {CG, 560, 340}}},
        {5, 2,
         T{{360, 90, "ランク　ウルトラ"}, {435, 200, "ワザ一覧"}, {360, 160, "フィールド能力　ひまわリフト"},
           {380, 240, "ひまわリフト"}, {380, 270, "しこみがさ"}, {580, 270, "1.5"}, {380, 300, "ちょうはつ"},
           {580, 300, "1.5"}, {380, 330, "バスタースパーク"}, {580, 330, "4"}},
         M{{SP, 560, 280}, {SP, 560, 310}, {CG, 560, 340}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.partner);
        EXPECT_EQ(SkillPanelTexts(c.partner, c.rank), c.texts);
        EXPECT_EQ(SkillPanelMarks(c.partner, c.rank), c.marks);
    }
    // The last skill of every partner, with its mark and cost.
    struct Last {
        const char* name;
        SkillCost cost;
        const char* costText;
    };
    const Last lasts[PARTNER_COUNT] = {
        {"電光石火遊泳弾", CG, "1"}, {"ロリムばくはつ劇場", SP, "4"}, {"千軍一騎の薬", CG, "3"},
        {"漣嶺人形", CG, "4"},       {"一歩滅殺", CG, "3"},           {"バスタースパーク", CG, "4"},
    };
    for (int p = 0; p < PARTNER_COUNT; ++p) {
        const PartnerSkill& skill = PartnerSkillList(p)->rows[3];
        EXPECT_STREQ(skill.name, lasts[p].name);
        EXPECT_EQ(skill.cost, lasts[p].cost);
        EXPECT_STREQ(skill.costText, lasts[p].costText);
    }
    EXPECT_TRUE(SkillPanelTexts(PARTNER_COUNT, 0).empty());
    EXPECT_EQ(PartnerSkillList(-1), nullptr);
}

TEST_F(PartnersTabTest, EveryTextFitsItsBoxAndOnlyTheOneShortSkillHasNoSecondLine) {
    const auto check = [](ExplanationLines lines, bool secondLineShown, const std::string& where) {
        SCOPED_TRACE(where);
        EXPECT_LE(SjisLength(lines.line1), PARTNER_TEXT_MAX_BYTES);
        EXPECT_LE(SjisLength(lines.line2), PARTNER_TEXT_MAX_BYTES);
        EXPECT_GT(SjisLength(lines.line1), 2);
        // The box leaves out a second line of 2 bytes or less.
        EXPECT_EQ(SjisLength(lines.line2) > 2, secondLineShown);
    };
    for (int p = 0; p < PARTNER_COUNT; ++p) {
        check(PartnerDescription(p), true, "description " + std::to_string(p));
        for (int row = FIELD_ABILITY_ROW; row < PARTNER_SKILL_ROWS; ++row)
            check(PartnerSkillExplanation(p, row), !(p == PARTNER_SORREL && row == 1),
                  "partner " + std::to_string(p) + " row " + std::to_string(row));
    }
    EXPECT_STREQ(PartnerSkillExplanation(0, PARTNER_SKILL_ROWS).line1, "");
    EXPECT_STREQ(PartnerDescription(-1).line1, "");
}

TEST_F(PartnersTabTest, TheNameIsCentredByItsFirstNineBytes) {
    const int font = gView.listFont;
    const char* const names[PARTNER_COUNT] = {"おむらさん", "ろりむ", "ぴるか", "ぐれん", "だっか", "それる"};
    for (int p = 0; p < PARTNER_COUNT; ++p) EXPECT_STREQ(PartnerName(p), names[p]);

    // Five full-width characters are ten bytes: only four are measured.
    const int four = MeasureTextWithFont("おむらさ", font);
    ASSERT_NE(four / 2, MeasureTextWithFont("おむらさん", font) / 2);
    EXPECT_EQ(PartnerNameText(0, font), (MenuText{80 - four / 2, 160, "おむらさん"}));
    // A short name is measured whole; the second row is 160 px lower.
    EXPECT_EQ(PartnerNameText(4, font), (MenuText{180 - MeasureTextWithFont("だっか", font) / 2, 320, "だっか"}));
    EXPECT_EQ(PartnerNameText(2, font).x, 280 - MeasureTextWithFont("ぴるか", font) / 2);
    EXPECT_EQ(PartnerNameText(6, font), MenuText{});
}

}  // namespace
