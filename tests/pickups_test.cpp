// Taking lying items: what each kind adds, the full-bag choice, the
// get-item window's warning, a new hammer, the power peach and the badge
// query of the battles.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "field/field_view.h"
#include "field/game_world.h"
#include "field/master_lists.h"
#include "field/pickups.h"
#include "harness/field_fixture.h"
#include "harness/harness.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "platform/sjis.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

// Token n (from 1) of a master list of the game folder, as UTF-8: the
// lists are runs of tokens split on ASCII white space, two an id in the
// badge list (name and BP) and in the explanation lists.
std::string ListToken(const char* list, int n) {
    std::ifstream in(GetGameFolder() + "/Data/" + list, std::ios::binary);
    std::string token;
    for (int i = 0; i < n && in >> token; ++i) {
    }
    return SjisToUtf8(token);
}

class Pickups : public FieldTest {
protected:
    Pickups() : FieldTest(HeadlessGame::GeneratedGame()) {}

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FieldTest::SetUp());
        gConfig = DefaultConfig();
        gWorld.pickupHalfWidth = 28;
        gWorld.playerMargin = 16;
        SetStageSize(1000, 600);
        gPlayerState.x = 300;
        gPlayerState.y = 300;
        gPlayerState.hp = 10;
        gPlayerState.maxHp = 100;
        gPlayerState.maxSpiritPower = 24;
        for (FrameList& l : gView.playerPoses) l.clear();
        SetScriptedPad([this] {
            const size_t i = static_cast<size_t>(GetFlipCount() - base_);
            return i < pads_.size() ? pads_[i] : 0u;
        });
    }
    void TearDown() override {
        for (FrameList& l : gView.playerPoses) l.clear();
        gView.hammerPicture = 0;
        gPlayerState = PlayerState();
        FieldTest::TearDown();
    }

    // The pads read from the next frame on, one a frame.
    void Script(std::vector<uint32_t> pads) {
        pads_ = std::move(pads);
        base_ = GetFlipCount();
    }
    static LyingItem& AddItem(int kind, int id, double dx = 0, double dy = 0, int flag = 9) {
        LyingItem item;
        item.kind = static_cast<LyingItemKind>(kind);
        item.id = static_cast<int16_t>(id);
        item.x = gPlayerState.x + dx;
        item.y = gPlayerState.y + dy;
        item.flagIndex = flag;
        gWorld.lyingItems.push_back(item);
        return gWorld.lyingItems.back();
    }
    static void FillBag(int id, int count) {
        for (int i = 0; i < count; ++i) gPlayerState.bag.push_back(MakeItemRecord(id));
    }

    static constexpr uint32_t A = BUTTON_A;
    std::vector<uint32_t> pads_;
    int base_ = 0;
};

TEST_F(Pickups, EachKindAddsWhatItIs) {
    Script({0, A, A});
    AddItem(0, 2, 0, 0, 11);
    CheckItemPickups();
    ASSERT_EQ(gPlayerState.bag.size(), 1u);
    EXPECT_EQ(gPlayerState.bag[0].id, 2);
    EXPECT_EQ(gPlayerState.bag[0].name, ListToken("ItemList.txt", 2));
    EXPECT_FALSE(gPlayerState.bag[0].name.empty());
    EXPECT_EQ(gPlayerState.bag[0].lines[1], ListToken("ItemExplainList.txt", 4));
    EXPECT_EQ(gWorld.itemTakenFlags[11], 1);
    EXPECT_TRUE(gWorld.lyingItems.empty());
    EXPECT_EQ(gWorld.prevPad, A) << "the confirming press, still held, does not act again in the field";
    EXPECT_EQ(gWorld.pad, A);

    Script({0, A});
    AddItem(2, 4, 0, 0, 12);
    CheckItemPickups();
    ASSERT_EQ(gPlayerState.badges.size(), 1u);
    EXPECT_EQ(gPlayerState.badges[0].id, 4);
    EXPECT_EQ(gPlayerState.badges[0].name, ListToken("BadgeList.txt", 7));
    EXPECT_EQ(gPlayerState.badges[0].bp, std::stoi(ListToken("BadgeList.txt", 8)));
    EXPECT_EQ(gPlayerState.badges[0].lines[1], ListToken("BadgeExplainList.txt", 8));
    EXPECT_EQ(gPlayerState.badges[0].equipped, 0);
    EXPECT_EQ(gPlayerState.badges[0].icon, 0) << "a menu sets the icon when it shows the badge";

    Script({0, A});
    AddItem(4, 0, 0, 0, 13);
    CheckItemPickups();
    EXPECT_EQ(gPlayerState.peachCoins, 1);
    EXPECT_EQ(gWorld.itemTakenFlags[13], 1);
}

TEST_F(Pickups, CardPickupCountsThePickedCard) {
    for (int id : {1, 12, 25}) {
        for (int& n : gPlayerState.ownedCards) n = 0;
        Script({0, A});
        AddItem(3, id);
        CheckItemPickups();
        for (int k = 0; k < CARD_ID_COUNT; ++k)
            EXPECT_EQ(gPlayerState.ownedCards[k], k + 1 == id ? 1 : 0) << "card " << id << ", entry " << k;
    }
}

TEST_F(Pickups, TakesOnlyTheFirstItemWithinReach) {
    struct Case {
        double dx, dy;
        bool taken;
    };
    const Case cases[] = {{55, 0, true}, {56, 0, false}, {-55, 31, true}, {0, 32, false}, {0, -31.5, true}};
    for (const Case& c : cases) {
        gWorld.lyingItems.clear();
        gPlayerState.peachCoins = 0;
        Script({0, A});
        AddItem(4, 0, c.dx, c.dy, 20);
        CheckItemPickups();
        EXPECT_EQ(gPlayerState.peachCoins, c.taken ? 1 : 0) << c.dx << "," << c.dy;
        EXPECT_EQ(gWorld.lyingItems.empty(), c.taken) << c.dx << "," << c.dy;
    }

    gWorld.lyingItems.clear();
    gPlayerState.peachCoins = 0;
    AddItem(4, 0, 200, 0, 30);
    AddItem(4, 0, 10, 0, 31);
    AddItem(4, 0, -10, 0, 32);
    Script({0, A});
    CheckItemPickups();
    EXPECT_EQ(gPlayerState.peachCoins, 1) << "one item per call";
    ASSERT_EQ(gWorld.lyingItems.size(), 2u);
    EXPECT_EQ(gWorld.lyingItems[0].flagIndex, 30);
    EXPECT_EQ(gWorld.lyingItems[1].flagIndex, 32);
    EXPECT_EQ(gWorld.itemTakenFlags[31], 1);
    EXPECT_EQ(gWorld.itemTakenFlags[32], 0);
}

// A taken item takes its picture with it, unless another item on the stage
// still shows that picture.
TEST_F(Pickups, ATakenItemReleasesItsPictureUnlessAnotherShowsIt) {
    for (bool shared : {false, true}) {
        SCOPED_TRACE(shared ? "another item shows it" : "its own picture");
        gWorld.lyingItems.clear();
        const int picture = FlatPicture(20, 20, 0xFF0000);
        AddItem(4, 0).picture = picture;
        if (shared) AddItem(4, 0, 200).picture = picture;   // out of reach
        Script({0, A});
        CheckItemPickups();
        ASSERT_EQ(gWorld.lyingItems.size(), shared ? 1u : 0u);
        int width = 0, height = 0;
        EXPECT_EQ(GetImageSize(picture, &width, &height) == 0, shared);
        ReleaseHandle(picture);
    }
}

TEST_F(Pickups, EleventhItemMustBeUsedOrThrownAway) {
    struct Case {
        int id;
        int hp;        // after, from 10 of 100
        double spirit; // after, from 3 of 24
        bool used;
    };
    const Case cases[] = {
        {1, 15, 3, true}, {2, 25, 3, true}, {3, 60, 3, true}, {5, 10, 24, true},
        {4, 10, 3, false}, {6, 10, 3, false},
    };
    for (const Case& c : cases) {
        gPlayerState.bag.clear();
        FillBag(7, 10);
        gPlayerState.hp = 10;
        gPlayerState.spiritPower = 3;
        // Confirm the get-item window, go up from the first row to the last
        // (the new item), confirm, then confirm the discard window.
        Script({0, A, 0, PAD_UP, 0, A, 0, A});
        AddItem(0, c.id);
        const int start = GetFlipCount();
        CheckItemPickups();
        EXPECT_EQ(gPlayerState.hp, c.hp) << "item " << c.id;
        EXPECT_EQ(gPlayerState.spiritPower, c.spirit) << "item " << c.id;
        ASSERT_EQ(gPlayerState.bag.size(), 10u) << "item " << c.id;
        for (const ItemRecord& r : gPlayerState.bag) EXPECT_EQ(r.id, 7) << "item " << c.id;
        // Use: a 50-frame pose and a 70-frame effect; throw: one more window.
        EXPECT_EQ(GetFlipCount() - start, c.used ? 6 + 50 + 70 : 8) << "item " << c.id;
    }
}

TEST_F(Pickups, DiscardMenuCursorWrapsBothWays) {
    FillBag(7, 10);
    // Down twice from the first row picks the third carried item.
    gPlayerState.bag[2] = MakeItemRecord(4);
    Script({0, A, 0, PAD_DOWN, 0, PAD_DOWN, 0, A, 0, A});
    AddItem(0, 6);
    CheckItemPickups();
    ASSERT_EQ(gPlayerState.bag.size(), 10u);
    for (const ItemRecord& r : gPlayerState.bag) EXPECT_NE(r.id, 4);
    EXPECT_EQ(gPlayerState.bag.back().id, 6);

    // Up from the first row lands on the last, down from the last on the first.
    gPlayerState.bag.clear();
    FillBag(7, 10);
    gPlayerState.bag[0] = MakeItemRecord(4);
    Script({0, A, 0, PAD_UP, 0, PAD_DOWN, 0, A, 0, A});
    AddItem(0, 6);
    CheckItemPickups();
    ASSERT_EQ(gPlayerState.bag.size(), 10u);
    EXPECT_EQ(gPlayerState.bag[0].id, 7);
    EXPECT_EQ(gPlayerState.bag.back().id, 6);
}

TEST_F(Pickups, FullBagWarningOnlyForBagItemsPastTen) {
    struct Case {
        int carried;
        int suppress;
        bool warned;
    };
    const Case cases[] = {{10, 0, false}, {11, 0, true}, {12, 0, true}, {11, 1, false}};
    for (const Case& c : cases) {
        gPlayerState.bag.clear();
        FillBag(7, c.carried);
        ClearDrawTarget();
        ShowItemGetBanner("x", static_cast<uint8_t>(c.suppress));
        EXPECT_EQ(Rgb(game_.Pixel(162, 112)) == 0xFFFFFF, c.warned) << c.carried << " items, " << c.suppress;
    }
}

// The picture as drawn at the screen's corner, for telling pictures of
// the same size apart.
std::vector<uint32_t> Drawn(int picture) {
    int width = 0, height = 0;
    GetImageSize(picture, &width, &height);
    ClearDrawTarget();
    DrawImage(0, 0, picture, 1);
    std::vector<uint32_t> screen, drawn;
    ReadBackBuffer(screen);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) drawn.push_back(screen[static_cast<size_t>(y) * 640 + x]);
    return drawn;
}

std::vector<int> Loaded(const std::vector<std::string>& files) {
    std::vector<int> pictures;
    for (const std::string& file : files) pictures.push_back(LoadGraphic(file));
    return pictures;
}

// Each picture of `list` looks like the file at its place.
void ExpectPictures(const FrameList& list, const std::vector<std::string>& files, const char* what) {
    ASSERT_EQ(list.size(), files.size()) << what;
    for (size_t i = 0; i < files.size(); ++i) {
        const int expected = LoadGraphic(files[i]);
        EXPECT_TRUE(Drawn(list[i]) == Drawn(expected)) << what << " " << i << ": not " << files[i];
        ReleaseHandle(expected);
    }
}

TEST_F(Pickups, NewHammerChangesTheSwingAtOnce) {
    struct Case {
        int id;
        int levelBefore, level;
        // The swing, the throw and the thrown hammer before, as the bank
        // loads them at levelBefore, and after.
        std::vector<std::string> swingBefore, throwBefore;
        const char* thrownBefore;
        std::vector<std::string> swing, throwing;
        const char* thrown;
    };
    const Case cases[] = {
        {6, 0, 1,
         {"Velka-NAttack1.png", "Velka-NAttack2.png", "Velka-NAttack2.png"},
         {"Velka-SHammer2.png", "Velka-SHammer2.png"}, nullptr,
         {"Velka-NAttack1S.png", "Velka-NAttack2S.png", "Velka-NAttack2S.png", "Velka-DokanS.png"},
         {"Velka-SHammer1.png", "Velka-SHammer2.png", "Velka-SHammer2.png"}, "Velka-SHammer.png"},
        {7, 1, 2,
         {"Velka-NAttack1S.png", "Velka-NAttack2S.png", "Velka-NAttack2S.png", "Velka-DokanS.png"},
         {"Velka-SHammer1.png", "Velka-SHammer2.png", "Velka-SHammer2.png"}, "Velka-SHammer.png",
         {"Velka-NAttack1U.png", "Velka-NAttack2U.png", "Velka-NAttack2U.png", "Velka-DokanU.png"},
         {"Velka-UHammer1.png", "Velka-UHammer2.png", "Velka-UHammer2.png"}, "Velka-UHammer.png"},
    };
    // The get-item window keeps what it loads at its first showing: a key
    // item of no effect shows it once before the handles are counted.
    Script({0, A});
    AddItem(1, 2);
    CheckItemPickups();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        FrameList& swing = gView.playerPoses[PLAYER_POSE_HAMMER];
        FrameList& throwing = gView.playerPoses[PLAYER_POSE_HAMMER_THROW];
        swing = Loaded(c.swingBefore);
        throwing = Loaded(c.throwBefore);
        gView.hammerPicture = c.thrownBefore ? LoadGraphic(c.thrownBefore) : 0;
        gPlayerState.hammerLevel = static_cast<uint8_t>(c.levelBefore);
        gPlayerState.hammerPower = 1;
        const int live = CountLiveHandles();
        Script({0, A});
        AddItem(1, c.id);
        CheckItemPickups();

        EXPECT_EQ(gPlayerState.hammerLevel, c.level);
        EXPECT_EQ(gPlayerState.hammerPower, 2);
        EXPECT_TRUE(gPlayerState.bag.empty());
        ExpectPictures(swing, c.swing, "swing");
        ExpectPictures(throwing, c.throwing, "throw");
        ASSERT_GT(gView.hammerPicture, 0);
        ExpectPictures({gView.hammerPicture}, {c.thrown}, "thrown hammer");
        // The old pictures are released: only the difference stays held.
        const int before = static_cast<int>(c.swingBefore.size() + c.throwBefore.size()) + (c.thrownBefore ? 1 : 0);
        const int after = static_cast<int>(c.swing.size() + c.throwing.size()) + 1;
        EXPECT_EQ(CountLiveHandles() - live, after - before);
        for (int picture : swing) ReleaseHandle(picture);
        for (int picture : throwing) ReleaseHandle(picture);
        ReleaseHandle(gView.hammerPicture);
    }
}

TEST_F(Pickups, PowerPeachOpensThePowerUpMenuAfterItsWindow) {
    // A closes the get-item window; in the menu Down moves to the C shot, A
    // takes it and A again closes the page with the new value.
    const std::vector<uint32_t> pads = {0, A, 0, PAD_DOWN, 0, A, 0, A};
    PlayerState& p = gPlayerState;
    p.bShotPower = p.cShotPower = 0.5;
    p.skillLevel = 0;
    double duringWindow = -1;
    game_.AtFrame(GetFlipCount() + 1, [&] { duringWindow = p.cShotPower; });
    Script(pads);
    AddItem(1, 5);
    CheckItemPickups();
    EXPECT_EQ(duringWindow, 0.5) << "the menu opens after the window";
    EXPECT_EQ(p.cShotPower, 1.0);
    EXPECT_EQ(p.bShotPower, 0.5);
    EXPECT_EQ(p.skillLevel, 0);
    EXPECT_TRUE(gWorld.lyingItems.empty());
    for (int id : {1, 2, 6}) {
        Script(pads);
        AddItem(1, id);
        CheckItemPickups();
    }
    EXPECT_EQ(p.cShotPower, 1.0) << "only the peach";
    EXPECT_EQ(p.bShotPower, 0.5) << "only the peach";
}

TEST_F(Pickups, FindEquippedBadgeGivesTheFirstEquippedCopy) {
    auto badge = [](int id, uint8_t equipped) {
        BadgeRecord b;
        b.id = id;
        b.equipped = equipped;
        return b;
    };
    struct Case {
        const char* name;
        std::vector<BadgeRecord> badges;
        int id;
        int position;
    };
    const Case cases[] = {
        {"none owned", {}, 3, 0},
        {"owned, not equipped", {badge(3, 0)}, 3, 0},
        {"second copy equipped", {badge(3, 0), badge(3, 1)}, 3, 2},
        {"both equipped", {badge(5, 0), badge(3, 1), badge(3, 1)}, 3, 2},
        {"another badge equipped", {badge(4, 1), badge(3, 0)}, 3, 0},
    };
    for (const Case& c : cases) {
        gPlayerState.badges = c.badges;
        EXPECT_EQ(FindEquippedBadge(static_cast<uint8_t>(c.id)), c.position) << c.name;
    }
}

}  // namespace
