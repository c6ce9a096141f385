// The battle manual's pages and their layout: the windows, the list on the
// left, the explanation on the right and the cursor.
#include "battle/battle_manual.h"

#include "battle/battle_view.h"
#include "field/field_view.h"
#include "platform/platform.h"
#include "shell/globals.h"

namespace {

// One entry of a topic: its name in the list and its explanation.
struct ManualEntry {
    // Index into MANUAL_TOPICS. The entry number is not stored; it is the position among the table
    // rows that share this topic.
    int topic;
    const char* name;
    // Slots the table leaves out are nullptr, so each one has to be tested before it is turned
    // into a string.
    const char* lines[MANUAL_TEXT_LINES];
};

const char* const MANUAL_TOPICS[MANUAL_TOPIC_COUNT] = {
    "基本事項", "コマンド", "左コマンド", "防御アクションコマンド", "その他操作",
};
// Row order matters: within a topic, the first row is entry 0, the next entry 1. Moving a row
// changes which list line and cursor position it answers to.
const ManualEntry MANUAL_ENTRIES[] = {
    {0, "HP・ダメージ計算",
     {"べるかのHPが0になるとゲームオーバー",
      "ダメージは(攻撃力－防御力)×ヒット数",
      "なかまがダメージを受けた場合は",
      "受けたダメージのターン数行動不能になる"}},
    {0, "霊力",
     {"HPの右に5つある6角形のやつ",
      "1つで霊力1を表す",
      "射撃、スキルカードの使用で1消費",
      "スペルカードの使用でコスト分消費",
      "その他ガツーンハンマーなどの特殊攻撃",
      "で対応した量消費",
      "デフォルトの状態で1ターン経過につき",
      "1回復する"}},
    {0, "カードゲージ・手札",
     {"画面左下に5つ並んでるやつ",
      "攻撃1回、被ダメ1ヒットにつき0.25",
      "溜まる（限界5)",
      "1溜まるごとに装備デッキからカード",
      "をランダムに1枚ドローする"}},
    {1, "ハンマー",
     {"1Hitだがアクションコマンドにより",
      "攻撃力が最大2倍になる",
      "空中の敵には使用できない",
      "ガツーンハンマーなどの特殊攻撃の",
      "使用もここから"}},
    {1, "B射撃",
     {"単発6Hitの射撃",
      "総合ダメージではハンマーより上だが",
      "防御力のある敵の前には無力",
      "空中の敵に安定した効果を発揮"}},
    {1, "C射撃",
     {"拡散するレーザーっぽい射撃　全10発",
      "全ヒットすれば強力だがそれなりの",
      "大きさの敵じゃないとむなしい",
      "発射する高さをうまく調整することで",
      "複数の敵を同時に攻撃できる"}},
    {1, "カード",
     {"手札の一番左のカードを使用する",
      "効果はゲーム内のカード説明参照",
      "スキルカードは霊力を1消費",
      "スペルカードは対応したコスト分の",
      "カードゲージと霊力を消費"}},
    {2, "アイテム",
     {"アイテムを選んで使用する"}},
    {2, "なかまチェンジ",
     {"なかまを変更する"}},
    {2, "ぼうぎょ",
     {"そのターンの間防御力が1アップする",
      "さらにカードゲージが0.5溜まる"}},
    {2, "にげる",
     {"戦闘から逃走を試みる",
      "成功するかは運と連打力次第"}},
    {3, "ガード",
     {"敵の打撃が当たる直前にＡを押すことで",
      "受けるダメージが1減少する"}},
    {3, "グレイズ",
     {"敵の射撃時にＡを押すことで",
      "一定時間射撃を回避できる",
      "これができないと基本死にます"}},
    {4, "行動順番入れ替え",
     {"Lボタンで使用",
      "べるかとなかまの行動順番を入れ替える"}},
    {4, "カード送り",
     {"Rボタンで使用",
      "手札の順番を入れ替える"}},
};

constexpr int WINDOW_X = 20, WINDOW_Y = 60;
constexpr int INFO_WINDOW_X = 240, INFO_WINDOW_Y = 140;
constexpr int LIST_X = 50, LIST_Y0 = 82, LIST_DY = 24;
constexpr int TEXT_X = 260, TEXT_Y0 = 160, TEXT_DY = 30;
constexpr int CURSOR_X = 20, CURSOR_Y0 = 75;

bool IsTopic(int topic) { return topic >= 0 && topic < MANUAL_TOPIC_COUNT; }

// Entry `entry` of `topic`, or nullptr.
const ManualEntry* FindEntry(int topic, int entry) {
    // Counts only the rows of the wanted topic. FindEntry(1, 2) passes over the three rows of
    // topic 0, counts "ハンマー" as 0 and "B射撃" as 1, and returns "C射撃". A negative or too large entry
    // matches nothing and falls through to nullptr.
    int k = 0;
    for (const ManualEntry& e : MANUAL_ENTRIES) {
        if (e.topic != topic) continue;
        if (k++ == entry) return &e;
    }
    return nullptr;
}

}  // namespace

int BattleManualEntryCount(int topic) {
    int count = 0;
    for (const ManualEntry& e : MANUAL_ENTRIES)
        if (e.topic == topic) ++count;
    return count;
}

BattleManualPage GetBattleManualPage(int level, int topic, int entry) {
    BattleManualPage page;
    if (level == MANUAL_TOPIC_LIST) {
        // The five topics fill five of the six rows and the last stays empty. The loop is bounded
        // by the topic count alone, so MANUAL_TOPIC_COUNT must not grow past MANUAL_LIST_ROWS.
        for (int i = 0; i < MANUAL_TOPIC_COUNT; ++i) page.rows[i] = MANUAL_TOPICS[i];
        return page;
    }
    // Any level other than the topic list arrives here and is treated as an entry page.
    if (!IsTopic(topic)) return page;
    // The index stays below the topic's count, so FindEntry cannot give nullptr here and its
    // result is used untested.
    for (int i = 0; i < BattleManualEntryCount(topic) && i < MANUAL_LIST_ROWS; ++i)
        page.rows[i] = FindEntry(topic, i)->name;
    // The chosen entry, unlike the list rows, may be out of range, hence the test. Null lines are
    // skipped because building a std::string from nullptr is undefined.
    if (const ManualEntry* e = FindEntry(topic, entry))
        for (int j = 0; j < MANUAL_TEXT_LINES; ++j)
            if (e->lines[j]) page.lines[j] = e->lines[j];
    return page;
}

void ShowBattleManual(int level, int topic, int entry) {
    const BattleManualPage page = GetBattleManualPage(level, topic, entry);
    DrawImage(WINDOW_X, WINDOW_Y, gBattleView.battleWindow, 0);
    DrawImage(INFO_WINDOW_X, INFO_WINDOW_Y, gBattleView.infoWindow, 0);
    for (int i = 0; i < MANUAL_LIST_ROWS; ++i)
        if (!page.rows[i].empty())
            DrawTextWithFont(LIST_X, LIST_Y0 + LIST_DY * i, page.rows[i].c_str(), MakeColor(0, 0, 0), gView.listFont);
    for (int j = 0; j < MANUAL_TEXT_LINES; ++j)
        if (!page.lines[j].empty())
            DrawTextWithFont(TEXT_X, TEXT_Y0 + TEXT_DY * j, page.lines[j].c_str(), MakeColor(48, 48, 48),
                             gView.talkFont);
    // Entry 2 puts the cursor at y 75 + 48 = 123, seven pixels above that row's text at 130. The
    // entry is not clamped, so the caller keeps it within the list.
    DrawImage(CURSOR_X, CURSOR_Y0 + LIST_DY * entry, gView.nextCursor, 1);
}
