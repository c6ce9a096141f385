// The graphics bank: numbered picture runs, the kinds a world loads, the
// hammer pictures by level, the card pictures, silhouettes, the partner
// lists and the font fallback.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "field/field_view.h"
#include "field/game_world.h"
#include "harness/harness.h"
#include "platform/image_codec.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

// Each pixel takes four bytes in red, green, blue, alpha order. Alpha is 255 throughout, so
// whatever turns out transparent later does so because of its colour.
RgbaImage Filled(int width, int height, uint8_t r, uint8_t g, uint8_t b) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    // The cast comes first so that the whole product is worked out in size_t and not in int.
    image.pixels.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = r;
        image.pixels[i + 1] = g;
        image.pixels[i + 2] = b;
        image.pixels[i + 3] = 255;
    }
    return image;
}

// The order of use matters: construct it, assert Started(), write the pictures, then load. A
// loader reads the files that exist when it is called, so a picture written afterwards is not in
// the lists. folder_ has to be declared before game_, because members are initialised in
// declaration order and game_ is built from it.
class BankFixture {
public:
    explicit BankFixture(const std::string& name) : folder_(HeadlessGame::TempFolder(name)), game_(folder_) {
        // These two globals outlive a test, so a world, partner or hammer level set by an earlier
        // one would otherwise choose what is loaded here. gView is not reset: the loads themselves
        // have to replace its lists.
        gWorld = GameWorld();
        gPlayerState = PlayerState();
    }
    bool Started() const { return game_.Started(); }
    // The ASSERT macros return from this function only. After a failed write the calling test runs
    // on with the failure recorded.
    void Picture(const std::string& name, const RgbaImage& image = Filled(4, 4, 255, 255, 255)) {
        const std::string path = folder_ + "/Graphic/" + name;
        // The directory has to exist before the file is written; one that is there already is no
        // error.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(EncodePng(image, bytes));
        ASSERT_TRUE(WriteWholeFile(path, bytes));
    }
    // The stage the bank ends with.
    void Stage(int world, int area) {
        // Stage(2, 1) writes Stage2-1.png and Stage2-1M.png and makes world 2, area 1 current.
        // Call it before LoadGraphicsBank, which picks the enemy kinds by the current world.
        const std::string name = "Stage" + std::to_string(world) + "-" + std::to_string(area);
        Picture(name + ".png", Filled(8, 8, 255, 255, 255));
        Picture(name + "M.png", Filled(8, 8, 255, 255, 255));
        gWorld.world = static_cast<int16_t>(world);
        gWorld.area = static_cast<int16_t>(area);
    }

private:
    std::string folder_;
    HeadlessGame game_;
};

// Counts lists, not pictures: each comparison adds 0 or 1, so a list of five frames counts once.
// Zero means that all three arrays are empty throughout.
size_t EnemyListsFilled() {
    size_t filled = 0;
    for (const FrameList& list : gView.enemyFrames) filled += !list.empty();
    for (const FrameList& list : gView.enemyEffectFrames) filled += !list.empty();
    for (const FrameList& list : gView.enemyBBullets) filled += !list.empty();
    return filled;
}

}  // namespace

TEST(FieldView, ANumberedRunEndsAtTheFirstGap) {
    BankFixture bank("bank-runs");
    ASSERT_TRUE(bank.Started());
    // Run3 is absent, so Run4 is never reached and the count is 2. Gap has no first picture and
    // gives 0 although Gap2 exists.
    for (const char* name : {"Run1.png", "Run2.png", "Run4.png", "Gap2.png", "Shot-A1.png"}) bank.Picture(name);
    const struct {
        const char* prefix;
        int expected;
    } cases[] = {{"Run", 2}, {"Gap", 0}, {"Shot-A", 1}, {"None", 0}};
    for (const auto& c : cases) {
        FrameList list{7};   // a run appends to what the list holds
        EXPECT_EQ(LoadNumberedRun(list, c.prefix, ".png"), c.expected) << c.prefix;
        // The extra one is the 7 put in beforehand, which must survive at the front; the loop
        // below therefore starts at index 1 and checks only the loaded handles.
        ASSERT_EQ(list.size(), static_cast<size_t>(c.expected) + 1) << c.prefix;
        for (size_t i = 1; i < list.size(); ++i) EXPECT_GT(list[i], 0);
    }
}

TEST(FieldView, EnemyListsAreLoadedForTheKindsOfTheWorld) {
    BankFixture bank("bank-enemies");
    ASSERT_TRUE(bank.Started());
    // kedama (kind 0): frames 1, 2 and 4; Bakegasa (kind 8): 1 to 3 and its
    // swing-back frames; Wisp (kind 2) has no first frame.
    for (const char* name : {"kedama1.png", "kedama2.png", "kedama4.png", "kedama-Damage.png", "kedama-BShot1.png",
                             "Bakegasa1.png", "Bakegasa2.png", "Bakegasa3.png", "Wisp2.png", "Olmo-BBullet.png"})
        bank.Picture(name);
    bank.Stage(2, 1);
    gView.LoadGraphicsBank();
    // The lists of all kinds lie in one flat array, ENEMY_LISTS_EACH to a kind, so list n of kind
    // k is at k * ENEMY_LISTS_EACH + n. Kind 0 starts at the front.
    const FrameList* kedama = &gView.enemyFrames[0];
    EXPECT_EQ(kedama[ENEMY_FRAMES_MOVING].size(), 2u);
    ASSERT_EQ(kedama[ENEMY_FRAMES_DAMAGE].size(), 1u);
    EXPECT_GT(kedama[ENEMY_FRAMES_DAMAGE][0], 0);
    EXPECT_EQ(kedama[ENEMY_FRAMES_BSHOT].size(), 1u);
    // None of the pictures written above is named for this list, yet it must hold one usable
    // handle.
    ASSERT_EQ(kedama[ENEMY_FRAMES_WHITE].size(), 1u);
    EXPECT_GT(kedama[ENEMY_FRAMES_WHITE][0], 0);
    EXPECT_EQ(gView.enemyEffectFrames[ENEMY_EFFECT_BSHOT].size(), 1u);
    // Three files give five entries, three numbered frames and two for the swing back, so the
    // length of this list is not the number of files.
    EXPECT_EQ(gView.enemyFrames[8 * ENEMY_LISTS_EACH].size(), 5u);
    // Wisp2.png alone does not count: the run already ends at the missing first frame.
    EXPECT_TRUE(gView.enemyFrames[2 * ENEMY_LISTS_EACH].empty());
    EXPECT_TRUE(gView.enemyFrames[5 * ENEMY_LISTS_EACH + 1].empty());   // kind 5 is not in world 2

    // World 7 loads no enemy pictures at all, and a bank reload empties
    // the lists of the world before.
    bank.Stage(7, 1);
    gView.LoadGraphicsBank();
    // This proves something only because the load for world 2 filled several of these lists just
    // before.
    EXPECT_EQ(EnemyListsFilled(), 0u);
}

TEST(FieldView, HammerPicturesFollowTheHammerLevel) {
    BankFixture bank("bank-hammer");
    ASSERT_TRUE(bank.Started());
    bank.Picture("Velka-SHammer.png");
    bank.Picture("Velka-UHammer.png");
    bank.Stage(1, 1);
    // Level 0 comes after level 1 and again after level 2, so a handle or an extra frame left over
    // from the load before would show. Both hammer pictures exist in every case; only the level
    // changes. With a hammer each of the two lists is one entry longer.
    const struct {
        int level;
        bool hammer;
        size_t swing, throwFrames;
    } cases[] = {{1, true, 4, 3}, {0, false, 3, 2}, {2, true, 4, 3}, {0, false, 3, 2}};
    for (const auto& c : cases) {
        gPlayerState.hammerLevel = static_cast<uint8_t>(c.level);
        gView.LoadGraphicsBank();
        // At level 0 the picture is 0, not the handle of the bank before.
        EXPECT_EQ(gView.hammerPicture > 0, c.hammer) << c.level;
        // The comparison above would also accept a negative handle at level 0, so the exact 0 is
        // checked separately.
        if (!c.hammer) {
            EXPECT_EQ(gView.hammerPicture, 0);
        }
        EXPECT_EQ(gView.playerPoses[PLAYER_POSE_HAMMER].size(), c.swing) << c.level;
        EXPECT_EQ(gView.playerPoses[PLAYER_POSE_HAMMER_THROW].size(), c.throwFrames) << c.level;
    }
}

TEST(FieldView, CardPicturesCoverEveryCardId) {
    BankFixture bank("bank-cards");
    ASSERT_TRUE(bank.Started());
    bank.Picture("WS0000.png");
    bank.Picture("WS0001.png");
    // The card number follows "WS000" without padding: card 1 is WS0001 and card 25 is WS00025,
    // one character longer.
    bank.Picture("WS00025.png");
    bank.Stage(1, 1);
    gView.LoadGraphicsBank();
    EXPECT_GT(gView.cardPictures[0], 0);
    EXPECT_GT(gView.cardPictures[1], 0);
    EXPECT_GT(gView.cardPictures[25], 0);
    // Card 24 has no file, and a missing picture reads as 0 without disturbing its neighbour 25.
    EXPECT_EQ(gView.cardPictures[24], 0);
}

TEST(FieldView, SilhouettesCoverEveryPixelThatIsNotTheKeyOnScreen) {
    BankFixture bank("bank-silhouette");
    ASSERT_TRUE(bank.Started());
    RgbaImage sprite = Filled(3, 1, 0, 123, 140);   // the key colour
    // (4,121,143) packs to the key's 16-bit colour; (8,123,140) does not.
    uint8_t* nearKey = sprite.At(1, 0);
    // Red 4 and 0 agree in their top five bits (0), green 121 and 123 in their top six (30), blue
    // 143 and 140 in their top five (17). The pixel must therefore count as key although its
    // 24-bit colour differs.
    nearKey[0] = 4;
    nearKey[1] = 121;
    nearKey[2] = 143;
    uint8_t* other = sprite.At(2, 0);
    // Green and blue stay those of the key. Red 8 is the first value whose top five bits are 1
    // instead of 0, so this is the nearest red that must be covered.
    other[0] = 8;
    bank.Picture("Sprite.png", sprite);

    const struct {
        int (FieldView::*make)(const char*);
        uint32_t colour;
    } cases[] = {{&FieldView::MakeWhiteSilhouette, 0xFFFFFF},
                 {&FieldView::MakeBlackSilhouette, 0x000000},
                 {&FieldView::MakeTintedSilhouette, 0xB1B7F4}};
    for (const auto& c : cases) {
        SetDrawTint(255, 255, 255);
        // The background is painted anew for each case, in a colour that none of the silhouettes
        // uses. A pixel that still reads 0xC80A0A, which is (200, 10, 10), was left untouched by
        // the draw.
        DrawRectShape(0, 0, 10, 10, MakeColor(200, 10, 10), 1);
        const int silhouette = (gView.*c.make)(".\\Graphic\\Sprite.png");
        ASSERT_GT(silhouette, 0);
        DrawImage(0, 0, silhouette, 1);
        EXPECT_EQ(Rgb(ReadBackBufferPixel(0, 0)), 0xC80A0Au);
        EXPECT_EQ(Rgb(ReadBackBufferPixel(1, 0)), 0xC80A0Au);
        EXPECT_EQ(Rgb(ReadBackBufferPixel(2, 0)), c.colour);
        ReleaseHandle(silhouette);
    }
    EXPECT_EQ(gView.MakeWhiteSilhouette(".\\Graphic\\Missing.png"), 0);
}

TEST(FieldView, PartnerListsHoldTheCurrentPartnerAndEveryPortrait) {
    BankFixture bank("bank-partners");
    ASSERT_TRUE(bank.Started());
    gPlayerState.currentPartner = 3;
    gView.LoadPartnerSprites();
    for (int partner = 0; partner < PARTNER_COUNT; ++partner) {
        const FrameList* poses = &gView.partnerPoses[partner * PARTNER_POSES_EACH];
        const size_t idle = partner == 3 ? 6 : 1;   // Grenn's five, then the portrait
        EXPECT_EQ(poses[PARTNER_POSE_IDLE].size(), idle) << partner;
        EXPECT_EQ(poses[PARTNER_POSE_DAMAGE].size(), partner == 3 ? 1u : 0u) << partner;
        EXPECT_EQ(gView.partnerVictoryFrames[partner].size(), partner == 3 ? 4u : 0u) << partner;
    }
    gPlayerState.currentPartner = 1;
    gView.LoadPartnerSprites();
    // Partner 3 falls from six idle entries back to the portrait alone, so the second load
    // replaced the lists and did not append to them.
    EXPECT_EQ(gView.partnerPoses[3 * PARTNER_POSES_EACH].size(), 1u);
    EXPECT_EQ(gView.partnerPoses[1 * PARTNER_POSES_EACH + PARTNER_POSE_ABILITY].size(), 5u);
    EXPECT_EQ(gView.partnerActionFrames[1 * PARTNER_ACTIONS_EACH + 1].size(), 1u);
}

TEST(FieldView, TheTorchSetReplacesThePlayerLists) {
    BankFixture bank("bank-torch");
    ASSERT_TRUE(bank.Started());
    SetPlayerSpriteSet(true);
    EXPECT_EQ(gWorld.torchLit, 1);
    EXPECT_EQ(gView.playerFrames[PLAYER_FRAMES_STANDING].size(), 1u);
    EXPECT_EQ(gView.playerPoses[PLAYER_POSE_WALK].size(), 9u);
    SetPlayerSpriteSet(false);
    EXPECT_EQ(gWorld.torchLit, 0);
    EXPECT_EQ(gView.playerFrames[PLAYER_FRAMES_STANDING].size(), 17u);
    // Appending to the torch set would give 9 + 8 = 17 walk entries; 8 shows that the old ones
    // were dropped.
    EXPECT_EQ(gView.playerPoses[PLAYER_POSE_WALK].size(), 8u);
    EXPECT_EQ(gView.playerFrames[PLAYER_FRAMES_JUMP].size(), 2u);
}

TEST(FieldView, FrameReadsOfEmptyListsDrawNothing) {
    const FrameList empty;
    const FrameList three{11, 12, 13};
    EXPECT_EQ(FirstPicture(empty), 0);
    // An empty list has no length to take a remainder by, so it has to be caught before the wrap.
    EXPECT_EQ(CyclePicture(empty, 17), 0);
    EXPECT_EQ(FramePicture(empty, 0), 0);
    EXPECT_EQ(FirstPicture(three), 11);
    // 7 wraps to 7 - 2 * 3 = 1, the second entry. Below, -1 wraps to the last entry, which a plain
    // C++ remainder would not give, since -1 % 3 is -1.
    EXPECT_EQ(CyclePicture(three, 7), 12);
    EXPECT_EQ(CyclePicture(three, -1), 13);
    // Unlike CyclePicture this read does not wrap: index 3 is one past the end and gives 0, as
    // does a negative index.
    EXPECT_EQ(FramePicture(three, 3), 0);
    EXPECT_EQ(FramePicture(three, -1), 0);
}

TEST(FieldViewFonts, TheFallbackStartsAbove500Pixels) {
    EXPECT_FALSE(NeedsFontFallback(464));
    EXPECT_FALSE(NeedsFontFallback(500));
    EXPECT_TRUE(NeedsFontFallback(501));
    EXPECT_TRUE(NeedsFontFallback(540));
}

TEST(FieldViewFonts, TheFallbackRemakesSixteenFontsInTheGothic) {
    BankFixture bank("bank-fonts");
    ASSERT_TRUE(bank.Started());
    FieldView& v = gView;
    v.CreateBankFonts();
    // Reads the current handles at each call, so it serves before and after the remake. The order
    // must match the flags in `kept` below: 19 handles, of which 3 stay and 16 change.
    auto handles = [&] {
        return std::vector<int>{v.listFont,     v.bannerFont,   v.numberFont,      v.talkFont,    v.hudFonts[0],
                                v.hudFonts[1],  v.hudFonts[2],  v.hudFonts[3],     v.bigTextFont, v.commandFont,
                                v.meterFont,    v.promptFont,   v.counterFont,     v.menuFonts[0], v.menuFonts[1],
                                v.resultFonts[0], v.resultFonts[1], v.firstStrikeFont, v.spellFont};
    };
    const std::vector<int> before = handles();
    for (int font : before) EXPECT_GT(font, 0);
    v.RemakeFontsInGothic();
    const std::vector<int> after = handles();
    // listFont, the third HUD font and the first menu font were gothic already.
    const std::vector<bool> kept = {true,  false, false, false, false, false, true,  false, false, false,
                                    false, false, false, true,  false, false, false, false, false};
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i] == before[i], kept[i]) << i;

    // A handle does not tell its typeface, so the remade font is compared by the width of a sample
    // text with a font made here in the expected face and size.
    const int gothic20 = CreateFontHandle("ＭＳ Ｐゴシック", 20, -1, 2);
    EXPECT_EQ(MeasureTextWithFont(FONT_FALLBACK_SAMPLE, v.talkFont), MeasureTextWithFont(FONT_FALLBACK_SAMPLE, gothic20));
    const int gothic32 = CreateFontHandle("ＭＳ Ｐゴシック", 32, -1, 2);
    EXPECT_EQ(MeasureTextWithFont("12345", v.counterFont), MeasureTextWithFont("12345", gothic32));
    ReleaseAllFonts();
}
