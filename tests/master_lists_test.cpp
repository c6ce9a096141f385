// The master lists: lookups by id, Shift-JIS tokens and names cut at their
// byte limits, the icons chosen by id, and the generated lists saying what
// each card, badge and item does in the words the shops and menus promise.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "field/field_view.h"
#include "field/master_lists.h"
#include "harness/harness.h"
#include "menus/card_shop.h"
#include "menus/shop_services.h"
#include "platform/image_codec.h"
#include "platform/platform.h"
#include "platform/sjis.h"
#include "shell/globals.h"

namespace {

class ListFixture {
public:
    explicit ListFixture(const std::string& name) : folder_(HeadlessGame::TempFolder(name)), game_(folder_) {}
    bool Started() const { return game_.Started(); }
    // Writes a list from UTF-8 text, as the game's files hold it in Shift-JIS.
    void List(const char* file, const std::string& utf8) {
        std::filesystem::create_directories(folder_ + "/Data");
        std::ofstream(folder_ + "/Data/" + file, std::ios::binary) << Utf8ToSjis(utf8);
    }
    void Picture(const std::string& name) {
        std::filesystem::create_directories(folder_ + "/Graphic");
        RgbaImage image;
        image.width = image.height = 2;
        image.pixels.assign(16, 255);
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(EncodePng(image, bytes));
        ASSERT_TRUE(WriteWholeFile(folder_ + "/Graphic/" + name, bytes));
    }

private:
    std::string folder_;
    HeadlessGame game_;
};

}  // namespace

TEST(MasterLists, EntriesAreFoundByIdAndMissingOnesAreEmpty) {
    ListFixture lists("master-lookup");
    ASSERT_TRUE(lists.Started());
    lists.List("BadgeList.txt", "一 1\n二 2\n三 3\n四 4\n");
    const struct {
        int id;
        bool found;
        const char* name;
        const char* bp;
    } cases[] = {{1, true, "一", "1"}, {3, true, "三", "3"}, {4, true, "四", "4"},
                 {5, false, "", ""},   {0, false, "", ""},   {-2, false, "", ""}};
    for (const auto& c : cases) {
        std::vector<std::string> entry;
        testing::internal::CaptureStderr();
        EXPECT_EQ(ReadMasterEntry(BADGE_LIST_FILE, c.id, 2, entry), c.found) << c.id;
        const std::string warning = testing::internal::GetCapturedStderr();
        ASSERT_EQ(entry.size(), 2u);
        EXPECT_EQ(entry[0], c.name) << c.id;
        EXPECT_EQ(entry[1], c.bp) << c.id;
        EXPECT_EQ(warning.empty(), c.found) << c.id;
    }
    std::vector<std::string> entry;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ReadMasterEntry(ITEM_LIST_FILE, 1, 1, entry));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ItemList.txt"), std::string::npos);
    EXPECT_EQ(entry, std::vector<std::string>{""});
}

TEST(MasterLists, ShiftJisTokensAndNamesSurviveIntact) {
    ListFixture lists("master-sjis");
    ASSERT_TRUE(lists.Started());
    // "ソ" ends in 0x5C and "あ" in 0xA0: neither may split a token.  A
    // full-width space stands for an empty explanation line.
    const std::string longName = "a" + std::string() + "漢字漢字漢字漢字漢字漢字漢字漢字";   // 1 + 32 bytes
    lists.List("ItemList.txt", "ソーダあめ " + longName + "\n");
    lists.List("ItemExplainList.txt", "一行目 　 ソソ あア\n");
    const ItemRecord soda = MakeItemRecord(1);
    EXPECT_EQ(soda.id, 1);
    EXPECT_EQ(soda.name, "ソーダあめ");
    EXPECT_EQ(soda.lines[0], "一行目");
    EXPECT_EQ(soda.lines[1], "　");
    const ItemRecord second = MakeItemRecord(2);
    EXPECT_EQ(second.name, "a漢字漢字漢字漢字漢字漢字漢字漢");   // 31 bytes, no half character
    EXPECT_EQ(SjisLength(second.name), 31);
    EXPECT_EQ(second.lines[0], "ソソ");
    EXPECT_EQ(second.lines[1], "あア");

    lists.List("CardList.txt", "カードカードカードカードカード\n");   // 30 bytes
    EXPECT_EQ(CardName(1), "カードカードカードカードカー");         // cut at 29 bytes: 28
    lists.List("BadgeList.txt", "いち 3 に 12\n");
    lists.List("BadgeExplainList.txt", "a b c d\n");
    const BadgeRecord badge = MakeBadgeRecord(2);
    EXPECT_EQ(badge.name, "に");
    EXPECT_EQ(badge.bp, 12);
    EXPECT_EQ(badge.lines[0], "c");
    EXPECT_EQ(badge.lines[1], "d");
    EXPECT_EQ(badge.equipped, 0);
    EXPECT_EQ(badge.reserved, 0);
    EXPECT_EQ(ReadMasterListTokens(".\\Data\\BadgeList.txt"), (std::vector<std::string>{"いち", "3", "に", "12"}));
}

TEST(MasterLists, IconsAreChosenById) {
    ListFixture lists("master-icons");
    ASSERT_TRUE(lists.Started());
    for (const char* name : {"Item-Drink.png", "Item-PowerPeach.png", "Item-MomoS.png", "Badge-Waon.png"})
        lists.Picture(name);
    const struct {
        const char* what;
        int kind;   // -1 an ItemRecord, -2 a BadgeRecord, else a lying item of that kind
        int id;
        bool icon;
    } cases[] = {
        {"carried drink", -1, 7, true},      {"lying drink", 0, 7, false},  {"lying small peach", 0, 3, true},
        {"power peach key item", 1, 5, true}, {"key item 2", 1, 2, false},   {"badge 39", -2, 39, true},
        {"lying badge 39", 2, 39, true},     {"badge 36", -2, 36, false},   {"item 0", -1, 0, false},
    };
    for (const auto& c : cases) {
        int icon = 0;
        if (c.kind == -1) {
            ItemRecord r;
            r.id = c.id;
            SetItemIcon(r);
            icon = r.icon;
        } else if (c.kind == -2) {
            BadgeRecord r;
            r.id = c.id;
            SetBadgeRecordIcon(r);
            icon = r.icon;
        } else {
            LyingItem item;
            item.kind = static_cast<LyingItemKind>(c.kind);
            item.id = static_cast<int16_t>(c.id);
            if (c.kind == 2) SetLyingBadgeIcon(item);
            else SetLyingItemIcon(item);
            icon = item.picture;
        }
        EXPECT_EQ(icon > 0, c.icon) << c.what;
    }
    // An id without a picture leaves the icon as it was.
    BadgeRecord kept;
    kept.id = 36;
    kept.icon = 1234;
    SetBadgeRecordIcon(kept);
    EXPECT_EQ(kept.icon, 1234);
}

// ---------------------------------------------------------------------------
// The generated lists against what the game's tables promise
// ---------------------------------------------------------------------------
namespace {

// Every word of `words` appears in the two lines.
void ExpectWords(const std::string lines[2], const std::vector<std::string>& words, const std::string& what) {
    const std::string both = lines[0] + "｜" + lines[1];
    for (const std::string& word : words)
        EXPECT_NE(both.find(word), std::string::npos) << what << " does not say " << word << ": " << both;
}

// The generated game with the bank's fonts, the ones the boxes draw with.
class GeneratedLists : public ::testing::Test {
protected:
    GeneratedLists() : game_(HeadlessGame::GeneratedGame()) {}
    void SetUp() override {
        ASSERT_TRUE(game_.Started());
        saved_ = gView;
        gView.CreateBankFonts();
    }
    void TearDown() override { gView = saved_; }

    // An explanation line drawn from x 40 stays inside the 600-pixel box
    // that starts at x 20, and within the 79 bytes a shop line holds.
    static void ExpectFitsTheBox(const std::string& line, const std::string& what) {
        EXPECT_LE(SjisLength(line), 79) << what;
        EXPECT_LE(40 + MeasureTextWithFont(line.c_str(), gView.listFont), 610) << what << ": " << line;
    }

    HeadlessGame game_;
    FieldView saved_;
};

}  // namespace

TEST_F(GeneratedLists, EveryCardSaysWhatItDoes) {
    const struct {
        int id;
        const char* price;   // the card shop's label; "" where it sells none
        std::vector<std::string> words;
    } cards[] = {
        {1, "￥4000", {"レーザー", "範囲"}},
        {2, "￥4000", {"グレイズ", "反撃", "空中"}},
        {3, "￥4000", {"Ａを押した回数", "斬"}},
        {4, "￥4000", {"ガード", "反撃", "スタイリッシュ"}},
        {5, "￥4000", {"地上の敵全体", "防御力"}},
        {6, "￥4000", {"柱", "かくれ", "動け", "こわれる"}},
        {7, "￥2000", {"霊力を全回復", "ターンを消費しない"}},
        {8, "￥4000", {"最大HPの３０％", "ターンは消費"}},
        {9, "￥3000", {"手札", "引きなおす", "何度でも"}},
        {10, "￥5000", {"３ターン", "防御力が１アップ", "もう一度使う"}},
        {11, "￥3000", {"霊力", "０．２５", "長期戦", "４枚"}},
        {12, "￥6000", {"３ターン", "防御力を０", "ターンを消費", "防御アップも打ち消す"}},
        {13, "￥12000", {"カードゲージが２", "１ターンに１枚"}},
        {14, "￥4000", {"３ターン", "グレイズ", "２倍", "もう一度使う"}},
        {15, "￥10000", {"３ターン", "攻撃力が１段階", "ダメージも１増える"}},
        {16, "￥3000", {"３枚", "３ターン", "無敵", "３枚未満"}},
        {17, "￥16000", {"大岩", "敵全体", "敵が多いほど"}},
        {18, "￥25000", {"２回", "反撃", "打撃", "射撃"}},
        {19, "￥25000", {"Ａを押した回数", "２倍"}},
        {20, "￥36000", {"５ターン", "半分", "状態異常"}},
        {21, "￥50000", {"ハンマー", "複数の敵", "敵全員"}},
        // No card has an effect past 21: a battle refuses them.
        {22, "", {"使えない"}},
        {23, "", {"使えない"}},
        {24, "", {"使えない"}},
        {25, "", {"使えない"}},
    };
    ASSERT_EQ(std::size(cards), static_cast<size_t>(CARD_ID_COUNT));
    for (const auto& c : cards) {
        const std::string what = "card " + std::to_string(c.id);
        const std::string name = CardName(c.id);
        std::string lines[2];
        CardExplanation(c.id, lines);
        EXPECT_FALSE(name.empty()) << what;
        ExpectWords(lines, c.words, what);
        for (const std::string& line : lines) ExpectFitsTheBox(line, what);
        // The card shop's row: the name from x 210 ends before the price at x 390.
        EXPECT_EQ(CardPriceLabel(c.id), c.price) << what;
        EXPECT_LE(210 + MeasureTextWithFont(name.c_str(), gView.talkFont), 385) << what << ": " << name;
    }
    // The support cards are named by the words their status lines show.
    const struct {
        int id;
        const char* word;
    } named[] = {{10, "人形"}, {11, "グリモ"}, {12, "パリン"}, {14, "団扇"}, {15, "制御棒"},
                 {16, "瑞滴"}, {18, "ルスコ"}, {20, "無念"}};
    for (const auto& n : named) EXPECT_NE(CardName(n.id).find(n.word), std::string::npos) << "card " << n.id;
}

TEST_F(GeneratedLists, EveryBadgeSaysWhatItDoesAtTheCostItIsOffered) {
    const struct {
        int id;
        const char* name;   // nullptr where no counter names it
        int bp;             // -1 where no counter prices it
        std::vector<std::string> words;
        int draws = 0;      // the card an opening-card badge puts into the hand
    } badges[] = {
        {1, nullptr, -1, {"ゴツーンハンマー", "ゴツーンジャンプ", "＋２"}},
        {2, nullptr, -1, {"バコーンハンマー", "バコーンジャンプ", "＋５"}},
        {3, nullptr, -1, {"HPが３割以下", "ガード", "半分の確率", "ダメージを０"}},
        {4, nullptr, -1, {"最大HPが５アップ"}},
        {5, nullptr, -1, {"ターンが終わるたびに", "HPが１回復"}},
        {6, nullptr, -1, {"B射撃", "ねらった敵"}},
        {7, "タマーニゼッペキ", 3, {"ガード", "１０％", "ダメージを０"}},
        {8, "HPミエール", 2, {"生き字引", "残りHP"}},
        {9, nullptr, -1, {"最大霊力が１アップ"}},
        {10, "パワープラス", 9, {"ハンマー", "射撃", "アップ"}},
        {11, nullptr, -1, {"ガード", "１減る"}},
        {12, nullptr, -1, {"戦闘のはじめ", "カードゲージ", "１枚引く"}},
        {13, nullptr, -1, {"カンツウハンマー", "カンツウジャンプ", "防御力を無視"}},
        {14, "パワープラスP", 6, {"なかまの攻撃力"}},
        {15, "イツーモケンコー", 3, {"状態異常にならなくなる"}},
        {16, "ショウリノブレンノー", 3, {"戦闘に勝つと", "最大HPの１５％", "霊力２"}},
        {17, "ニンギョウドロー", 2, {"戦闘開始時", "自動で引く", "無ければ効果なし", "人形"}, 10},
        {18, "グリモワドロー", 1, {"戦闘開始時", "自動で引く", "無ければ効果なし", "グリモワ"}, 11},
        {19, "ウチワドロー", 1, {"戦闘開始時", "自動で引く", "無ければ効果なし", "団扇"}, 14},
        {20, "ヒョウタンドロー", 3, {"戦闘開始時", "自動で引く", "無ければ効果なし", "ひょうたん"}, 13},
        {21, "セイギョボウドロー", 2, {"戦闘開始時", "自動で引く", "無ければ効果なし", "制御棒"}, 15},
        {22, "ズイテキドロー", 1, {"戦闘開始時", "自動で引く", "無ければ効果なし", "瑞滴"}, 16},
        {23, "スバヤクカワール", 5, {"戦闘中なかまチェンジをしても", "ターンを消費しなくなる"}},
        {24, nullptr, -1, {"戦闘に勝った", "お金が２倍"}},
        {25, "レイリョクセツヤク", 4, {"射撃", "スキル", "０．５少なく"}},
        {26, "レイリョクセツヤクP", 4, {"なかまのワザ", "０．５少なく"}},
        {27, nullptr, -1, {"ハンマーチャージ", "ジャンプチャージ", "１度だけ２倍"}},
        {28, nullptr, -1, {"防御力が１アップ"}},
        {29, nullptr, -1, {"Bコマンドがジャンプ", "C射撃は使えない"}},
        {30, nullptr, -1, {"レンゾクジャンプ", "踏み続ける"}},
        {31, nullptr, -1, {"スキルレベルが１アップ"}},
        {32, nullptr, -1, {"なかまが先に行動した", "ぼうぎょ", "霊力１", "もう一度行動"}},
        {33, nullptr, -1, {"ピーチ", "１．２倍"}},
        {34, nullptr, -1, {"スペルカードの威力"}},
        {39, nullptr, -1, {"戦闘に勝つと", "HPと霊力が全回復"}},
        {44, "デッキミエール", 1, {"カードゲージがたまる前", "手札の５枚"}},
    };
    for (const auto& b : badges) {
        const std::string what = "badge " + std::to_string(b.id);
        const BadgeRecord record = MakeBadgeRecordWithoutIcon(b.id);
        EXPECT_FALSE(record.name.empty()) << what;
        if (b.name) {
            EXPECT_EQ(record.name, b.name) << what;
        }
        if (b.bp >= 0) {
            EXPECT_EQ(record.bp, b.bp) << what;
        }
        EXPECT_GE(record.bp, 1) << what;
        ExpectWords(record.lines, b.words, what);
        for (const std::string& line : record.lines) ExpectFitsTheBox(line, what);
        if (b.draws) {
            EXPECT_NE(record.lines[0].find("「" + CardName(b.draws) + "」"), std::string::npos) << what;
        }
    }
    // The mended badge's lines are exactly the repair's.
    const BadgeRecord mended = MakeBadgeRecordWithoutIcon(23);
    EXPECT_EQ(mended.lines[0], "戦闘中なかまチェンジをしても");
    EXPECT_EQ(mended.lines[1], "ターンを消費しなくなる");
}

TEST_F(GeneratedLists, EveryItemSaysWhatItDoesWhereItIsUsed) {
    const struct {
        int id;
        int price;   // a new game's price at the shop; 0 where it sells none
        std::vector<std::string> words;
    } items[] = {
        {1, 500, {"HPを５回復"}},
        {2, 2000, {"HPを１５回復"}},
        {3, 0, {"HPを５０回復"}},
        {4, 0, {"敵全体", "カミナリ", "５ダメージ", "戦闘でしか使えない"}},
        {5, 500, {"霊力を全回復"}},
        {6, 2500, {"妖怪広場", "帰る", "戦闘では使えない"}},
        {7, 500, {"毒", "衰弱", "めまわし", "治る", "戦闘でしか使えない"}},
    };
    gWorld = GameWorld();
    for (const auto& i : items) {
        const std::string what = "item " + std::to_string(i.id);
        const ItemRecord record = MakeItemRecord(i.id);
        EXPECT_FALSE(record.name.empty()) << what;
        EXPECT_EQ(ShopItemPrice(i.id), i.price) << what;
        ExpectWords(record.lines, i.words, what);
        for (const std::string& line : record.lines) ExpectFitsTheBox(line, what);
    }
    // The three peaches are the ones the peach-loving badge speaks of.
    for (int id : {1, 2, 3}) EXPECT_NE(MakeItemRecord(id).name.find("ピーチ"), std::string::npos) << id;
}
