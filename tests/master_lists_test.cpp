// The master lists: lookups by id, Shift-JIS tokens and names cut at their
// byte limits, and the icons chosen by id.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "field/master_lists.h"
#include "harness/harness.h"
#include "platform/image_codec.h"
#include "platform/sjis.h"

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
