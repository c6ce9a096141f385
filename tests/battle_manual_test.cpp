// The battle manual: its pages, and the browser that turns them over two
// levels and hands the turn back as it found it.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "battle/battle_manual.h"
#include "battle_actions/player_commands.h"
#include "harness/battle_fixture.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"

namespace {

constexpr uint32_t A = BUTTON_A, B = BUTTON_B;

TEST(BattleManualPages, EachPageListsItsRowsAndItsLines) {
    struct Case {
        const char* name;
        int level, topic, entry;
        std::vector<std::string> rows;    // the rest empty
        std::vector<std::string> lines;   // the rest empty
    };
    const Case cases[] = {
        {"the topic list has no explanation", 0, 3, 2,
         {"基本事項", "コマンド", "左コマンド", "防御アクションコマンド", "その他操作"}, {}},
        {"spirit fills eight lines", 1, 0, 1, {"HP・ダメージ計算", "霊力", "カードゲージ・手札"},
         {"HPの右に5つある6角形のやつ", "1つで霊力1を表す", "射撃、スキルカードの使用で1消費",
          "スペルカードの使用でコスト分消費", "その他ガツーンハンマーなどの特殊攻撃", "で対応した量消費",
          "デフォルトの状態で1ターン経過につき", "1回復する"}},
        {"the C shot", 1, 1, 2, {"ハンマー", "B射撃", "C射撃", "カード"},
         {"拡散するレーザーっぽい射撃　全10発", "全ヒットすれば強力だがそれなりの", "大きさの敵じゃないとむなしい",
          "発射する高さをうまく調整することで", "複数の敵を同時に攻撃できる"}},
        {"fleeing", 1, 2, 3, {"アイテム", "なかまチェンジ", "ぼうぎょ", "にげる"},
         {"戦闘から逃走を試みる", "成功するかは運と連打力次第"}},
        {"the graze", 1, 3, 1, {"ガード", "グレイズ"},
         {"敵の射撃時にＡを押すことで", "一定時間射撃を回避できる", "これができないと基本死にます"}},
        {"turning the hand", 1, 4, 1, {"行動順番入れ替え", "カード送り"}, {"Rボタンで使用", "手札の順番を入れ替える"}},
        {"an entry past the topic's shows its list with empty lines", 1, 3, 2, {"ガード", "グレイズ"}, {}},
        {"a negative entry too", 1, 4, -1, {"行動順番入れ替え", "カード送り"}, {}},
        {"a topic outside the manual is empty", 1, 5, 0, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BattleManualPage page = GetBattleManualPage(c.level, c.topic, c.entry);
        for (int i = 0; i < MANUAL_LIST_ROWS; ++i)
            EXPECT_EQ(page.rows[i], i < static_cast<int>(c.rows.size()) ? c.rows[i] : "") << "row " << i;
        for (int j = 0; j < MANUAL_TEXT_LINES; ++j)
            EXPECT_EQ(page.lines[j], j < static_cast<int>(c.lines.size()) ? c.lines[j] : "") << "line " << j;
    }
    const int counts[] = {3, 4, 4, 2, 2};
    for (int topic = 0; topic < MANUAL_TOPIC_COUNT; ++topic)
        EXPECT_EQ(BattleManualEntryCount(topic), counts[topic]) << "topic " << topic;
    EXPECT_EQ(BattleManualEntryCount(-1), 0);
    EXPECT_EQ(BattleManualEntryCount(MANUAL_TOPIC_COUNT), 0);
}

class BattleManual : public BattleTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(BattleTest::SetUp());
        game_.CloseAtFrame(game_.Frame() + 500);
        PlaceEnemy(0, 0, 540, 330, 20);
    }
    void TearDown() override {
        EXPECT_EQ(PumpWindowMessages(), 0) << "the frame cap was reached";
        BattleTest::TearDown();
    }
    // The manual's windows, which it draws opaque over the scene: within
    // them the screen shows nothing but the page.
    static std::vector<uint32_t> PageArea() {
        std::vector<uint32_t> screen, area;
        ReadBackBuffer(screen);
        const auto inWindow = [](int x, int y) {
            return (x >= 20 && x < 320 && y >= 60 && y < 380) || (x >= 240 && x < 540 && y >= 140 && y < 340);
        };
        for (int y = 0; y < SCREEN_HEIGHT; ++y)
            for (int x = 0; x < SCREEN_WIDTH; ++x)
                if (inWindow(x, y)) area.push_back(screen[static_cast<size_t>(y * SCREEN_WIDTH + x)]);
        return area;
    }
};

TEST_F(BattleManual, TheBrowserTurnsPagesOnTwoLevelsAndLeavesTheTurnAsItWas) {
    // Frame i draws the page before it reads pad i; B on the topic list
    // leaves without presenting its frame.
    const std::vector<uint32_t> pads = {0, PAD_DOWN, 0, PAD_DOWN, 0, A, 0, PAD_UP, 0, B, 0, PAD_UP, 0, B};
    struct Shown {
        int frame;   // the frame drawn, from the start
        int level, topic, entry;
    };
    const Shown shown[] = {
        {0, 0, 0, 0},
        {4, 0, 0, 2},    // down twice
        {6, 1, 2, 0},    // A opens topic 2 on its first entry
        {8, 1, 2, 3},    // up from the first entry wraps to the last of four
        {10, 0, 0, 2},   // B goes back to the topic list, on the topic left
        {12, 0, 0, 1},
    };
    gBattlePhase = BATTLE_PHASE_PARTNER;
    const int start = game_.Frame();
    std::vector<uint32_t> script(static_cast<size_t>(start), 0u);
    script.insert(script.end(), pads.begin(), pads.end());
    game_.ScriptPad(script);
    std::vector<std::vector<uint32_t>> seen(std::size(shown));
    for (size_t k = 0; k < std::size(shown); ++k)
        game_.AtFrame(start + shown[k].frame + 1, [&seen, k] { seen[k] = PageArea(); });
    RunBattleManualBrowser();
    EXPECT_EQ(game_.Frame() - start, static_cast<int>(pads.size()) - 1);
    EXPECT_EQ(gBattlePhase, BATTLE_PHASE_PARTNER);

    for (size_t k = 0; k < std::size(shown); ++k) {
        const Shown& s = shown[k];
        SCOPED_TRACE("frame " + std::to_string(s.frame));
        ShowBattleManual(s.level, s.topic, s.entry);
        EXPECT_TRUE(seen[k] == PageArea()) << "the page shown";
        ShowBattleManual(s.level, s.topic, s.entry + 1);
        EXPECT_FALSE(seen[k] == PageArea()) << "the cursor one row lower is told apart";
    }
}

}  // namespace
