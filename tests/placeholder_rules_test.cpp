// The generated placeholder set held to the rules of play that read it: the
// enemy list's hit counts against the bullets each kind's volley lets fly,
// the enemy kinds each world's stages place against the kinds the graphics
// bank loads there, the pictures whose size the game uses as a distance,
// the title's prompt where the title draws it, and Dakka's grab taken by
// the player standing against a block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/enemy_list.h"
#include "field/field_frame.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/stage_records.h"
#include "harness/field_fixture.h"
#include "harness/harness.h"
#include "platform/image_codec.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/title.h"

namespace {

std::vector<std::string> FileTokens(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> tokens;
    for (std::string t; in >> t;) tokens.push_back(t);
    return tokens;
}

// ---- hit counts ---------------------------------------------------------------

constexpr int ANY = -1;   // a schedule of a fixed step: it releases any count

struct HitRule {
    int kind;
    int bHits, cHits;   // ANY, or the count the volley lets fly
};

// A volley lets fly its first bullet at once (two where the set-up sends two
// together: kinds 17, 20, 46 and 51's C volley), then one per schedule entry;
// a volley without a schedule only those.  Kinds 19, 20 and 24 charge with
// their B shot and fly no B bullets; kinds 41 and 45 heal with their C shot;
// Wenna (21) fires her B bullets through her own spell, which schedules any
// count; Lupine's (47) C volley is her poison spell, likewise.
constexpr HitRule HIT_RULES[] = {
    {0, 1, ANY},   {1, 1, ANY},   {3, 3, ANY},   {4, ANY, ANY}, {5, 2, ANY},   {6, ANY, ANY}, {7, ANY, ANY},
    {9, ANY, ANY}, {10, ANY, ANY}, {12, ANY, ANY}, {17, 3, 3},  {19, ANY, ANY}, {20, ANY, 8}, {21, ANY, 1},
    {22, 1, 1},    {24, ANY, 1},  {25, ANY, ANY}, {26, 1, ANY},
    {27, 1, 3},    // its C shot is a beam of three stages
    {28, 1, 1},    {29, 1, 1},    {30, 1, 1},    {31, 1, 1},    {32, 1, 1},    {33, 1, 1},    {34, 2, 1},
    {35, ANY, 1},  {36, ANY, 1},  {37, ANY, 1},  {38, 1, 1},    {39, ANY, 1},  {40, ANY, 1},  {41, ANY, ANY},
    {42, ANY, 1},  {43, ANY, ANY}, {44, 1, 1},   {45, ANY, ANY}, {46, ANY, 3}, {47, ANY, ANY}, {48, 1, 1},
    {49, 2, 1},    {50, 1, 1},    {51, 1, 2},    {52, ANY, 1},  {53, 1, 1},    {54, 1, 1},    {59, 1, ANY},
    {60, 3, ANY},  {61, 1, ANY},  {62, ANY, ANY}, {63, 1, ANY}, {65, 1, ANY},  {67, 1, ANY},
};

// Kinds whose C volley is a B-named set-up (or C17), which sizes the
// volley's bullets by the B count: the C count must not pass it.
constexpr int C_SIZED_BY_B[] = {17, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41,
                                42, 44, 45, 47, 49, 50, 52, 54};

}  // namespace

TEST(PlaceholderRules, EveryHitCountIsWhatItsVolleyLetsFly) {
    HeadlessGame game(HeadlessGame::GeneratedGame());
    ASSERT_TRUE(game.Started());
    for (const HitRule& rule : HIT_RULES) {
        SCOPED_TRACE("kind " + std::to_string(rule.kind));
        EnemySlot e;
        ASSERT_TRUE(ReadEnemyListRow(rule.kind, e));
        if (e.bShotPower != 0) {
            EXPECT_GE(e.bShotHits, 1);
            if (rule.bHits != ANY) {
                EXPECT_EQ(e.bShotHits, rule.bHits) << "B";
            }
        }
        if (e.cShotPower != 0) {
            EXPECT_GE(e.cShotHits, 1);
            if (rule.cHits != ANY) {
                EXPECT_EQ(e.cShotHits, rule.cHits) << "C";
            }
        }
    }
    for (int kind : C_SIZED_BY_B) {
        EnemySlot e;
        ASSERT_TRUE(ReadEnemyListRow(kind, e));
        if (e.cShotPower != 0) {
            EXPECT_LE(e.cShotHits, e.bShotHits) << "kind " << kind;
        }
    }
}

// ---- the kinds each world places --------------------------------------------------

TEST(PlaceholderRules, EveryPlacedEnemyKindIsOneTheBankLoadsForItsWorld) {
    const std::map<int, std::set<int>> loaded = {
        {0, {0, 1, 2, 3, 4, 34, 35, 36, 37}},
        {1, {0, 5, 23, 26, 27, 38, 39}},
        {2, {0, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {3, {0, 3, 8, 9, 16, 17, 18, 19, 21, 20}},
        {4, {0, 24, 26, 25, 27, 28, 29, 30, 31, 32, 33}},
        {5, {40, 41, 42, 43, 44, 45, 46, 47, 48}},
        {6, {49, 50, 51, 52, 59, 60, 61, 62}},
    };
    const std::string data = HeadlessGame::GeneratedGame() + "/Data/";
    int stages = 0, placed = 0;
    for (const auto& [world, kinds] : loaded)
        for (int area = 0; area <= 20; ++area) {
            const std::string stage = "Stage" + std::to_string(world) + "-" + std::to_string(area);
            if (!std::filesystem::exists(data + stage + "_Enemy.txt")) continue;
            SCOPED_TRACE(stage);
            ++stages;
            const std::vector<std::string> enemies = FileTokens(data + stage + "_Enemy.txt");
            for (size_t i = 9; i + 9 <= enemies.size(); i += 9) {
                ++placed;
                EXPECT_EQ(kinds.count(std::atoi(enemies[i].c_str())), 1u) << "field enemy " << enemies[i];
            }
            for (const std::string& token : FileTokens(data + stage + "_EnemyParty.txt")) {
                const int kind = std::atoi(token.c_str());
                if (kind >= 0) {
                    EXPECT_EQ(kinds.count(kind), 1u) << "party kind " << kind;
                }
            }
        }
    EXPECT_GE(stages, 80);
    EXPECT_GE(placed, 100);
    // Nothing of the generated set relies on the kinds no world loads.
    for (const auto& [world, kinds] : loaded)
        for (int kind : {22, 53, 54}) EXPECT_EQ(kinds.count(kind), 0u);
}

// ---- pictures whose size is a distance ------------------------------------------

namespace {

struct Size {
    int width = 0, height = 0;
};

Size PictureSize(const std::string& file) {
    Size s;
    const int picture = LoadGraphic(file);
    if (picture > 0) GetImageSize(picture, &s.width, &s.height);
    ReleaseHandle(picture);
    return s;
}

}  // namespace

TEST(PlaceholderRules, PicturesAreTheSizesTheRulesReadFromThem) {
    HeadlessGame game(HeadlessGame::GeneratedGame());
    ASSERT_TRUE(game.Started());
    // The player's box is a quarter of his standing picture's width either
    // side: Dakka's grab reaches a block 2 px from his front, 14 px from his
    // centre, and puts him there.  Half his height stands in the pipe entry's
    // 41..59 and the hammer reach's 26..54, and at most 46 px, so that the way
    // out of an upright pipe (his centre 146 px over the pipe's, its solid top
    // 100 px up) leaves his feet on the top, not in it.
    const Size player = PictureSize("Velka-Default1.png");
    EXPECT_EQ(player.width / 4, 14);
    EXPECT_EQ(player.height / 2, 45);
    for (const char* frame : {"Velka-Walk1.png", "Velka-Jump1.png", "Velka-Damage.png", "Velka-Grenn1.png"}) {
        EXPECT_EQ(PictureSize(frame).width, player.width) << frame;
    }
    const struct {
        const char* file;
        int width, height;
        const char* why;
    } sizes[] = {
        // Objects are drawn at half size and their rules read a quarter of the
        // picture: four times the object's half size.
        {"PushBlock.png", 200, 200, "push block, half size 50"},
        {"Block.png", 100, 100, "pound block, half size 25"},
        {"Switch-Blue.png", 100, 100, "push switch, half size 25"},
        {"Switch-Red.png", 100, 100, "colour switch, half size 25"},
        {"Timer-Green.png", 100, 100, "timer switch, half size 25"},
        {"BigBlockS.png", 460, 460, "big block, half size 115"},
        // The thrown hammer's box: a quarter of its width either side, half
        // its height, clear of the floor it flies 48 px above.
        {"Velka-SHammer.png", 48, 48, "thrown super hammer"},
        {"Velka-UHammer.png", 48, 48, "thrown ultra hammer"},
        // Top-left 16 px left of and 87 px above the player's centre: centred
        // over him and clear of his head.
        {"ObjectCheck.png", 32, 32, "check mark"},
        // From (26, 76) round the bar from (30, 80) to at most (142, 100).
        {"PowerMater.png", 120, 28, "action meter frame"},
        {"PowerMaterL.png", 248, 28, "large meter frame"},
        // The card row's first slot from (20, 390), the card shop's rows
        // 24 px apart at 0.4 and the deck tab's 25 x 45 grid at 0.6; the
        // gauge pictures are stretched into the card slots.
        {"WS0000.png", 40, 60, "card"},
        {"CardGauge0.png", 40, 60, "empty card gauge"},
        {"CardGauge3.png", 40, 60, "three-quarter card gauge"},
        // Drawn at (200, 140) with texts to y 420 and at (240, 140) with ten
        // lines to y 450, within the screen.
        {"MonoshiriWindow.png", 400, 320, "enemy data window"},
        // Centred at (320, 340), above the title's hint lines from y 420.
        {"Press.png", 320, 56, "press-start prompt"},
    };
    for (const auto& s : sizes) {
        const Size got = PictureSize(s.file);
        EXPECT_EQ(got.width, s.width) << s.why;
        EXPECT_EQ(got.height, s.height) << s.why;
    }
    // The items tab draws a bag item's icon from x 50 and its name from x 110,
    // rows 70 px apart.
    for (const char* icon : {"Item-Momo.png", "Item-MomoS.png", "Item-Kaminari.png", "Item-Potion.png",
                             "Item-ModoruGate.png", "Item-Drink.png"}) {
        const Size got = PictureSize(icon);
        EXPECT_GT(got.width, 0) << icon;
        EXPECT_LE(got.width, 60) << icon;
        EXPECT_LE(got.height, 70) << icon;
    }
}

// The level-2 hammer is thrown as the harvest sisters hand it over, also
// after the bank is loaded afresh.
TEST(PlaceholderRules, TheUltraHammerIsThrownWithItsOwnPicturesAfterAReload) {
    HeadlessGame game(HeadlessGame::GeneratedGame());
    ASSERT_TRUE(game.Started());
    std::vector<std::string> opened;
    SetGamePathObserver([&](const std::string& path, bool found) {
        if (found) opened.push_back(path.substr(path.find_last_of("\\/") + 1));
    });
    gWorld = GameWorld();
    gWorld.world = 1;
    gWorld.area = 1;
    gPlayerState.hammerLevel = 2;
    gView.LoadGraphicsBank();
    SetGamePathObserver(nullptr);
    EXPECT_EQ(gView.playerPoses[PLAYER_POSE_HAMMER_THROW].size(), 3u);
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "Velka-UHammer1.png"), 1);
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "Velka-UHammer2.png"), 2);
    EXPECT_EQ(std::count(opened.begin(), opened.end(), "Velka-SHammer2.png"), 0);
    gView = FieldView();
    gPlayerState = PlayerState();
    gWorld = GameWorld();
}

// ---- the title's prompt ---------------------------------------------------------

TEST(PlaceholderTitle, ThePromptAtFullOpacityShowsItsWordsWhereTheTitleDrawsThem) {
    HeadlessGame game(HeadlessGame::GeneratedGame());
    ASSERT_TRUE(game.Started());
    RgbaImage press;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(HeadlessGame::GeneratedGame() + "/Graphic/Press.png", bytes));
    ASSERT_TRUE(DecodeImage(bytes, press));
    // Centred at (320, 340): wholly on the screen and above the hint lines.
    const int left = 320 - press.width / 2, top = 340 - press.height / 2;
    ASSERT_GE(left, 0);
    ASSERT_GE(top, 0);
    ASSERT_LE(left + press.width, 640);
    ASSERT_LE(top + press.height, 420);
    // The words: the pixels of the prompt's lightest colour.
    int words = 0;
    for (int y = 0; y < press.height; ++y)
        for (int x = 0; x < press.width; ++x) words += press.At(x, y)[0] > 200 && press.At(x, y)[2] > 200;
    EXPECT_GE(words, 300);

    // The intro runs 64 frames; the prompt's opacity then rises by 4 a frame
    // and passes 255 on the prompt's 64th frame.
    int matched = 0, compared = 0;
    game.AtFrame(128, [&] {
        game.SavePng("title-prompt-full");
        for (int y = 0; y < press.height; ++y)
            for (int x = 0; x < press.width; ++x) {
                const uint8_t* p = press.At(x, y);
                if (p[3] == 0 || (p[0] == 0 && p[1] == 123 && p[2] == 140)) continue;
                const uint32_t screen = Rgb(game.Pixel(left + x, top + y));
                ++compared;
                const int dr = static_cast<int>((screen >> 16) & 0xFF) - p[0];
                const int dg = static_cast<int>((screen >> 8) & 0xFF) - p[1];
                const int db = static_cast<int>(screen & 0xFF) - p[2];
                matched += std::abs(dr) <= 12 && std::abs(dg) <= 12 && std::abs(db) <= 12;
            }
    });
    game.CloseAtFrame(130);
    EXPECT_EQ(RunTitle(), -1);
    ASSERT_GT(compared, 0);
    EXPECT_EQ(matched, compared) << "the prompt's pixels on the screen";
}

TEST(PlaceholderTitle, TheHintLineNamesTheKeysTheSettingsBind) {
    HeadlessGame game;
    ASSERT_TRUE(game.Started());
    const GameConfig kept = gConfig;
    gConfig = DefaultConfig();
    EXPECT_EQ(TitleKeyHints(),
              "Escape：スタート／メニュー　Z：決定　X：キャンセル　Space：ステータス　矢印キー：移動");
    // START and SELECT swapped, A and B swapped.
    gConfig.buttonStart = 8192;
    gConfig.buttonSelect = 4096;
    gConfig.buttonA = 32;
    gConfig.buttonB = 16;
    EXPECT_EQ(TitleKeyHints(),
              "Space：スタート／メニュー　X：決定　Z：キャンセル　Escape：ステータス　矢印キー：移動");
    // The line is centred under the prompt in the credit font: it fits the
    // screen also with the longest key name on all four keys.
    LoadTitleResources();
    gConfig.buttonA = gConfig.buttonB = gConfig.buttonSelect = gConfig.buttonStart = 4096;
    EXPECT_LE(MeasureTextWithFont(TitleKeyHints().c_str(), gTitle.fonts[TITLE_FONT_CREDIT]), 640);
    gConfig = kept;
}

// ---- Dakka's grab, standing ---------------------------------------------------------

namespace {

constexpr int FLOOR = 400;
constexpr double BLOCK_X = 320, BLOCK_Y = FLOOR - 50;

// The generated player and push block on a flat stage, Dakka the partner,
// the real field frame run with a scripted pad.
class StandingGrab : public FieldTest {
protected:
    StandingGrab() : FieldTest(HeadlessGame::GeneratedGame()) {}
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(FieldTest::SetUp());
        gConfig = DefaultConfig();
        gView = FieldView();
        SetScriptedPad([this] { return pad_; });
        GameWorld& w = gWorld;
        w.gravity = 1.5f;
        MakeBlankStage(640, 480);
        SolidFloor(FLOOR);
        w.playerMargin = 16;
        w.pickupHalfWidth = 28;
        AppendGraphic(gView.playerFrames[PLAYER_FRAMES_STANDING], "Velka-Default1.png");
        StageObject block;
        block.type = OBJECT_PUSH_BLOCK;
        block.x = BLOCK_X;
        block.y = BLOCK_Y;
        block.halfWidth = block.halfHeight = 50;
        AppendGraphic(block.pictures, "PushBlock.png");
        w.stageObjects.push_back(block);
        FillSolid(static_cast<int>(BLOCK_X) - 50, FLOOR - 100, static_cast<int>(BLOCK_X) + 50, FLOOR);
        gPlayerState.currentPartner = PARTNER_DAKKA;
        gPlayerState.hp = gPlayerState.maxHp = 10;
    }
    void TearDown() override {
        SetScriptedPad(nullptr);
        gView = FieldView();
        FieldTest::TearDown();
    }
    void Frames(uint32_t pad, int n) {
        for (int i = 0; i < n; ++i) {
            pad_ = pad;
            UpdateFieldFrame();
        }
    }
    uint32_t pad_ = 0;
};

}  // namespace

TEST_F(StandingGrab, DakkaTakesHoldOfABlockThePlayerWalkedUpTo) {
    const struct {
        const char* side;
        double startX;
        uint32_t toward;
        double heldAt;   // where the grab puts him: the block's side and 14 px
    } cases[] = {
        {"from the left", BLOCK_X - 200, PAD_RIGHT, BLOCK_X - 50 - 14},
        {"from the right", BLOCK_X + 200, PAD_LEFT, BLOCK_X + 50 + 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        GameWorld& w = gWorld;
        PlayerState& p = gPlayerState;
        w.stageObjects[0].x = BLOCK_X;
        w.pushedBlock = 0;
        w.pushCounter = 0;
        p.x = c.startX;
        p.y = FLOOR - 48;
        p.vx = p.vy = 0;
        p.paperMode = 0;
        Frames(0, 10);   // lands and stands
        ASSERT_EQ(w.airborne, 0);
        Frames(c.toward, 90);   // walks up to the block and leans on it
        Frames(0, 20);
        EXPECT_EQ(p.paperMode, 0) << "standing";
        EXPECT_LE(std::fabs(p.x - c.heldAt), 2) << "against the block's side";
        Frames(BUTTON_C, 1);
        ASSERT_EQ(w.pushedBlock, 1) << "the grab took at x " << p.x;
        EXPECT_EQ(p.x, c.heldAt);
        // Held on, the block goes the way the player leans after 30 frames.
        Frames(BUTTON_C | c.toward, 40);
        EXPECT_GT(std::fabs(w.stageObjects[0].x - BLOCK_X), 0);
        Frames(0, 1);
        EXPECT_EQ(w.pushedBlock, 0);
        // The block's cells went with it: put them back for the next case.
        MakeBlankStage(640, 480);
        SolidFloor(FLOOR);
        FillSolid(static_cast<int>(BLOCK_X) - 50, FLOOR - 100, static_cast<int>(BLOCK_X) + 50, FLOOR);
    }
}
