// The placeholder asset set: the generator runs once into a test folder and
// the tests read what it wrote the way the game reads it (tokens split on
// ASCII white space, pictures decoded to RGB, masks compared exactly).
#include "battle/card_effects.h"
#include "battle/enemy_list.h"
#include "battle_actions/enemy_melee_scripts.h"
#include "battle_actions/enemy_scripts.h"
#include "battle_actions/enemy_volley_setups.h"
#include "battle_actions/partner_omra.h"
#include "battle_actions/special_enemy_actions.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "harness/connections.h"
#include "harness/harness.h"
#include "menus/card_shop.h"
#include "platform/image_codec.h"
#include "platform/sjis.h"
#include "platform/sound_decode.h"
#include "shell/globals.h"
#include "shell/player_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string RunGenerator(const std::string& name) {
    const std::string dir = std::string(TEST_OUTPUT_DIR) + "/" + name;
    fs::remove_all(dir);
    const std::string command = std::string(ASSETGEN_PATH) + " " + dir + " > /dev/null";
    if (std::system(command.c_str()) != 0) return "";
    return dir;
}

// One generated folder shared by the tests of this process that only read it,
// named after the first test that asks, so test processes run side by side
// never write into each other's folder.
const std::string& Assets() {
    static const std::string dir =
        RunGenerator(std::string("assetgen-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    return dir;
}

std::vector<uint8_t> Bytes(const std::string& relative) {
    std::vector<uint8_t> bytes;
    ReadWholeFile(Assets() + "/" + relative, bytes);
    return bytes;
}

bool Exists(const std::string& relative) { return fs::exists(Assets() + "/" + relative); }

// Tokens as the game's readers split them: runs of bytes other than 09-0D and 20.
std::vector<std::string> Tokens(const std::string& relative) {
    std::vector<uint8_t> bytes = Bytes(relative);
    std::vector<std::string> tokens;
    std::string current;
    for (uint8_t b : bytes) {
        if (b == ' ' || (b >= 0x09 && b <= 0x0D)) {
            if (!current.empty()) tokens.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(b);
        }
    }
    if (!current.empty()) tokens.push_back(current);
    return tokens;
}

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    bool ok = false;
    std::array<int, 3> At(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2]};
    }
};

Picture Decode(const std::string& relative) {
    Picture pic;
    RgbaImage image;
    pic.ok = DecodeImage(Bytes(relative), image);
    pic.width = image.width;
    pic.height = image.height;
    pic.rgba = std::move(image.pixels);
    return pic;
}

uint16_t Pack565(std::array<int, 3> c) { return static_cast<uint16_t>(((c[0] >> 3) << 11) | ((c[1] >> 2) << 5) | (c[2] >> 3)); }

std::string StageName(int world, int area) { return std::to_string(world) + "-" + std::to_string(area); }

// ---- a stage as the collision step sees it -------------------------------------------

// The player's standing picture, which is his collision box, 90 px tall.
constexpr int PLAYER_HEIGHT = 90;
constexpr int PLAYER_HALF_HEIGHT = PLAYER_HEIGHT / 2;

struct StageMask {
    Picture mask;
    bool Solid(int x, int y) const {
        if (x < 0 || x >= mask.width) return true;
        if (y < 0 || y >= mask.height) return false;
        return mask.At(x, y) == std::array<int, 3>{0, 0, 0};
    }
    // The player's box: 28 px wide (a quarter of the standing picture's width
    // either side), PLAYER_HEIGHT tall, centred on (x, y).
    static constexpr int HALF_WIDTH = 14;
    bool BoxFree(int x, int y) const {
        for (int cx = x - HALF_WIDTH; cx < x + HALF_WIDTH; ++cx)
            for (int cy = y - PLAYER_HALF_HEIGHT; cy < y + PLAYER_HALF_HEIGHT; ++cy)
                if (Solid(cx, cy)) return false;
        return true;
    }
    // Floor rows the player can stand on at x: solid under the feet, room above.
    std::vector<int> StandingFloors(int x) const {
        std::vector<int> floors;
        for (int r = PLAYER_HEIGHT; r < mask.height; ++r) {
            bool under = false;
            for (int cx = x - HALF_WIDTH; cx < x + HALF_WIDTH && !under; ++cx) under = Solid(cx, r);
            if (under && BoxFree(x, r - PLAYER_HALF_HEIGHT)) floors.push_back(r);
        }
        return floors;
    }
    // The first floor the player lands on when let go at (x, y).
    int LandingFloor(int x, int y) const {
        for (int r = y + PLAYER_HALF_HEIGHT; r < mask.height; ++r)
            for (int cx = x - HALF_WIDTH; cx < x + HALF_WIDTH; ++cx)
                if (Solid(cx, r)) return r;
        return -1;
    }
};

StageMask LoadMask(int world, int area) {
    return {Decode("Graphic/Stage" + StageName(world, area) + "M.png")};
}

// All the stages the exits, pipes and scenes name.
std::vector<std::pair<int, int>> AllStages() {
    std::vector<std::pair<int, int>> stages;
    const std::map<int, std::vector<int>> areas = {
        {0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},          {1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {2, {1, 2, 3, 4, 5, 6, 7, 8}},                {3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}}, {5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {6, {1, 2, 3, 4, 6, 9, 10, 11, 12, 13}}};
    for (const auto& [world, list] : areas)
        for (int area : list) stages.push_back({world, area});
    return stages;
}

struct ObjectRow {
    int type, x, y, param, flagIndex;
};
std::vector<ObjectRow> Objects(const std::string& file) {
    std::vector<std::string> t = Tokens("Data/" + file);
    std::vector<ObjectRow> rows;
    for (size_t i = 9; i + 9 <= t.size(); i += 9)
        rows.push_back({std::atoi(t[i].c_str()), std::atoi(t[i + 1].c_str()), std::atoi(t[i + 2].c_str()),
                        std::atoi(t[i + 7].c_str()), std::atoi(t[i + 8].c_str())});
    return rows;
}

}  // namespace

TEST(Assetgen, TwoRunsWriteIdenticalBytes) {
    ASSERT_FALSE(Assets().empty()) << "the generator failed";
    const std::string second = RunGenerator("assetgen-second-run");
    ASSERT_FALSE(second.empty());
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(Assets()))
        if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), Assets()).string());
    std::sort(names.begin(), names.end());
    std::vector<std::string> secondNames;
    for (const auto& entry : fs::recursive_directory_iterator(second))
        if (entry.is_regular_file()) secondNames.push_back(fs::relative(entry.path(), second).string());
    std::sort(secondNames.begin(), secondNames.end());
    ASSERT_EQ(names, secondNames);
    for (const std::string& name : names) {
        std::vector<uint8_t> a, b;
        ReadWholeFile(Assets() + "/" + name, a);
        ReadWholeFile(second + "/" + name, b);
        EXPECT_TRUE(a == b) << name << " differs between runs";
    }
}

TEST(Assetgen, MasksHoldOnlyExactMaskColoursAndSingleMarkers) {
    const std::set<std::array<int, 3>> markers = {{43, 43, 43}, {74, 74, 74}, {137, 137, 137}, {184, 184, 184}, {129, 69, 0}};
    const std::array<int, 3> sleeveBar{129, 69, 0};
    std::vector<std::pair<int, int>> stages = AllStages();
    for (auto [world, area] : stages) {
        SCOPED_TRACE("stage " + StageName(world, area));
        Picture mask = Decode("Graphic/Stage" + StageName(world, area) + "M.png");
        Picture picture = Decode("Graphic/Stage" + StageName(world, area) + ".png");
        ASSERT_TRUE(mask.ok && picture.ok);
        EXPECT_EQ(mask.width, picture.width);
        EXPECT_EQ(mask.height, picture.height);
        EXPECT_GE(picture.width, 640);
        EXPECT_GE(picture.height, 480);
        int sleeveBars = 0, solid = 0;
        const uint8_t* px = mask.rgba.data();
        const int w = mask.width, h = mask.height;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = px + (static_cast<size_t>(y) * w + x) * 4;
                if (p[0] == p[1] && p[1] == p[2] && (p[0] == 0 || p[0] == 255)) {
                    solid += p[0] == 0;
                    continue;
                }
                std::array<int, 3> c{p[0], p[1], p[2]};
                ASSERT_TRUE(markers.count(c)) << "colour " << c[0] << "," << c[1] << "," << c[2] << " at " << x << "," << y;
                sleeveBars += c == sleeveBar;
                // A marker makes one rock or bar per pixel, so it stands alone.
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    if (x + dx >= 0 && y + dy >= 0 && x + dx < w && y + dy < h) {
                        EXPECT_NE(mask.At(x + dx, y + dy), c) << "marker run at " << x << "," << y;
                    }
            }
        EXPECT_GT(solid, 0);
        if (world == 0 && area == 8) {
            EXPECT_EQ(sleeveBars, 0) << "the village's object indices would shift";
        }
    }
}

TEST(Assetgen, NoPicturePixelTurnsIntoTheKeyOnA16BitScreen) {
    const std::array<int, 3> key{0, 123, 140}, back01Key{0, 91, 103};
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(Assets() + "/Graphic")) {
        const std::string name = entry.path().filename().string();
        const bool mask = name.starts_with("Stage") && name.ends_with("M.png");
        if (mask) continue;  // read as pixels, never keyed
        SCOPED_TRACE(name);
        Picture pic = Decode("Graphic/" + name);
        ASSERT_TRUE(pic.ok);
        std::vector<std::array<int, 3>> keys{key};
        if (name == "Back01.png") keys.push_back(back01Key);
        for (const auto& k : keys) {
            const uint16_t packedKey = Pack565(k);
            for (size_t i = 0; i < pic.rgba.size(); i += 4) {
                const uint8_t* p = &pic.rgba[i];
                if (p[0] == k[0] && p[1] == k[1] && p[2] == k[2]) continue;
                ASSERT_NE(Pack565({p[0], p[1], p[2]}), packedKey) << "near-key pixel " << i / 4 % pic.width << ","
                                                                  << i / 4 / pic.width;
            }
        }
        ++checked;
    }
    EXPECT_GT(checked, 800);
}

TEST(Assetgen, PictureSizesMatchWhatTheGameDerivesFromThem) {
    // The standing picture is the player's box: the pipe entry needs |50 - h/2| < 10
    // and the hammer reach |h/2 - 40| < 15.
    Picture player = Decode("Graphic/Velka-Default1.png");
    ASSERT_TRUE(player.ok);
    EXPECT_LT(std::abs(50 - player.height / 2), 10);
    EXPECT_LT(std::abs(player.height / 2 - 40), 15);
    // The way out of an upright pipe leaves his centre 146 px above the
    // pipe's, whose solid top is 100 px up: his box must end above that top,
    // or he stands in the pipe's rim and walks into its sides.
    EXPECT_LE(player.height / 2, 146 - 100);
    EXPECT_EQ(player.height, PLAYER_HEIGHT) << "the box the stage checks below assume";
    EXPECT_GE(player.width / 4, 8);
    // Objects are drawn at half size: a picture is four times the object's half size.
    const struct {
        const char* name;
        int w, h;
    } sizes[] = {{"ItemBlock.png", 100, 100}, {"SaveBlock1.png", 100, 100}, {"SaveBlock10.png", 100, 100},
                 {"Dokan.png", 200, 400},     {"MomoLift1.png", 140, 80},   {"Sode-Bar.png", 72, 72},
                 {"BigBlockN.png", 460, 460}, {"Lattice.png", 80, 240},     {"PushBlock.png", 200, 200},
                 {"Bakuhatsu-iwa.png", 360, 400}, {"Omra-HouseDoor.png", 106, 116}, {"Object-Wall.png", 60, 800},
                 {"Object-WallL.png", 80, 1500}};
    for (const auto& s : sizes) {
        Picture pic = Decode(std::string("Graphic/") + s.name);
        EXPECT_EQ(pic.width, s.w) << s.name;
        EXPECT_EQ(pic.height, s.h) << s.name;
    }
    // The notice window hides unrevealed text with (16,51,66): its interior must be that
    // colour wherever the text goes (screen x 70-583, y 26-111 with the window at (40,10)).
    Picture notice = Decode("Graphic/AlartWindow.png");
    ASSERT_TRUE(notice.ok);
    for (int y = 16; y < 102; ++y)
        for (int x = 30; x < 544; ++x) ASSERT_EQ(notice.At(x, y), (std::array<int, 3>{16, 51, 66})) << x << "," << y;
    // The battle transition's picture, scaled by 6, covers the screen from any point.
    Picture transition = Decode("Graphic/MOMO.bmp");
    EXPECT_GE(transition.width * 3, 640);
    EXPECT_GE(transition.height * 3, 480);
    EXPECT_EQ(transition.At(transition.width / 2, transition.height / 2), (std::array<int, 3>{0, 123, 140}));
}

TEST(Assetgen, NamedPicturesExistInTheirExactSpelling) {
    const char* names[] = {"！.png", "？.png", "velka-kaname.png", "velka-kaname.bmp", "MOMO.bmp", "MOMOD.bmp",
                           "icon.bmp", "kedama1.png", "kedamaKing1.png", "AlartWindow.png", "TBox-open.png",
                           "Kovri1.png", "KorviH1.png", "Title2Logo.png", "Title2-Logo.png", "WS0000.png",
                           "WS0009.png", "WS00010.png", "WS00025.png", "Stage0-8F.png", "Stage4-5W.png",
                           "Stage4-9W.png", "Stage4B-After.png", "Stage1-1B.png", "Back01.png", "Back07-After.png",
                           "Dojo-back.png", "Velka-SHammer.png", "Velka-UHammer.png", "Olmo-BBullet2.png",
                           "Boroya-House.png", "QuorCommandA.png", "VelkaCommandAU.png", "BattleWindow.png",
                           // loaded by the enemies' attacks
                           "Nebbin-Warp2.png", "Effect-FUR.png", "ringo.png", "PFairyS-Heal.png",
                           "Harva-BBullet.png", "Harva-Heal1.png", "Harva-Heal2.png", "Teala-momiji.png",
                           "Ichimokuren-CBullet1.png", "Ichimokuren-CBullet3.png", "Gimlo-Hand.png",
                           "LorrimE-BBullet1.png", "LorrimE-BBullet7.png", "RingBulletR.png", "RingBulletB.png",
                           "RingBulletY.png", "RingBulletG.png", "PFairy-BBullet.png", "Teala-BBullet1.png",
                           "Teala-BBullet3.png", "Lupine-BBullet.png", "ZFairy-BBullet.png", "ZFairy-BBulletL.png",
                           "Pixi-BBullet.png", "Book-CBullet.png"};
    for (const char* name : names) EXPECT_TRUE(Exists(std::string("Graphic/") + name)) << name;
    // The clapping hands rise 6 px a frame for 30 frames from a picture 180 px wide.
    Picture hand = Decode("Graphic/Gimlo-Hand.png");
    EXPECT_EQ(hand.width, 180);
    EXPECT_GE(hand.height, 180);
    EXPECT_FALSE(Exists("Graphic/Velka-kaname.png"));
    EXPECT_FALSE(Exists("Config.ini")) << "the game must start from its defaults";
}

TEST(Assetgen, NumberedEnemyRunsReachEveryFrameTheBankAppends) {
    // Moving frames load K1, K2, ... until one is missing, then the bank appends
    // fixed frames; each appended frame must lie inside the unbroken run.
    const struct {
        const char* key;
        int highest;
    } runs[] = {{"Book", 5},   {"DakkaE", 4},  {"Teala", 4},  {"Fribb", 4},   {"Kosti", 4},     {"Olmo", 4},
                {"OlmoR", 4},  {"OlmoG", 4},   {"OlmoB", 4},  {"OlmoM", 4},   {"BOlmo", 4},     {"Nebbin", 3},
                {"Bakegasa", 3}, {"LorrimE", 3}, {"BigLorrimE", 3}, {"Hulden", 3}, {"Brisa", 3}, {"Hotal", 3},
                {"Usagi", 3},  {"Culla", 3},   {"HUsagi", 3}, {"Wenna", 3},   {"Tsuchigumo", 3}, {"Kama", 3},
                {"ZFairy", 3}, {"Ichimokuren", 2}, {"Harva", 2}, {"Lupine", 2}, {"Gimgim", 1}};
    for (const auto& run : runs)
        for (int n = 1; n <= run.highest; ++n)
            EXPECT_TRUE(Exists("Graphic/" + std::string(run.key) + std::to_string(n) + ".png")) << run.key << n;
    for (const char* extra : {"Hulden-A2.png", "Hulden-A5.png", "Hulden-A6.png", "LorrimE-A2.png"})
        EXPECT_TRUE(Exists(std::string("Graphic/") + extra)) << extra;
    // Every kind's key, as the bank spells it, has its first frame, its damage
    // picture and the two bullets the bank loads by name.
    const char* keys[] = {"kedama", "Pixi", "Wisp", "Onmyoudama", "kedamaKing", "Yamikedama", "Zirbo", "Kuromaku",
                          "Bakegasa", "Book", "LorrimE", "BlackBox", "BigLorrimE", "Hulden", "Brisa", "Hotal",
                          "Suzume", "Usagi", "Culla", "Hkedama", "HUsagi", "Wenna", "Spector", "DakkaE",
                          "Tsuchigumo", "OnmyoudamaN", "Ichimokuren", "Olmo", "OlmoR", "OlmoG", "OlmoB", "OlmoM",
                          "BOlmo", "Fribb", "Kosti", "Nebbin", "HPixi", "PFairy", "PFairyS", "PFairyK",
                          "Haganedama", "Kama", "Harva", "Teala", "Lupine", "Quib", "ZFairy", "Gimgim", "Phantom",
                          "OnmyoudamaH", "Kovri", "KorviH", "Koganedama", "GPixi", "Shadow", "OnmyoudamaL"};
    for (const char* key : keys)
        for (const char* suffix : {"1.png", "-Damage.png", "-BBullet.png", "-CBullet.png"})
            EXPECT_TRUE(Exists("Graphic/" + std::string(key) + suffix)) << key << suffix;
    EXPECT_TRUE(Exists("Graphic/Olmo-BBullet2.png"));
    // Field shooters stop in their B-shot pose, which must have a frame.
    for (const char* key : {"Pixi", "Onmyoudama", "Zirbo", "Kuromaku", "Book", "Usagi", "HUsagi", "Tsuchigumo",
                            "OnmyoudamaN", "Ichimokuren", "HPixi", "PFairy", "PFairyS", "PFairyK", "ZFairy",
                            "OnmyoudamaH", "GPixi", "OnmyoudamaL"})
        EXPECT_TRUE(Exists("Graphic/" + std::string(key) + "-BShot1.png")) << key;
}

TEST(Assetgen, MasterListsDecodeAsCp932WithEveryRecord) {
    const struct {
        const char* file;
        size_t tokens;
        size_t maxNameBytes;  // for the name tokens (every token of a one-token list)
        int stride;           // tokens per id
    } lists[] = {{"ItemList.txt", 10, 31, 1},        {"ItemExplainList.txt", 20, 99, 2},
                 {"BadgeList.txt", 88, 31, 2},       {"BadgeExplainList.txt", 88, 99, 2},
                 {"CardList.txt", 25, 29, 1},        {"CardExplainList.txt", 50, 99, 2},
                 {"EnemyList.txt", 10 + 70 * 10, 99, 10}};
    for (const auto& list : lists) {
        SCOPED_TRACE(list.file);
        std::vector<std::string> tokens = Tokens(std::string("Data/") + list.file);
        ASSERT_EQ(tokens.size(), list.tokens);
        for (size_t i = 0; i < tokens.size(); ++i) {
            EXPECT_LE(tokens[i].size(), 99u);
            std::string utf8 = SjisToUtf8(tokens[i]);
            EXPECT_EQ(utf8.find("\xEF\xBF\xBD"), std::string::npos) << "not CP932: token " << i;
            const bool name = list.stride == 1 || (list.stride == 2 && i % 2 == 0);
            if (name) {
                EXPECT_LE(tokens[i].size(), list.maxNameBytes) << i;
            }
        }
    }
    // Badge costs are decimal numbers; enemy names fit 19 bytes and every row has numbers after it.
    std::vector<std::string> badges = Tokens("Data/BadgeList.txt");
    for (size_t i = 1; i < badges.size(); i += 2) EXPECT_GT(std::atoi(badges[i].c_str()), 0) << badges[i - 1];
    std::vector<std::string> enemies = Tokens("Data/EnemyList.txt");
    for (size_t kind = 0; kind < 70; ++kind) {
        EXPECT_LE(enemies[10 + kind * 10].size(), 19u) << "kind " << kind;
        EXPECT_GT(std::atoi(enemies[10 + kind * 10 + 2].c_str()), 0) << "kind " << kind << " has no HP";
        EXPECT_LE(std::atoi(enemies[10 + kind * 10 + 9].c_str()), 2) << "altitude of kind " << kind;
    }
}

// The harder list is the same table with more HP and harder blows: a kind
// that never strikes stays without a melee there too, since only the kinds
// with melee scripts (and the bosses' own kinds) can carry one out.
TEST(Assetgen, BothEnemyListsGiveAMeleeOnlyToTheKindsThatStrike) {
    const std::set<int> bossPhaseKinds = {11, 13, 14, 15};
    const std::vector<std::string> normal = Tokens("Data/EnemyList.txt");
    for (const char* file : {"EnemyList.txt", "EnemyListH.txt"}) {
        SCOPED_TRACE(file);
        const std::vector<std::string> list = Tokens(std::string("Data/") + file);
        ASSERT_EQ(list.size(), normal.size());
        for (int kind = 0; kind < 70; ++kind) {
            const size_t melee = static_cast<size_t>(10 + kind * 10 + 3);
            const bool strikes = EnemyScriptFor(ENEMY_MELEE_PREPARE_SCRIPTS, kind) != nullptr &&
                                 EnemyScriptFor(ENEMY_MELEE_APPROACH_SCRIPTS, kind) != nullptr;
            if (!strikes && !bossPhaseKinds.count(kind)) {
                EXPECT_EQ(std::atoi(list[melee].c_str()), 0) << "kind " << kind << " has no melee scripts";
            }
            EXPECT_EQ(std::atoi(list[melee].c_str()) == 0, std::atoi(normal[melee].c_str()) == 0)
                << "kind " << kind << " strikes in one list only";
        }
    }
}

// What Omra's tips say of an enemy's height and armour holds for its row:
// out of reach only in high air, and never for the spider, which drops to
// low air on about half its turns; "floats, but blows reach" in low air;
// no defence, a little, or a high one as the row gives it.
TEST(Assetgen, OmraTipsTellTheReachAndArmourTheEnemyListGives) {
    const int FLIPPING_KIND = 25;
    struct Claim {
        const char* words;
        const char* what;
        bool (*holds)(int kind, int altitude, int defence);
    };
    const Claim claims[] = {
        {"届きません", "out of reach: high air, staying there",
         [](int kind, int altitude, int) { return altitude == 2 && kind != FLIPPING_KIND; }},
        {"打撃も届きます", "low air", [](int, int altitude, int) { return altitude == 1; }},
        {"防御はない", "no defence", [](int, int, int defence) { return defence == 0; }},
        {"防御はありません", "no defence", [](int, int, int defence) { return defence == 0; }},
        {"防御が少し", "a little defence", [](int, int, int defence) { return defence == 1; }},
        {"防御も少し", "a little defence", [](int, int, int defence) { return defence == 1; }},
        {"防御がある", "some defence", [](int, int, int defence) { return defence >= 1; }},
        {"防御が高い", "a high defence", [](int, int, int defence) { return defence >= 2; }},
        {"防御がとても高い", "a high defence", [](int, int, int defence) { return defence >= 2; }},
    };
    const std::vector<std::string> list = Tokens("Data/EnemyList.txt");
    ASSERT_EQ(list.size(), 10u + 70 * 10);
    int told = 0;
    for (int kind = 0; kind < 70; ++kind) {
        const int defence = std::atoi(list[static_cast<size_t>(10 + kind * 10 + 8)].c_str());
        const int altitude = std::atoi(list[static_cast<size_t>(10 + kind * 10 + 9)].c_str());
        for (const std::string& line : OmraTipLinesFor(kind))
            for (const Claim& c : claims) {
                if (line.find(c.words) == std::string::npos) continue;
                ++told;
                EXPECT_TRUE(c.holds(kind, altitude, defence))
                    << "kind " << kind << " (altitude " << altitude << ", defence " << defence << "): \"" << line
                    << "\" says " << c.what;
            }
    }
    EXPECT_GE(told, 20) << "the tips still use the words looked for";
}

TEST(Assetgen, StageTablesHoldCompleteRecordsForEveryStage) {
    std::set<int> itemFlags;
    for (auto [world, area] : AllStages()) {
        const std::string name = StageName(world, area);
        SCOPED_TRACE("stage " + name);
        std::vector<std::string> objects = Tokens("Data/Stage" + name + "Object.txt");
        ASSERT_GE(objects.size(), 9u);
        EXPECT_EQ((objects.size() - 9) % 9, 0u);
        // The enemy file is also counted by lines: its header and one line per enemy.
        std::vector<uint8_t> enemyBytes = Bytes("Data/Stage" + name + "_Enemy.txt");
        ASSERT_FALSE(enemyBytes.empty());
        size_t lines = std::count(enemyBytes.begin(), enemyBytes.end(), '\n');
        EXPECT_EQ(enemyBytes.back(), '\n');
        EXPECT_EQ(std::search_n(enemyBytes.begin(), enemyBytes.end(), 2, '\n'), enemyBytes.end()) << "blank line";
        std::vector<std::string> enemies = Tokens("Data/Stage" + name + "_Enemy.txt");
        EXPECT_EQ(enemies.size(), 9 * lines);
        const size_t enemyCount = lines - 1;
        EXPECT_LE(enemyCount, 10u);
        std::vector<std::string> items = Tokens("Data/Stage" + name + "_Item.txt");
        ASSERT_GE(items.size(), 5u);
        EXPECT_EQ((items.size() - 5) % 5, 0u);
        for (size_t i = 5; i + 5 <= items.size(); i += 5) {
            int flag = std::atoi(items[i + 4].c_str());
            EXPECT_TRUE(flag > 0 && flag < 192) << flag;
            EXPECT_TRUE(itemFlags.insert(flag).second) << "item flag " << flag << " used twice";
        }
        for (const ObjectRow& o : Objects("Stage" + name + "Object.txt"))
            if (o.type == 1 || o.type == 12 || o.type == 28) {
                EXPECT_TRUE(o.flagIndex > 0 && o.flagIndex < 192);
                EXPECT_TRUE(itemFlags.insert(o.flagIndex).second) << "item flag " << o.flagIndex << " used twice";
            }
        // One party row of four kinds per field enemy; enemies first, then negatives.
        std::vector<std::string> party = Tokens("Data/Stage" + name + "_EnemyParty.txt");
        ASSERT_EQ(party.size(), 4 * enemyCount);
        for (size_t row = 0; row < enemyCount; ++row) {
            bool ended = false;
            for (int k = 0; k < 4; ++k) {
                int kind = std::atoi(party[row * 4 + k].c_str());
                EXPECT_LT(kind, 70);
                EXPECT_LE(party[row * 4 + k].size(), 19u);
                if (kind < 0) {
                    ended = true;
                } else {
                    EXPECT_FALSE(ended) << "an enemy after the end of row " << row;
                }
            }
            EXPECT_GE(std::atoi(party[row * 4].c_str()), 0);
        }
    }
    EXPECT_TRUE(Exists("Data/Stage10-1Object.txt"));
}

// A card is kept only from the stages or the shop: the dungeon's drops are
// lost with it.  So every card with an effect lies somewhere or is sold by
// the story; the shop sells the others again once one is owned, but never
// the iron wall, whose effect takes three copies in the deck.
TEST(Assetgen, EveryCardWithAnEffectCanBeHad) {
    constexpr int LYING_CARD_KIND = 3, IRON_WALL = 16, IRON_WALL_PLAYS = 3;
    std::map<int, int> lying;
    for (auto [world, area] : AllStages()) {
        const std::vector<std::string> items = Tokens("Data/Stage" + StageName(world, area) + "_Item.txt");
        for (size_t i = 5; i + 5 <= items.size(); i += 5)
            if (std::atoi(items[i].c_str()) == LYING_CARD_KIND) ++lying[std::atoi(items[i + 1].c_str())];
    }
    const PlayerState nothingOwned;
    const std::vector<int> sold = CardShopStock(nothingOwned, 99);
    for (int card = 1; card <= CARD_EFFECT_COUNT; ++card) {
        const bool soldByStory = std::find(sold.begin(), sold.end(), card) != sold.end();
        EXPECT_TRUE(soldByStory || lying[card] > 0) << "card " << card << " can never be had";
    }
    EXPECT_GE(lying[IRON_WALL], IRON_WALL_PLAYS);
}

TEST(Assetgen, StagesHoldTheObjectsThatTheGameAddressesByIndex) {
    // The village: exactly two file objects, the first a pipe, so the doors the
    // game appends land at 2..4 and the hut's pipes at 6 and 7.
    std::vector<ObjectRow> village = Objects("Stage0-8Object.txt");
    ASSERT_EQ(village.size(), 2u);
    EXPECT_EQ(village[0].type, 8);
    EXPECT_GE(LoadMask(0, 8).mask.width, 1772 + 640);
    // 0-7's scripted enemy is the only one that stage may have.
    EXPECT_EQ(Tokens("Data/Stage0-7_Enemy.txt").size(), 9u);
    const struct {
        int world, area;
        size_t minObjects;
    } minimums[] = {{3, 7, 3}, {3, 9, 3}, {3, 10, 2}, {4, 5, 3}, {4, 9, 4}};
    for (const auto& m : minimums)
        EXPECT_GE(Objects("Stage" + StageName(m.world, m.area) + "Object.txt").size(), m.minObjects)
            << StageName(m.world, m.area);
    EXPECT_GE(Tokens("Data/Stage3-4_Item.txt").size(), 10u) << "3-4 moves its first lying item";
    // Worlds with timed gates pan to object 1 (object 2 in 1-6).
    for (auto [world, area] : AllStages())
        if (world == 1 || world == 6) {
            EXPECT_GE(Objects("Stage" + StageName(world, area) + "Object.txt").size(), 3u) << StageName(world, area);
        }
    // Doors: the mansion doors lead to object 1 of 3-12 and object 2 of 3-6.
    EXPECT_EQ(Objects("Stage3-12Object.txt").at(1).type, 9);
    EXPECT_EQ(Objects("Stage3-6Object.txt").at(2).type, 9);
    for (auto [world, area] : AllStages()) {
        bool doorsAllowed = (world == 0 && area == 0) || (world == 3 && (area == 6 || area == 12));
        for (const ObjectRow& o : Objects("Stage" + StageName(world, area) + "Object.txt"))
            if (!doorsAllowed) {
                EXPECT_NE(o.type, 9) << StageName(world, area);
            }
    }
    // Pipes named by index in the warp table (as sources or as exits).
    const struct {
        int world, area;
        std::vector<int> pipes;
    } pipes[] = {{0, 5, {5}}, {0, 6, {0}}, {0, 7, {0}}, {0, 9, {0}}, {1, 1, {1}}, {1, 2, {0}},
                 {1, 3, {0, 1, 2}}, {1, 4, {0}}, {1, 5, {0}}, {1, 9, {0}}, {1, 10, {0, 1, 2, 3}}, {1, 11, {0, 1}},
                 {1, 12, {0}}, {3, 7, {2}}, {3, 8, {0}}, {4, 1, {0}}, {4, 2, {0, 6}}, {4, 3, {0, 1, 2}}, {4, 4, {0}},
                 {4, 5, {0, 1}}, {4, 6, {0, 1}}, {4, 7, {1, 5, 6, 8}}, {4, 8, {0}}, {4, 9, {0, 1, 2}},
                 {4, 10, {0, 1, 2, 3, 4, 5}}, {4, 11, {0}}, {4, 12, {2}}, {5, 2, {4, 5, 6}}, {5, 3, {0}}, {5, 4, {0, 1}},
                 {5, 6, {2}}, {5, 9, {0, 1, 5}}, {5, 10, {0}}, {5, 11, {0}}, {5, 12, {0, 1}}, {5, 13, {0}},
                 {6, 1, {0}}, {6, 2, {0, 1, 5, 6}}, {6, 3, {0}}, {6, 4, {0, 1}}, {6, 6, {0}}, {6, 9, {0, 1, 5}},
                 {6, 10, {0}}, {6, 11, {0}}, {6, 12, {0, 1}}, {6, 13, {0}}, {10, 1, {0}}};
    for (const auto& p : pipes) {
        std::vector<ObjectRow> objects = Objects("Stage" + StageName(p.world, p.area) + "Object.txt");
        for (int index : p.pipes) {
            ASSERT_LT(static_cast<size_t>(index), objects.size()) << StageName(p.world, p.area);
            EXPECT_EQ(objects[index].type, 8) << StageName(p.world, p.area) << " object " << index;
            EXPECT_EQ(objects[index].param, 0);
        }
    }
}

TEST(Assetgen, GimmicksStandAtThePlacesTheirOperationsAddress) {
    // (stage, index): type, param, flag.  -1 for a value that is not the gimmick's.
    const struct {
        int world, area, index, type, param, flag;
    } rows[] = {
        {1, 6, 2, 13, -1, 61},                        // the gate a won battle opens
        {2, 7, 3, 24, 0, -1},  {2, 7, 4, 24, 1, -1},  // the colour switch's walls: a shutter, a bridge
        {2, 7, 5, 25, 0, 0},                          // the colour switch, red, driving the walls
        {3, 4, 2, 14, -1, 11},                        // drops the first lying item
        {3, 6, 3, 23, -1, 22},                        // the obstacle that leaves a door
        {3, 7, 0, 14, -1, 13},  {3, 7, 1, 14, -1, 14},  {3, 7, 2, 8, 0, -1},  // the bar; the pipe set at 250
        {3, 9, 2, 24, 0, -1},   {3, 9, 3, 14, -1, 18},  // the wall raised 180 px and its switch
        {3, 10, 1, 24, 0, -1},  {3, 10, 3, 14, -1, 20},
        {4, 5, 2, 4, -1, -1},   {4, 5, 4, 21, -1, -1},  // the lift floated by the water; the water's lever
        {4, 9, 3, 4, -1, -1},                         // the lift floated by the water
        {4, 6, 2, 0, -1, -1},                         // the prize's floor
        {4, 6, 3, 14, 0, 24},   {4, 6, 4, 14, 1, 24},  {4, 6, 5, 14, 2, 24},  {4, 6, 6, 14, 3, 24},
        {4, 6, 7, 30, -1, -1},  {4, 6, 8, 12, -1, -1},  // the prize ball and the prize
        // The mansion's lever room: five levers by the pair they turn, six platforms, two of them rising.
        {3, 11, 2, 21, -1, 0},  {3, 11, 3, 21, -1, 1},  {3, 11, 4, 21, -1, 2},  {3, 11, 5, 21, -1, 3},
        {3, 11, 6, 21, -1, 4},  {3, 11, 7, 20, 1, -1},  {3, 11, 8, 20, 1, -1},  {3, 11, 9, 20, 0, -1},
        {3, 11, 10, 20, 1, -1}, {3, 11, 11, 20, 0, -1}, {3, 11, 12, 20, 1, -1},
        // The sluice room: four sliding walls, the lever that keeps the way (right first) and one more lever.
        {4, 8, 3, 24, 0, -1},   {4, 8, 5, 24, 0, -1},   {4, 8, 11, 24, 0, -1},  {4, 8, 13, 24, 0, -1},
        {4, 8, 9, 21, 0, -1},   {4, 8, 7, 21, -1, -1},
        // Push switches and the gates they raise (object 2, 3, 1, 9 and 1 by the case).
        {4, 13, 1, 14, -1, 4},  {4, 13, 2, 13, -1, 102},
        {5, 5, 2, 14, -1, 5},   {5, 5, 3, 13, -1, 103},
        {4, 4, 3, 14, -1, 8},   {4, 4, 1, 13, -1, 100},
        {5, 8, 2, 14, -1, 37},  {5, 8, 9, 13, -1, 104},
        {4, 11, 3, 14, -1, 77}, {4, 11, 1, 13, -1, 101},
        {5, 11, 3, 14, -1, 58}, {5, 10, 2, 13, -1, 59},  // the far mechanism and the gate it opens
        {4, 3, 4, 23, -1, 105}, {4, 7, 9, 23, -1, 106},  // burnable screens in the dark rooms
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(StageName(r.world, r.area) + " object " + std::to_string(r.index));
        std::vector<ObjectRow> objects = Objects("Stage" + StageName(r.world, r.area) + "Object.txt");
        ASSERT_LT(static_cast<size_t>(r.index), objects.size());
        const ObjectRow& o = objects[static_cast<size_t>(r.index)];
        EXPECT_EQ(o.type, r.type);
        if (r.param >= 0) {
            EXPECT_EQ(o.param, r.param);
        }
        if (r.flag >= 0) {
            EXPECT_EQ(o.flagIndex, r.flag);
        }
    }
    // The prize falls from y 419 onto the height of object 2, below it, where a jump reaches it.
    std::vector<ObjectRow> prizeRoom = Objects("Stage4-6Object.txt");
    StageMask room = LoadMask(4, 6);
    const int floor = room.LandingFloor(prizeRoom[8].x, 419);
    EXPECT_GT(prizeRoom[2].y, 419);
    EXPECT_GT(floor - PLAYER_HEIGHT - prizeRoom[2].y, 25) << "the prize would touch a walking player's head";
    EXPECT_LE(floor - PLAYER_HEIGHT - 140 - prizeRoom[2].y, 25) << "the prize is out of a jump's reach";
    // Its first lying item is the world-4 prize, out of reach until it is moved to (143, 690).
    std::vector<std::string> items = Tokens("Data/Stage4-6_Item.txt");
    ASSERT_GE(items.size(), 10u);
    EXPECT_EQ(items[9], "48");
    EXPECT_EQ(room.LandingFloor(143, 690 - PLAYER_HALF_HEIGHT), 730) << "the moved prize lies on the floor";
    EXPECT_LT(std::atoi(items[8].c_str()) + 48, 730 - PLAYER_HEIGHT - 150) << "the prize is out of reach until it is moved";
    // Field enemy 0 is the monster of the ball (kind 28); a kind-32 enemy brings the prize.
    std::vector<std::string> enemies = Tokens("Data/Stage4-6_Enemy.txt");
    ASSERT_GE(enemies.size(), 27u);
    EXPECT_EQ(enemies[9], "28");
    EXPECT_EQ(enemies[18], "32");
    // The flooded areas' water: the player stands in it in the basins, not on the banks.
    const struct {
        int area, x;
        bool wet;
    } water[] = {{5, 200, false}, {5, 614, true}, {5, 1300, false}, {9, 600, false}, {9, 832, true},
                 {9, 1200, false}, {9, 1880, true}};
    for (const auto& w : water) {
        StageMask stage = LoadMask(4, w.area);
        const int playerY = stage.LandingFloor(w.x, 0) - PLAYER_HALF_HEIGHT;
        const bool wet = w.area == 5 ? w.x < 808 && playerY > 429
                                     : (w.x < 965 && playerY > 430) || (w.x > 1732 && playerY > 502);
        EXPECT_EQ(wet, w.wet) << "4-" << w.area << " x " << w.x;
    }
}

TEST(Assetgen, MovingGimmicksNeverCoverTheRockTheyWouldClear) {
    // A moving piece's old cells are cleared when it moves: rock under any of
    // its places would be lost.  Sluice walls (30 x 400) at their place and
    // 210 px right of it; platforms (five 50 x 50 blocks along either
    // diagonal, so their whole 250 x 250 square); gates (40 x 120) where they
    // stand, with rock above them up to the stage top so no jump clears them.
    auto coverFree = [](const StageMask& m, int x0, int y0, int x1, int y1) {
        for (int x = std::max(0, x0); x < std::min(m.mask.width, x1); ++x)
            for (int y = std::max(0, y0); y < y1; ++y)
                if (m.Solid(x, y)) return false;
        return true;
    };
    StageMask sluice = LoadMask(4, 8);
    std::vector<ObjectRow> sluiceObjects = Objects("Stage4-8Object.txt");
    for (size_t wall : {3u, 5u, 11u, 13u})
        for (int shift : {0, 210}) {
            const ObjectRow& o = sluiceObjects.at(wall);
            EXPECT_TRUE(coverFree(sluice, o.x + shift - 15, o.y - 200, o.x + shift + 15, o.y + 200))
                << "wall " << wall << " shifted " << shift;
        }
    StageMask leverRoom = LoadMask(3, 11);
    std::vector<ObjectRow> leverObjects = Objects("Stage3-11Object.txt");
    for (size_t platform = 7; platform <= 12; ++platform) {
        const ObjectRow& o = leverObjects.at(platform);
        EXPECT_TRUE(coverFree(leverRoom, o.x - 125, o.y - 125, o.x + 125, o.y + 125)) << "platform " << platform;
        // The floor under it stays walkable whichever way it lies.
        EXPECT_LE(o.y + 125, leverRoom.LandingFloor(o.x, o.y + 130) - PLAYER_HEIGHT) << "platform " << platform;
    }
    const struct {
        int world, area, gate;
    } gates[] = {{4, 13, 2}, {5, 5, 3}, {4, 4, 1}, {5, 8, 9}, {4, 11, 1}, {5, 10, 2}, {1, 6, 2}};
    for (const auto& g : gates) {
        SCOPED_TRACE(StageName(g.world, g.area));
        StageMask m = LoadMask(g.world, g.area);
        const ObjectRow o = Objects("Stage" + StageName(g.world, g.area) + "Object.txt").at(g.gate);
        EXPECT_TRUE(coverFree(m, o.x - 20, o.y - 60, o.x + 20, o.y + 60));
        EXPECT_TRUE(m.Solid(o.x, o.y + 60)) << "the gate stands on the floor";
        for (int y = 0; y < o.y - 60; y += 20) EXPECT_TRUE(m.Solid(o.x, y)) << "rock above the gate at " << y;
    }
}

TEST(Assetgen, EveryPipeCanBeStoodOnAndEntered) {
    // An upright pipe is entered by pressing down while standing on its top:
    // |(y + 50) - (pipe y - 100)| < 10 with the player's y half his height
    // above the floor.
    for (auto [world, area] : AllStages()) {
        std::vector<ObjectRow> objects = Objects("Stage" + StageName(world, area) + "Object.txt");
        StageMask stage = LoadMask(world, area);
        for (const ObjectRow& o : objects) {
            if (o.type != 8) continue;
            SCOPED_TRACE(StageName(world, area) + " pipe at " + std::to_string(o.x));
            const int topRow = o.y - 100;  // the upper half is made solid by the game
            const int playerY = topRow - PLAYER_HALF_HEIGHT;
            EXPECT_LT(std::abs(playerY + 50 - topRow), 10);
            // Nothing of the mask in the way above the pipe's mouth.
            EXPECT_TRUE(stage.BoxFree(o.x, playerY));
            // The player stands on a floor next to it and can jump that high (about 150 px).
            std::vector<int> floors = stage.StandingFloors(o.x + 80);
            bool reachable = std::any_of(floors.begin(), floors.end(), [&](int f) { return f - topRow <= 120 && f >= topRow; });
            EXPECT_TRUE(reachable);
        }
    }
}

namespace {

// Whether an exit's condition holds for a player standing at `playerY`,
// the view following him.
bool Holds(const connections::Exit& e, int playerY, int stageHeight) {
    using connections::When;
    const int camera = std::clamp(playerY - 240, 0, std::max(0, stageHeight - 480));
    const bool bottom = camera >= stageHeight - 480;
    switch (e.when) {
    case When::ALWAYS: return true;
    case When::BOTTOM: return bottom;
    case When::CAMERA_AT_MOST: return camera <= e.a;
    case When::CAMERA_ABOVE: return camera > e.a;
    case When::CAMERA_AT_LEAST: return camera >= e.a;
    case When::CAMERA_IS: return camera == e.a;
    case When::CAMERA_BETWEEN: return camera > e.a && camera < e.b;
    case When::CAMERA_AT_MOST_NOT_BOTTOM: return camera <= e.a && !bottom;
    case When::PLAYER_Y_AT_LEAST: return playerY >= e.a;
    }
    return false;
}

}  // namespace

TEST(Assetgen, EveryEdgeExitCanBeTakenAndLandsOnAFloor) {
    std::map<std::pair<int, int>, StageMask> masks;
    auto mask = [&](int world, int area) -> const StageMask& {
        auto it = masks.find({world, area});
        if (it == masks.end()) it = masks.emplace(std::pair{world, area}, LoadMask(world, area)).first;
        return it->second;
    };
    for (const connections::Exit& e : connections::Exits()) {
        SCOPED_TRACE(StageName(e.world, e.area) + (e.right ? " R" : " L") + " to " + StageName(e.toWorld, e.toArea));
        const StageMask& from = mask(e.world, e.area);
        const StageMask& to = mask(e.toWorld, e.toArea);
        ASSERT_TRUE(from.mask.ok && to.mask.ok);
        // Where the player stands at the edge (the exit zone is the outer 100 px).
        const int edgeX = e.right ? from.mask.width - 60 : 60;
        int taken = 0;
        for (int floor : from.StandingFloors(edgeX)) {
            const int playerY = floor - PLAYER_HALF_HEIGHT;
            if (!Holds(e, playerY, from.mask.height)) continue;
            ++taken;
            int entryY = e.entryY.value;
            if (e.entryY.kind == connections::Place::KEPT) entryY = playerY + e.entryY.value;  // y kept, maybe moved
            if (e.entryY.kind == connections::Place::FROM_BOTTOM) entryY = to.mask.height - e.entryY.value;
            // The walk-in ends 120 px inside the opposite edge, without collision.
            const int entryX = e.right ? 120 : to.mask.width - 120;
            EXPECT_TRUE(to.BoxFree(entryX, entryY)) << "entry at y " << entryY << " is inside the ground";
            int landing = to.LandingFloor(entryX, entryY);
            EXPECT_GE(landing, 0) << "no floor under the entry at y " << entryY;
            EXPECT_LE(landing - (entryY + PLAYER_HALF_HEIGHT), 200) << "a long fall after the entry at y " << entryY;
        }
        EXPECT_GT(taken, 0) << "no floor at this edge satisfies the exit's condition";
    }
}

TEST(Assetgen, NewGameAndTravelEntriesLandOnFloors) {
    const struct {
        int world, area, x, y;
    } entries[] = {{0, 0, 200, -100}, {0, 1, 120, 215}, {2, 1, 120, 319}, {3, 1, 120, 149}, {4, 1, 120, 354},
                   {5, 1, 120, 354}, {1, 11, 320, 270}};
    for (const auto& e : entries) {
        StageMask stage = LoadMask(e.world, e.area);
        int landing = stage.LandingFloor(e.x, e.y);
        EXPECT_GT(landing, 0) << StageName(e.world, e.area);
    }
    // The dungeon's super block at (320, 200) is struck from the floor by a held jump.
    StageMask dungeon = LoadMask(1, 11);
    int floor = dungeon.LandingFloor(320, 270);
    EXPECT_GT(floor - PLAYER_HEIGHT, 225) << "the block would touch a walking player's head";
    EXPECT_LE(floor - PLAYER_HEIGHT - 140, 225) << "the block is out of a jump's reach";
}

// A new game goes on from the first road (the party stands at x 120 after
// the opening), not from the home behind it: a save block is struck on the
// way to its right edge, before the next area and its shooter.
TEST(Assetgen, TheFirstRoadHasASaveBlockOnTheWayToTheNextArea) {
    const StageMask road = LoadMask(0, 1);
    ASSERT_TRUE(road.mask.ok);
    const int rightExit = road.mask.width - 100;
    int struck = 0;
    for (const ObjectRow& o : Objects("Stage0-1Object.txt")) {
        if (o.type != 3 || o.x <= 120 || o.x >= rightExit) continue;
        const int floor = road.LandingFloor(o.x, o.y + 25);
        SCOPED_TRACE("save block at " + std::to_string(o.x));
        ASSERT_GT(floor, 0);
        EXPECT_GT(floor - 96, o.y + 25) << "it would touch a walking player's head";
        EXPECT_LE(floor - 96 - 140, o.y + 25) << "out of a jump's reach";
        ++struck;
    }
    EXPECT_GT(struck, 0);
}

// Dakka's scene in world 4 area 1 points its speech tails at the speakers:
// from the bubble's foot, (160, 70) to (220, 70) on the screen, to 75 px
// above each one's point, the view 300 px in.  Before her battle the player
// stands at x 460, Omra at 380 (40 px higher) and Dakka at 700; after it
// the player at 560, Omra at 480 and Dakka, who then joins, at 660.  No
// block the player strikes stands where a tail runs.
TEST(Assetgen, NoSpeechTailOfDakkasSceneRunsIntoABlock) {
    constexpr int CAMERA_X = 300, STAND_Y = 354, FLOATING_Y = STAND_Y - 40, ABOVE = 75, HALF_BLOCK = 25;
    const struct {
        int x, y;
    } speakers[] = {{460, STAND_Y}, {380, FLOATING_Y}, {700, STAND_Y},
                    {560, STAND_Y}, {480, FLOATING_Y}, {660, STAND_Y}};
    const std::set<int> blocks = {0, 1, 2, 3, 12, 17, 28};
    const std::vector<ObjectRow> objects = Objects("Stage4-1Object.txt");
    ASSERT_FALSE(objects.empty());
    for (const auto& speaker : speakers) {
        const double tipX = speaker.x - CAMERA_X, tipY = speaker.y - ABOVE;
        for (const ObjectRow& o : objects) {
            if (!blocks.count(o.type)) continue;
            SCOPED_TRACE("the tail to x " + std::to_string(speaker.x) + ", block at " + std::to_string(o.x));
            const double left = o.x - CAMERA_X - HALF_BLOCK, right = left + 2 * HALF_BLOCK;
            const double top = o.y - HALF_BLOCK, bottom = top + 2 * HALF_BLOCK;
            int inside = 0;
            // The tail, walked from its foot to its tip across its width.
            for (int i = 0; i <= 100; ++i)
                for (int j = 0; j <= 20; ++j) {
                    const double t = i / 100.0, footX = 160 + 60 * j / 20.0;
                    const double x = footX + (tipX - footX) * t, y = 70 + (tipY - 70) * t;
                    inside += x >= left && x < right && y >= top && y < bottom;
                }
            EXPECT_EQ(inside, 0);
        }
    }
}

// The stage pictures' labels stand below the status bar (its 48 rows at
// the top of the view) wherever the view comes to rest on a screen-sized
// cell or on the stage's foot, so the bar's "HP" is never written over one.
TEST(Assetgen, StageLabelsStayOutOfTheStatusBarsRows) {
    constexpr int BAR_ROWS = 48;
    for (auto [world, area] : AllStages()) {
        SCOPED_TRACE(StageName(world, area));
        const Picture stage = Decode("Graphic/Stage" + StageName(world, area) + ".png");
        ASSERT_TRUE(stage.ok);
        std::set<int> views;
        for (int y = 0; y + 480 <= stage.height; y += 480) views.insert(y);
        views.insert(std::max(0, stage.height - 480));
        for (int view : views) {
            int lettering = 0;
            for (int y = view; y < view + BAR_ROWS && y < stage.height; ++y)
                for (int x = 0; x < stage.width; ++x) lettering += stage.At(x, y) == std::array<int, 3>{255, 255, 255};
            EXPECT_EQ(lettering, 0) << "label pixels under the bar with the view at y " << view;
        }
    }
}

TEST(Assetgen, SoundsAreRealFilesOfTheirNamedFormat) {
    const char* names[] = {"BGM/Battle.mp3", "BGM/Victory.mp3", "BGM/Battle-Old.mp3", "BGM/Victory-Old.mp3",
                           "BGM/Stage0.mp3", "BGM/Cave.mp3", "BGM/Town.mp3", "BGM/Shop.mp3", "BGM/Drovo.mp3",
                           "BGM/Dojo.mp3", "BGM/Forest.mp3", "BGM/Hakusenkan.mp3", "BGM/Chikurin.mp3",
                           "BGM/stage3_titei2.mp3", "BGM/stage4_ato.mp3", "BGM/stage4_mae.mp3", "BGM/Title.mp3",
                           "BGM/Battle2.ogg", "BGM/Stage5.ogg", "SE/Select.wav", "SE/Cancel.ogg", "SE/Bom.ogg",
                           "SE/MoveCursor.wav", "SE/Menu.wav", "SE/Bubu.wav", "SE/Jump.wav", "SE/Hammer.wav",
                           "SE/Aware.wav", "SE/Hit.wav", "SE/Drill.wav", "SE/NoDamage.wav", "SE/Nice.wav",
                           "SE/Shot.wav", "SE/Slash.wav", "SE/BlockCrash.wav", "SE/DrillCharge.wav", "SE/Coin.wav",
                           "SE/Ikou.wav", "SE/OnPeach.wav", "SE/NiceHit.wav", "SE/Zeppeki.wav", "SE/Zuruzuru.wav",
                           "SE/Walk_Stone.wav", "SE/Walk_Ground.wav", "SE/Walk_Room.wav", "SE/Start.wav",
                           "SE/Pichun.wav", "SE/Save.wav", "SE/FUR.wav", "SE/Paper.wav", "SE/Quake.wav",
                           "SE/Boomelang.wav", "SE/Dokan.wav", "SE/HealBlock.wav", "SE/GetItem.wav",
                           "SE/UseItem.wav", "SE/Heal.wav", "SE/Escape.wav", "SE/JumpE1.wav", "SE/Sasen.wav",
                           "SE/Kick.wav", "SE/Kama-Swing.wav", "SE/Graze.wav", "SE/Nebbin-Warp.wav",
                           "SE/BrisaA.wav", "SE/Throw.wav", "SE/Charge.wav", "SE/Fall.wav", "SE/Goro.wav",
                           "SE/Spell.wav", "SE/Replace.wav", "SE/Tumble.wav"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        std::vector<uint8_t> bytes = Bytes(name);
        ASSERT_FALSE(bytes.empty());
        const std::string n = name;
        plat::SoundFormat expected = n.ends_with(".wav")   ? plat::SoundFormat::Wav
                                     : n.ends_with(".ogg") ? plat::SoundFormat::OggVorbis
                                                           : plat::SoundFormat::Mp3;
        EXPECT_EQ(plat::SniffSoundFormat(bytes.data(), bytes.size()), expected);
        if (expected == plat::SoundFormat::Mp3) {
            EXPECT_TRUE(bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0) << "an MP3 frame first";
        }
        std::optional<plat::SoundData> sound = plat::DecodeSound(bytes.data(), bytes.size());
        ASSERT_TRUE(sound.has_value());
        const double seconds = static_cast<double>(sound->Frames()) / sound->rate;
        if (n.starts_with("BGM/")) {
            EXPECT_GE(seconds, 2.0);  // music loops, so it lasts a little
        } else {
            EXPECT_LT(seconds, 1.0);
        }
    }
}

namespace {

// How many of the acting kind's attack, B-shot and C-shot frames a script
// draws (the highest frame it names, plus one).  Scripts not listed draw
// none of them.
struct FramesDrawn {
    EnemyScript script;
    int attack, bShot, cShot;
};
const FramesDrawn FRAMES_DRAWN[] = {
    {EnemyMeleePrepareKind2, 1, 0, 0},  {EnemyMeleePrepareKind8, 1, 0, 0},  {EnemyMeleePrepareKind9, 1, 0, 0},
    {EnemyMeleePrepareKind10, 4, 0, 0}, {EnemyMeleePrepareKind25, 1, 0, 0}, {EnemyMeleePrepareKind33, 1, 0, 0},
    {EnemyMeleePrepareKind35, 1, 0, 0}, {EnemyMeleePrepareKind38, 1, 0, 0}, {EnemyMeleePrepareKind40, 1, 0, 0},
    {EnemyMeleePrepareKind44, 1, 0, 0}, {EnemyMeleePrepareKind45, 1, 0, 0}, {EnemyMeleePrepareKind47, 1, 0, 0},
    {EnemyMeleePrepareKind48, 1, 0, 0}, {EnemyMeleePrepareKind50, 1, 0, 0},
    {EnemyMeleeApproachKind2, 2, 0, 0}, {EnemyMeleeApproachKind4, 1, 0, 0}, {EnemyMeleeApproachKind8, 2, 0, 0},
    {EnemyMeleeApproachKind9, 1, 0, 0}, {EnemyMeleeApproachKind10, 1, 0, 0}, {EnemyMeleeApproachKind17, 1, 0, 0},
    {EnemyMeleeApproachKind18, 1, 0, 0}, {EnemyMeleeApproachKind24, 4, 0, 0}, {EnemyMeleeApproachKind27, 0, 0, 1},
    {EnemyMeleeApproachKind28, 6, 0, 0}, {EnemyMeleeApproachKind33, 1, 0, 0}, {EnemyMeleeApproachKind35, 1, 0, 0},
    {EnemyMeleeApproachKind36, 1, 0, 0}, {EnemyMeleeApproachKind44, 1, 0, 0}, {EnemyMeleeApproachKind45, 1, 0, 0},
    {EnemyMeleeApproachKind47, 1, 0, 0}, {EnemyMeleeApproachKind48, 2, 0, 0}, {EnemyMeleeApproachKind50, 1, 0, 0},
    {EnemyMeleeFollowKind2, 1, 0, 0},   {EnemyMeleeFollowKind4, 2, 0, 0},   {EnemyMeleeFollowKind8, 2, 0, 0},
    {EnemyMeleeFollowKind9, 1, 0, 0},   {EnemyMeleeFollowKind17, 1, 0, 0},  {EnemyMeleeFollowKind24, 5, 0, 0},
    {EnemyMeleeFollowKind28, 6, 0, 0},  {EnemyMeleeFollowKind33, 3, 0, 0},  {EnemyMeleeFollowKind40, 2, 0, 0},
    {EnemyMeleeFollowKind44, 1, 0, 0},  {EnemyMeleeFollowKind45, 2, 0, 0},  {EnemyMeleeFollowKind47, 1, 0, 0},
    {EnemyMeleeFollowKind48, 2, 0, 0},
    {EnemyBShotVolleyKind0, 0, 1, 0},  {EnemyBShotVolleyKind1, 0, 2, 0},  {EnemyBShotVolleyKind3, 0, 1, 0},
    {EnemyBShotVolleyKind4, 0, 1, 0},  {EnemyBShotVolleyKind6, 0, 1, 0},  {EnemyBShotVolleyKind7, 0, 1, 0},
    {EnemyBShotVolleyKind9, 0, 1, 0},  {EnemyBShotVolleyKind10, 0, 1, 0}, {EnemyBShotVolleyKind12, 0, 1, 0},
    {EnemyBShotVolleyKind17, 0, 1, 0}, {EnemyBShotVolleyKind25, 0, 1, 0}, {EnemyBShotVolleyKind28, 0, 1, 0},
    {EnemyBShotVolleyKind34, 0, 1, 0}, {EnemyBShotVolleyKind35, 0, 1, 0}, {EnemyBShotVolleyKind36, 0, 1, 0},
    {EnemyBShotVolleyKind40, 0, 1, 0}, {EnemyBShotVolleyKind45, 0, 1, 0}, {EnemyBShotVolleyKind46, 0, 1, 0},
    {EnemyBShotVolleyKind47, 0, 1, 0}, {EnemyBShotVolleyKind49, 0, 1, 0}, {EnemyBShotVolleyKind60, 0, 2, 0},
    {EnemyCShotVolleyKind0, 0, 1, 0},  {EnemyCShotVolleyKind3, 0, 0, 1},  {EnemyCShotVolleyKind4, 0, 1, 0},
    {EnemyCShotVolleyKind7, 0, 0, 1},  {EnemyCShotVolleyKind9, 0, 0, 1},  {EnemyCShotVolleyKind17, 0, 1, 0},
    {EnemyCShotVolleyKind19, 0, 0, 1}, {EnemyCShotVolleyKind20, 0, 0, 1}, {EnemyCShotVolleyKind46, 0, 1, 0},
};

struct Frames {
    size_t attack = 0, bShot = 0, cShot = 0;
    void Add(EnemyScript script) {
        for (const FramesDrawn& row : FRAMES_DRAWN)
            if (script && row.script == script) {
                attack = std::max(attack, static_cast<size_t>(row.attack));
                bShot = std::max(bShot, static_cast<size_t>(row.bShot));
                cShot = std::max(cShot, static_cast<size_t>(row.cShot));
            }
    }
};

}  // namespace

// Every attack a kind's row gives it has the scripts to run it, and every
// frame those scripts and the volley drivers draw is in the kind's lists
// as the bank loads them for the worlds the kind fights in.
TEST(Assetgen, EveryEnemyAttackHasTheFramesItsScriptsDraw) {
    HeadlessGame game(HeadlessGame::GeneratedGame());
    ASSERT_TRUE(game.Started());
    // The volley drivers draw the acting kind in B-shot frame 1 for these
    // kinds, frame 0 for the others, and always in C-shot frame 0 (1 for kind 1).
    const std::set<int> bDriverFrame1 = {1, 28, 29, 30, 31, 33, 49, 60};
    std::set<int> checked;
    for (int world : {0, 1, 2, 3, 4, 5, 6, 10}) {
        const std::vector<int>& kinds = EnemyKindsForWorld(world);
        if (std::all_of(kinds.begin(), kinds.end(), [&](int kind) { return checked.count(kind) > 0; })) continue;
        gWorld = GameWorld();
        gWorld.world = static_cast<int16_t>(world);
        gWorld.area = 1;
        gView.LoadGraphicsBank();
        for (int kind : kinds) {
            if (!checked.insert(kind).second) continue;
            SCOPED_TRACE("kind " + std::to_string(kind));
            EnemySlot e;
            ASSERT_TRUE(ReadEnemyListRow(kind, e));
            const bool melee = EnemyScriptFor(ENEMY_MELEE_PREPARE_SCRIPTS, kind) != nullptr;
            const bool bShot = EnemyScriptFor(ENEMY_B_SHOT_SCRIPTS, kind) != nullptr;
            const bool cShot = EnemyScriptFor(ENEMY_C_SHOT_SCRIPTS, kind) != nullptr;
            if (melee) {
                EXPECT_NE(e.melee, 0) << "a melee script but no melee";
            }
            if (bShot) {
                EXPECT_TRUE(e.bShotPower != 0 && e.bShotHits > 0) << "a B volley but no B shot";
            }
            if (cShot) {
                EXPECT_TRUE(e.cShotPower != 0 && e.cShotHits > 0) << "a C volley but no C shot";
            }
            Frames need;
            if (melee && e.melee != 0)
                for (const EnemyScriptTable* table :
                     {&ENEMY_MELEE_PREPARE_SCRIPTS, &ENEMY_MELEE_APPROACH_SCRIPTS, &ENEMY_MELEE_FOLLOW_SCRIPTS})
                    need.Add(EnemyScriptFor(*table, kind));
            if (bShot && e.bShotPower != 0) {
                need.Add(EnemyScriptFor(ENEMY_B_SHOT_SCRIPTS, kind));
                need.bShot = std::max<size_t>(need.bShot, bDriverFrame1.count(kind) ? 2 : 1);
            }
            if (cShot && e.cShotPower != 0) {
                need.Add(EnemyScriptFor(ENEMY_C_SHOT_SCRIPTS, kind));
                need.cShot = std::max<size_t>(need.cShot, kind == 1 ? 2 : 1);
            }
            // A counter can meet the enemy in any of its attacks.
            if (e.melee != 0 || e.bShotPower != 0 || e.cShotPower != 0)
                need.Add(EnemyScriptFor(ENEMY_COUNTERED_MOTION_SCRIPTS, kind));
            const FrameList* effects = &gView.enemyEffectFrames[kind * ENEMY_LISTS_EACH];
            EXPECT_GE(effects[ENEMY_EFFECT_ATTACK].size(), need.attack) << "attack frames";
            EXPECT_GE(effects[ENEMY_EFFECT_BSHOT].size(), need.bShot) << "B-shot frames";
            EXPECT_GE(effects[ENEMY_EFFECT_CSHOT].size(), need.cShot) << "C-shot frames";
            for (const FrameList* list : {&effects[ENEMY_EFFECT_ATTACK], &effects[ENEMY_EFFECT_BSHOT],
                                          &effects[ENEMY_EFFECT_CSHOT]})
                for (int handle : *list) EXPECT_GT(handle, 0);
        }
    }
    EXPECT_GE(checked.size(), 50u);
}
