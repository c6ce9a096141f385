// The pause menu's partners tab: the party's figures, the highlighted
// partner's description and skill panel, and the skill page that explains
// the field ability and each skill the partner's rank has opened.
#include "menus/partners_tab.h"

#include <algorithm>
#include <string>
#include <vector>

#include "field/field_view.h"
#include "platform/platform.h"
#include "platform/sjis.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

// Indexed by partner number, like the skill, description and explanation tables below; all of them
// must keep the same order.
const char* const PARTNER_NAMES[PARTNER_COUNT] = {"おむらさん", "ろりむ", "ぴるか", "ぐれん", "だっか", "それる"};

constexpr SkillCost SP = SkillCost::SPIRIT, CG = SkillCost::CARD_GAUGE, NO = SkillCost::NONE;

// The field ability's line, then four skills with their cost. The cost is display text such as
// "1.5", and it stays empty on the NONE rows, where the panel prints none.
const PartnerSkills PARTNER_SKILL_LIST[PARTNER_COUNT] = {
    {"フィールド能力　そで",
     {{"ドリル", NO, ""}, {"生き字引", SP, "0"}, {"ビリビリそで", SP, "1.5"}, {"電光石火遊泳弾", CG, "1"}}},
    {"フィールド能力　バクハツ",
     {{"カミカゼ", NO, ""}, {"レーザー", SP, "1"}, {"みがわり", SP, "1"}, {"ロリムばくはつ劇場", SP, "4"}}},
    {"フィールド能力　F.U.R",
     {{"座薬爆弾", NO, ""}, {"F.U.R", SP, "1"}, {"F.U.V", SP, "3"}, {"千軍一騎の薬", CG, "3"}}},
    {"フィールド能力　ともしび",
     {{"ぐれーキック", NO, ""}, {"不死のともしび", SP, "2"}, {"フェニックスの羽", CG, "3"}, {"漣嶺人形", CG, "4"}}},
    {"フィールド能力　かいりき",
     {{"パンチ", NO, ""}, {"天人投げ", SP, "1"}, {"はがねのコブシ", SP, "1"}, {"一歩滅殺", CG, "3"}}},
    {"フィールド能力　ひまわリフト",
     {{"ひまわリフト", NO, ""}, {"しこみがさ", SP, "1.5"}, {"ちょうはつ", SP, "1.5"}, {"バスタースパーク", CG, "4"}}},
};

const ExplanationLines PARTNER_DESCRIPTIONS[PARTNER_COUNT] = {
    {"湖雷の使いで、べるかのお目付け役。とても物知り。", "防御力を無視して敵単体を攻撃するワザを持つ。"},
    {"ひとりでに動いてしゃべる、特別な人形。", "攻撃にも防御にも使える万能タイプ。"},
    {"ハクセン館に住む月のうさぎ。めん作りの修行中。", "波長をあやつり、主にサポートで活躍する。"},
    {"薬で不老不死になった人間。何度でもよみがえる。", "安上がりな全体攻撃と回復のワザを持つ。"},
    {"谷の八将のひとりに数えられる鬼。", "敵単体への強力な攻撃が得意。"},
    {"ノルディア最強の妖怪のひとりで、みんなのヒーロー。", "範囲攻撃とサポートが得意。"},
};

// Rows -1 (the field ability) and 0 to 3 of each partner.  A second line
// of one full-width space is not drawn.
constexpr int EXPLAINED_ROWS = PARTNER_SKILL_ROWS + 1;
// Skill row r is stored at index r + 1, so the field ability (-1) comes first at 0 and skill 3
// last at 4.
const ExplanationLines PARTNER_SKILL_EXPLANATIONS[PARTNER_COUNT][EXPLAINED_ROWS] = {
    {
        {"近くにある丸太のようなものをつかんで、その上に乗る。", "乗れるものには赤い「！」が出る。"},
        {"ショールをドリルに変えて、敵単体を攻撃する。", "防御力のある敵や、飛んでいる敵には効かない。"},
        {"敵単体の特徴とステータスを教えてくれる。", "調べた種類の敵は、以後残りHPが表示される。"},
        {"そでから強力な電撃を流して、敵単体を攻撃する。", "敵の防御力を無視する。"},
        {"敵単体に電撃弾を連続で撃ちこむ。", "当たる数はコマンド次第。防御力を無視する。"},
    },
    {
        {"人形を前に飛ばす。", "岩をこわしたり、スイッチを押したりできる。"},
        {"敵単体に体当たりして爆発する。", "飛んでいる敵にもジャンプして攻撃できる。"},
        {"一直線に並んだ敵をレーザーでつらぬく。", "防御力のある敵には効かない。"},
        {"1ターンの間、べるかへの攻撃を代わりに受ける。", "次のターンは行動できず、全体攻撃は防げない。"},
        {"たくさんの黒い人形を呼んで大爆発を起こし、", "敵全体にダメージを与える。"},
    },
    {
        {"Cを押している間、敵の弾が当たらず、敵にも", "気づかれない。霊力を1秒に0.25使う。"},
        {"大きな爆弾を敵単体に発射する。", "アクションコマンドに失敗すると不発になる。"},
        {"赤外線のフィールドを張り、1ターンの間", "敵の弾を完全に無効化する。"},
        {"紫外線のフィールドで幻を見せる。3ターンの間、", "50%の確率で敵の攻撃を無効化する。"},
        {"べるかに秘伝の薬を渡す。10ターンの間、", "攻撃力と防御力が1上がる。"},
    },
    {
        {"手のひらに火をともす。", "丸まった紙を燃やすこともできる。"},
        {"空中からキックをくり出す。", "敵全体に届く、ただひとつの通常攻撃。"},
        {"敵全体に火をつける。", "めずらしい全体攻撃のワザ。"},
        {"1回のバトルで1度だけ、HPが0になったべるかが", "HP全快で復活する。霊力3とカードゲージを使う。"},
        {"バトルが終わるまで、毎ターンべるかのHPが", "回復する。1回のバトルで1度だけ使える。"},
    },
    {
        {"特定のブロックをつかむ。Cを押しながら", "左右を押すと、ブロックを押し動かせる。"},
        {"力強いパンチ。", "なかまの通常攻撃の中で、いちばん強い。"},
        {"べるかを敵単体に向かって投げ飛ばす。", "ねらいを定めるには練習が必要。"},
        {"次の攻撃の威力を2倍にする。", "重ねがけはできない。"},
        {"全力の一撃で、敵単体を打ちくだく。", "とても強力なワザ。"},
    },
    {
        {"画面のどこにでも、ひまわりのリフトを作る。", "高いところに登るのに使う。"},
        {"飛んでいる敵単体の前にリフトを作り、", "地上からの攻撃が届くようにする。"},
        {"地上の敵と低く飛ぶ敵を、剣で一列になぎはらう。", "　"},
        {"数ターンの間、敵全体の攻撃力を2上げ、防御力を2", "下げる。防御力は0より下がらない。"},
        {"巨大なレーザーで敵全体を攻撃する。", "ヒット数が多いので、防御力のある敵には効かない。"},
    },
};

const char* const RANK_LINES[] = {"ランク　ノーマル", "ランク　スーパー", "ランク　ウルトラ"};
constexpr int TOP_RANK = 2;

// The figures: two rows of three.
constexpr int FIGURE_COLUMNS = 3;
// Partner 4 is column 1 of row 1, so its figure is centred at x 80 + 100 = 180 and y 100 + 160 =
// 260.
constexpr int FIGURE_X = 80, FIGURE_Y = 100, FIGURE_PITCH_X = 100, FIGURE_PITCH_Y = 160;
constexpr double FIGURE_SCALE = 0.8;
constexpr int OTHER_FIGURE_TINT = 160;
constexpr int NAME_Y = 160;
constexpr int FRAMES_PER_PICTURE = 8;
constexpr int ANIMATION_COUNTER_WRAP = 1000000;
constexpr int LIST_CURSOR_X = 20, LIST_CURSOR_Y = 90;

// The skill panel.
constexpr int RANK_X = 360, RANK_Y = 90;
constexpr int FIELD_ABILITY_X = 360, FIELD_ABILITY_Y = 160;
constexpr int TITLE_X = 435, TITLE_Y = 200;
constexpr int SKILL_WINDOW_X = 350, SKILL_WINDOW_Y = 220;
constexpr int SKILL_NAME_X = 380, SKILL_Y = 240, SKILL_PITCH = 30;
// The marks are placed by their centre and the texts by their top, so MARK_DY lowers a mark 10 px
// from its row's text position.
constexpr int MARK_X = 560, MARK_DY = 10, COST_X = 580;
constexpr double SPIRIT_MARK_SCALE = 1.0, CARD_GAUGE_MARK_SCALE = 0.4;
constexpr int FIELD_ABILITY_CURSOR_X = 330, FIELD_ABILITY_CURSOR_Y = 155;
constexpr int SKILL_CURSOR_X = 350, SKILL_CURSOR_Y = 235;

Color PageInk() { return MakeColor(32, 32, 32); }

// Never below 1, so that the cursor has a place to stand; DrawPartnerFigures allows 0 and then
// draws no figure.
int PartySize() { return std::clamp(gPlayerState.partnerCount, 1, PARTNER_COUNT); }
int PartnerRank(int partner) {
    return partner >= 0 && partner < PARTNER_COUNT ? gPartners[partner].rank : 0;
}
int SkillRowY(int row) { return SKILL_Y + SKILL_PITCH * row; }

// Draws the texts from `from` up to but not including `to`, cut to the list's length, so
// DrawSkillList can put images between two texts.
void DrawTexts(const std::vector<MenuText>& texts, size_t from, size_t to) {
    for (size_t i = from; i < std::min(to, texts.size()); ++i)
        DrawTextWithFont(texts[i].x, texts[i].y, texts[i].text.c_str(), PageInk(), gMenuResources.pageFont);
}

void DrawExplanation(ExplanationLines lines) { gMenuResources.DrawExplanationBox(lines.line1, lines.line2); }

// State 0: the figures with the current partner highlighted.
void RunPartnersTabBar(PauseMenu& menu) {
    RunTabBarState(menu, menu.partnersState, TabBarA::ENTERS,
                   [] { gMenuResources.DrawPartnerFigures(gPlayerState.currentPartner); });
}

// State 1: the cursor walks the figures; A opens the skill page.
void RunPartnerList(PauseMenu& menu) {
    const uint32_t buttonA = static_cast<uint32_t>(gConfig.buttonA);
    const uint32_t buttonB = static_cast<uint32_t>(gConfig.buttonB);
    // Each entry starts on the current partner, also on the way back from the skill page. Moving
    // the cursor here does not change gPlayerState.currentPartner.
    menu.partnerCursor = static_cast<uint8_t>(std::clamp(gPlayerState.currentPartner, 0, PARTNER_COUNT - 1));
    // The buttons already held are handed over as the previous state, so the press that opened the
    // page is not taken for a new one.
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    RunFrameLoop(previous, [&](const FrameInput& in) {
        if (in.pressed & buttonB) {
            PlaySoundHandle(gSoundBank.cancelSound, PLAY_BACKGROUND, 1);
            menu.partnersState = PAUSE_MENU_STATE_TAB_BAR;
            return LoopStep::Exit;
        }
        for (uint32_t arrow : {PAD_UP, PAD_DOWN, PAD_RIGHT, PAD_LEFT})
            if (in.pressed & arrow) PlaySoundHandle(gSoundBank.cursorSound, PLAY_BACKGROUND, 1);
        // Moved before A is tested, so an arrow and A in the same frame open the partner moved to.
        // The move also clamps the cursor to the party size.
        menu.partnerCursor = static_cast<uint8_t>(MovePartnerCursor(menu.partnerCursor, in.pressed, PartySize()));
        if (in.pressed & buttonA) {
            PlaySoundHandle(gSoundBank.confirmSound, PLAY_BACKGROUND, 1);
            menu.partnersState = PAUSE_MENU_STATE_SECOND_PAGE;
            return LoopStep::Exit;
        }
        const int c = menu.partnerCursor;
        const MenuResources& r = gMenuResources;
        r.DrawTabBar(TAB_PARTNERS);
        r.DrawPartnerFigures(c);
        DrawExplanation(PartnerDescription(c));
        r.DrawSkillList(c);
        // Same grid as the figures, 60 px left of and 10 px above each centre: partner 4 gives
        // 120, 250.
        r.DrawMenuCursor(LIST_CURSOR_X + FIGURE_PITCH_X * (c % FIGURE_COLUMNS),
                         LIST_CURSOR_Y + FIGURE_PITCH_Y * (c / FIGURE_COLUMNS));
        return LoopStep::Next;
    });
}

// State 2: the field ability and each listed skill explained in turn.
void RunPartnerSkills(PauseMenu& menu) {
    const uint32_t buttonB = static_cast<uint32_t>(gConfig.buttonB);
    const int c = menu.partnerCursor;
    int row = FIELD_ABILITY_ROW;
    uint32_t previous = ReadPadState(PAD_KEYBOARD_AND_PAD1);
    RunFrameLoop(previous, [&](const FrameInput& in) {
        if (in.pressed & buttonB) {
            PlaySoundHandle(gSoundBank.cancelSound, PLAY_BACKGROUND, 1);
            menu.partnersState = PAUSE_MENU_STATE_PAGE;
            return LoopStep::Exit;
        }
        for (uint32_t arrow : {PAD_DOWN, PAD_UP})
            if (in.pressed & arrow) PlaySoundHandle(gSoundBank.cursorSound, PLAY_BACKGROUND, 1);
        // The rank limits the row, because PartnerSkillExplanation would also return the text of a
        // skill not yet opened.
        row = MoveSkillRow(row, in.pressed, PartnerRank(c));
        const MenuResources& r = gMenuResources;
        r.DrawTabBar(TAB_PARTNERS);
        r.DrawPartnerFigures(c);
        DrawExplanation(PartnerSkillExplanation(c, row));
        r.DrawSkillList(c);
        // The field ability's line stands outside the skill window and its row is -1, so the row
        // formula does not fit it.
        if (row == FIELD_ABILITY_ROW)
            r.DrawMenuCursor(FIELD_ABILITY_CURSOR_X, FIELD_ABILITY_CURSOR_Y);
        else
            r.DrawMenuCursor(SKILL_CURSOR_X, SKILL_CURSOR_Y + SKILL_PITCH * row);
        return LoopStep::Next;
    });
}

}  // namespace

const char* PartnerName(int partner) {
    return partner >= 0 && partner < PARTNER_COUNT ? PARTNER_NAMES[partner] : nullptr;
}

const PartnerSkills* PartnerSkillList(int partner) {
    return partner >= 0 && partner < PARTNER_COUNT ? &PARTNER_SKILL_LIST[partner] : nullptr;
}

ExplanationLines PartnerDescription(int partner) {
    return partner >= 0 && partner < PARTNER_COUNT ? PARTNER_DESCRIPTIONS[partner] : ExplanationLines{"", ""};
}

// Checks the partner and the row but not the rank. Row -1 is valid, so callers need no special
// case for the field ability.
ExplanationLines PartnerSkillExplanation(int partner, int row) {
    if (partner < 0 || partner >= PARTNER_COUNT || row < FIELD_ABILITY_ROW || row >= PARTNER_SKILL_ROWS)
        return {"", ""};
    return PARTNER_SKILL_EXPLANATIONS[partner][row - FIELD_ABILITY_ROW];
}

// Each rank opens one more skill, starting from two: rank 0 ends at row 1, rank 1 at row 2 and
// rank 2 at row 3. The clamp keeps any other rank within the four rows.
int LastSkillRow(int rank) { return std::clamp(rank, 0, TOP_RANK) + 1; }

// The order matters to DrawSkillList: it draws the first two texts, then the window, then the
// rest. A new text must not be put in front without changing TEXTS_OVER_WINDOW there.
std::vector<MenuText> SkillPanelTexts(int partner, int rank) {
    const PartnerSkills* skills = PartnerSkillList(partner);
    if (!skills) return {};
    const int shownRank = std::clamp(rank, 0, TOP_RANK);
    std::vector<MenuText> texts = {
        {RANK_X, RANK_Y, RANK_LINES[shownRank]},
        {TITLE_X, TITLE_Y, "ワザ一覧"},
        {FIELD_ABILITY_X, FIELD_ABILITY_Y, skills->fieldAbilityLine},
    };
    for (int row = 0; row <= LastSkillRow(shownRank); ++row) {
        const PartnerSkill& skill = skills->rows[row];
        texts.push_back({SKILL_NAME_X, SkillRowY(row), skill.name});
        // The cost follows directly after its name, and its x of COST_X is how DrawSkillList
        // recognises it. No other text may use that x.
        if (skill.cost != SkillCost::NONE) texts.push_back({COST_X, SkillRowY(row), skill.costText});
    }
    return texts;
}

// Walks the same rows with the same NONE test as SkillPanelTexts, so mark n belongs to cost text
// n; a change to one loop must be made in both.
std::vector<SkillCostMark> SkillPanelMarks(int partner, int rank) {
    const PartnerSkills* skills = PartnerSkillList(partner);
    std::vector<SkillCostMark> marks;
    if (!skills) return marks;
    for (int row = 0; row <= LastSkillRow(rank); ++row)
        if (skills->rows[row].cost != SkillCost::NONE)
            marks.push_back({skills->rows[row].cost, MARK_X, SkillRowY(row) + MARK_DY});
    return marks;
}

// Centres the name on its figure's column: partner 5 is column 2 of row 1, so x is 280 less half
// the width and y is 320.
MenuText PartnerNameText(int partyIndex, int font) {
    const char* name = PartnerName(partyIndex);
    if (!name) return {};
    // Measured by its first bytes only: a longer name stands off centre.
    const std::string measured = SjisPrefix(name, PARTNER_NAME_CENTRING_BYTES);
    const int width = MeasureTextWithFont(measured.c_str(), font);
    return {FIGURE_X + FIGURE_PITCH_X * (partyIndex % FIGURE_COLUMNS) - width / 2,
            NAME_Y + FIGURE_PITCH_Y * (partyIndex / FIGURE_COLUMNS), name};
}

// Applies the arrows in the order up, down, right, left, each to the result of the one before. Up
// and down need more than three partners, as there is no second row otherwise.
int MovePartnerCursor(int cursor, uint32_t pressed, int partySize) {
    const int n = std::clamp(partySize, 1, PARTNER_COUNT);
    int c = std::clamp(cursor, 0, n - 1);
    // Up and down are one toggle between the rows; the slot in the other
    // row may be empty, and then the cursor stays.
    const auto otherRow = [n](int from) {
        int to = from - FIGURE_COLUMNS;
        if (to < 0) to = from + FIGURE_COLUMNS;
        // Undoes the step into an empty slot. With 4 partners, slot 1 tries -2, then 4, which is
        // past 3, and comes back to 1.
        if (to > n - 1) to -= FIGURE_COLUMNS;
        return to;
    };
    if ((pressed & PAD_UP) && n > FIGURE_COLUMNS) c = otherRow(c);
    // Down tries the lower row first. With 4 partners, slot 3 tries 6 and goes up to 0, while slot
    // 1 tries 4, then -2, and stays at 1.
    if ((pressed & PAD_DOWN) && n > FIGURE_COLUMNS) {
        int to = c + FIGURE_COLUMNS;
        if (to > n - 1) to = c - FIGURE_COLUMNS;
        if (to < 0) to += FIGURE_COLUMNS;
        c = to;
    }
    // Right and left run through the slots in order and wrap: with 6 partners, right from 5 gives
    // 0 and left from 0 gives 5.
    if (pressed & PAD_RIGHT) c = c + 1 > n - 1 ? 0 : c + 1;
    if (pressed & PAD_LEFT) c = c - 1 < 0 ? n - 1 : c - 1;
    return c;
}

// Stops at both ends. Down acts first, so both together on the last row move up one: the step down
// is cut off, the step up is not.
int MoveSkillRow(int row, uint32_t pressed, int rank) {
    if (pressed & PAD_DOWN) row = std::min(row + 1, LastSkillRow(rank));
    if (pressed & PAD_UP) row = std::max(row - 1, FIELD_ABILITY_ROW);
    return row;
}

// Runs one state per call; the state functions set partnersState for the next. Returns 1 only once
// that state is CLOSE; a nonzero PumpWindowMessages gives 0 and leaves the state alone.
uint8_t RunPartnersTab(PauseMenu& menu) {
    if (PumpWindowMessages() != 0) return 0;
    switch (menu.partnersState) {
    case PAUSE_MENU_STATE_TAB_BAR:
        RunPartnersTabBar(menu);
        break;
    case PAUSE_MENU_STATE_PAGE:
        RunPartnerList(menu);
        break;
    case PAUSE_MENU_STATE_SECOND_PAGE:
        RunPartnerSkills(menu);
        break;
    case PAUSE_MENU_STATE_CLOSE:
        break;
    default:
        menu.partnersState = PAUSE_MENU_STATE_TAB_BAR;
        break;
    }
    return menu.partnersState == PAUSE_MENU_STATE_CLOSE;
}

// ---------------------------------------------------------------------------
// The tab's drawing pieces
// ---------------------------------------------------------------------------
void MenuResources::DrawPartnerFigures(int highlighted) const {
    // One counter for every call, whichever page draws.
    static int animationCounter = 0;
    // Counts calls, and each picture lasts 8 of them. The wrap keeps the counter far from
    // overflow.
    if (++animationCounter > ANIMATION_COUNTER_WRAP) animationCounter = 0;
    const int n = std::clamp(gPlayerState.partnerCount, 0, PARTNER_COUNT);
    for (int i = 0; i < n; ++i) {
        const FrameList& idle = gView.partnerPoses[i * PARTNER_POSES_EACH + PARTNER_POSE_IDLE];
        const bool lit = i == highlighted;
        // Only the highlighted figure is animated; the others hold their first idle picture in a
        // darker tint.
        const int picture = lit ? CyclePicture(idle, animationCounter / FRAMES_PER_PICTURE) : FirstPicture(idle);
        if (picture == 0) continue;
        const int tint = lit ? 255 : OTHER_FIGURE_TINT;
        SetDrawTint(tint, tint, tint);
        DrawImageRotated(FIGURE_X + FIGURE_PITCH_X * (i % FIGURE_COLUMNS),
                         FIGURE_Y + FIGURE_PITCH_Y * (i / FIGURE_COLUMNS), FIGURE_SCALE, 0, picture, 1, 0);
    }
    SetDrawTint(255, 255, 255);
    const MenuText name = PartnerNameText(highlighted, pageFont);
    if (!name.text.empty()) DrawTextWithFont(name.x, name.y, name.text.c_str(), PageInk(), pageFont);
}

void MenuResources::DrawSkillList(int partner) const {
    const std::vector<MenuText> texts = SkillPanelTexts(partner, PartnerRank(partner));
    // No texts means a partner outside the table, so the empty window is not drawn either.
    if (texts.empty()) return;
    // The rank line and the title, the window, then the window's contents.
    constexpr size_t TEXTS_OVER_WINDOW = 2;
    DrawTexts(texts, 0, TEXTS_OVER_WINDOW);
    DrawImage(SKILL_WINDOW_X, SKILL_WINDOW_Y, skillWindow, 1);
    // Each row's cost mark goes between its name and its cost text; the
    // marks come in the order of the cost texts.
    const std::vector<SkillCostMark> marks = SkillPanelMarks(partner, PartnerRank(partner));
    size_t nextMark = 0;
    for (size_t i = TEXTS_OVER_WINDOW; i < texts.size(); ++i) {
        // A cost text, known by its x, takes the next mark, which is drawn just before it. The
        // size test keeps the index in range if the lists ever differ.
        if (texts[i].x == COST_X && nextMark < marks.size()) {
            const SkillCostMark& mark = marks[nextMark++];
            if (mark.cost == SkillCost::SPIRIT)
                DrawImageRotated(mark.centreX, mark.centreY, SPIRIT_MARK_SCALE, 0,
                                 spiritIcons[SPIRIT_HEXAGON_ICONS - 1], 1, 0);
            else
                DrawImageRotated(mark.centreX, mark.centreY, CARD_GAUGE_MARK_SCALE, 0, cardGaugeIcon, 1, 0);
        }
        DrawTexts(texts, i, i + 1);
    }
}
