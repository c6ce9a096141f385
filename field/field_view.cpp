/*
 * Loads and holds the pictures and fonts that the field and its battles draw with.
 * LoadGraphicsBank is the main path: it releases every image and font, zeroes or clears what held
 * them, then loads the player, the enemies of the current world, the window pictures, the stage
 * and the fonts. Pictures go into frame lists whose order is the animation order, and a handle of
 * 0 means no picture. The tables for enemies and fonts decide what is loaded, while gWorld and
 * gPlayerState supply the world, the hammer level and the bag. SetPlayerSpriteSet later swaps part
 * of the player's lists for the torch.
 */
#include "field/field_view.h"

#include <cstdio>
#include <string>

#include "field/game_world.h"
#include "field/hammer_pictures.h"
#include "field/master_lists.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"

// Any failed load comes back as 0, whatever value the loader gave. LoadNumberedRun relies on this
// to find the end of a run.
int LoadGraphic(const std::string& fileName) {
    const std::string path = ".\\Graphic\\" + fileName;
    const int handle = LoadImageFile(path.c_str());
    return handle > 0 ? handle : 0;
}

// Each repeat loads the file again, so every entry owns its own handle and a list can be released
// entry by entry. A file that fails to load still adds a 0, which keeps the entries after it at
// their expected indexes.
void AppendGraphic(FrameList& list, const std::string& fileName, int times) {
    for (int i = 0; i < times; ++i) list.push_back(LoadGraphic(fileName));
}

// Loads prefix1suffix, prefix2suffix and so on until a number is missing, and returns how many it
// appended. Numbers must run from 1 without gaps: with files 1, 2 and 4 the result is 2 and file 4
// is not reached. Entries already in the list stay in front.
int LoadNumberedRun(FrameList& list, const std::string& prefix, const std::string& suffix) {
    // A run that no folder could hold stops here rather than never.
    constexpr int MAX_RUN = 999;
    int count = 0;
    for (int n = 1; n <= MAX_RUN; ++n) {
        // Messages are handled before every file so that the window keeps responding during a long
        // load. A non-zero result ends the run early, with the pictures loaded so far kept in the
        // list.
        if (PumpWindowMessages() != 0) break;
        const int handle = LoadGraphic(prefix + std::to_string(n) + suffix);
        if (handle == 0) break;
        list.push_back(handle);
        ++count;
    }
    return count;
}

// ---------------------------------------------------------------------------
// Silhouettes
// ---------------------------------------------------------------------------
namespace {

// Builds a one-colour copy of a picture: each pixel that would show is written in r, g, b at full
// opacity, so soft edges in the source become hard. Returns 0 when the picture cannot be read or
// the copy cannot be made.
int MakeSilhouette(const char* path, int r, int g, int b) {
    const int source = LoadPixelImage(path);
    int width = 0, height = 0;
    const uint8_t* rgba = GetPixelImageData(source, &width, &height);
    if (!rgba) return 0;
    const int target = CreatePixelImage(width, height);   // all transparent
    // Key and pixel go through the same packing, so a colour that differs from the key only in
    // bits the packing drops counts as the key as well.
    const uint16_t key = PackColor16(KEY_R, KEY_G, KEY_B);
    const uint8_t* p = rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, p += 4) {
            // Compared as the 16-bit screen packs colours; a pixel left clear by
            // the picture's own alpha stays clear too, or such a picture would
            // become a solid box.
            if (PackColor16(p[0], p[1], p[2]) != key && p[3] != 0) WritePixel(target, x, y, r, g, b, 255);
        }
    // The drawable image has to be made while the target still exists; after that neither pixel
    // image is needed, and both are released here because nothing else holds their handles.
    const int picture = CreateImageFromPixelImage(target);
    ReleasePixelImage(source);
    ReleasePixelImage(target);
    return picture > 0 ? picture : 0;
}

}  // namespace

int FieldView::MakeTintedSilhouette(const char* path) { return MakeSilhouette(path, 177, 183, 244); }
int FieldView::MakeWhiteSilhouette(const char* path) { return MakeSilhouette(path, 255, 255, 255); }
int FieldView::MakeBlackSilhouette(const char* path) { return MakeSilhouette(path, 0, 0, 0); }

// ---------------------------------------------------------------------------
// Enemy pictures
// ---------------------------------------------------------------------------
const char* const ENEMY_PICTURE_KEYS[ENEMY_PICTURE_KEY_COUNT] = {
    "kedama",       // 0
    "Pixi",         // 1
    "Wisp",         // 2
    "Onmyoudama",   // 3
    "kedamaKing",   // 4
    "Yamikedama",   // 5
    "Zirbo",        // 6
    "Kuromaku",     // 7
    "Bakegasa",     // 8
    "Book",         // 9
    "LorrimE",      // 10
    "BlackBox",     // 11
    "BigLorrimE",   // 12
    "Hulden",       // 13
    "Brisa",        // 14
    "Hotal",        // 15
    "Suzume",       // 16
    "Usagi",        // 17
    "Culla",        // 18
    "Hkedama",      // 19
    "HUsagi",       // 20
    "Wenna",        // 21
    "Yamikedama",   // 22
    "Spector",      // 23
    "DakkaE",       // 24
    "Tsuchigumo",   // 25
    "OnmyoudamaN",  // 26
    "Ichimokuren",  // 27
    "Olmo",         // 28
    "OlmoR",        // 29
    "OlmoG",        // 30
    "OlmoB",        // 31
    "OlmoM",        // 32
    "BOlmo",        // 33
    "Fribb",        // 34
    "Kosti",        // 35
    "Nebbin",       // 36
    "Nebbin",       // 37
    "Spector",      // 38
    "HPixi",        // 39
    "PFairy",       // 40
    "PFairyS",      // 41
    "PFairyK",      // 42
    "Haganedama",   // 43
    "Kama",         // 44
    "Harva",        // 45
    "Teala",        // 46
    "Lupine",       // 47
    "Quib",         // 48
    "ZFairy",       // 49
    "Gimgim",       // 50
    "Phantom",      // 51
    "OnmyoudamaH",  // 52
    "Kovri",        // 53
    "KorviH",       // 54
    "",             // 55
    "",             // 56
    "",             // 57
    "",             // 58
    "Koganedama",   // 59
    "GPixi",        // 60
    "Shadow",       // 61
    "OnmyoudamaL",  // 62
};

// Kinds outside the table and unused rows such as 55 both give an empty string, so a caller needs
// only one test to skip them.
const char* EnemyPictureKey(int kind) {
    return kind >= 0 && kind < ENEMY_PICTURE_KEY_COUNT ? ENEMY_PICTURE_KEYS[kind] : "";
}

// The row number is the world number, so rows without enemies must stay in place. A kind may stand
// only once in a row: LoadEnemyKind appends to its lists, and a second entry would double every
// animation. The reference points to static data and stays valid.
const std::vector<int>& EnemyKindsForWorld(int world) {
    static const std::vector<int> KINDS[] = {
        {0, 1, 2, 3, 4, 34, 35, 36, 37},                  // 0
        {0, 5, 23, 26, 27, 38, 39},                       // 1
        {0, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14},        // 2
        {0, 3, 8, 9, 16, 17, 18, 19, 21, 20},             // 3
        {0, 24, 26, 25, 27, 28, 29, 30, 31, 32, 33},      // 4
        {40, 41, 42, 43, 44, 45, 46, 47, 48},             // 5
        {49, 50, 51, 52, 59, 60, 61, 62},                 // 6
        {},                                               // 7
        {},                                               // 8
        {},                                               // 9
        {0, 1, 2, 3, 5, 6, 7, 8, 9, 16, 17, 18, 19, 20, 39, 26, 25, 27, 28, 29, 30, 31, 40, 41, 42, 43, 44, 49,
         50, 51, 52, 59, 60, 61, 62},                     // 10, the dungeon
    };
    static const std::vector<int> NONE;
    // The range test comes before the table is indexed; a world outside it gets the empty list and
    // so loads no enemies.
    return world >= WORLD_VILLAGE && world <= WORLD_DUNGEON ? KINDS[world] : NONE;
}

namespace {

// The frames appended to a kind's moving list so that its animation swings
// back (kinds 28 to 33 are built from their key below).
struct ExtraFrames {
    int kind;
    std::vector<const char*> files;
};

// File names are given in full because they are loaded as written, without the kind's key. A
// repeated name holds that picture longer: kind 17 ends on Usagi3, Usagi2, Usagi1, Usagi1, so a
// loop back to the first frame rests on Usagi1 for three entries. A kind without a row simply gets
// nothing added.
const ExtraFrames ENEMY_EXTRA_FRAMES[] = {
    {8, {"Bakegasa3.png", "Bakegasa2.png"}},
    {9, {"Book5.png", "Book4.png", "Book3.png", "Book2.png"}},
    {10, {"LorrimE3.png", "LorrimE2.png"}},
    {12, {"BigLorrimE3.png", "BigLorrimE2.png"}},
    {13, {"Hulden3.png", "Hulden2.png"}},
    {14, {"Brisa3.png", "Brisa2.png"}},
    {15, {"Hotal3.png", "Hotal2.png"}},
    {17, {"Usagi3.png", "Usagi2.png", "Usagi1.png", "Usagi1.png"}},
    {18, {"Culla3.png", "Culla2.png", "Culla1.png", "Culla1.png"}},
    {20, {"HUsagi3.png", "HUsagi2.png", "HUsagi1.png", "HUsagi1.png"}},
    {21, {"Wenna3.png", "Wenna2.png"}},
    {24, {"DakkaE4.png", "DakkaE4.png", "DakkaE4.png", "DakkaE3.png", "DakkaE2.png", "DakkaE1.png", "DakkaE1.png",
          "DakkaE1.png"}},
    {25, {"Tsuchigumo3.png", "Tsuchigumo2.png"}},
    {27, {"Ichimokuren2.png"}},
    {34, {"Fribb3.png", "Fribb2.png", "Fribb1.png", "Fribb1.png"}},
    {35, {"Kosti3.png", "Kosti2.png", "Kosti1.png", "Kosti1.png", "Kosti1.png", "Kosti1.png"}},
    {36, {"Nebbin2.png"}},
    {37, {"Nebbin2.png"}},
    {44, {"Kama3.png", "Kama2.png"}},
    {45, {"Harva2.png"}},
    {46, {"Teala4.png", "Teala3.png", "Teala2.png"}},
    {47, {"Lupine2.png"}},
    {49, {"ZFairy3.png", "ZFairy2.png"}},
    {50, {"Gimgim1.png", "Gimgim1.png", "Gimgim1.png"}},
};

// Must run after the numbered run, since it only adds to the end. For kinds 28 to 33 the names
// come from the key: kind 29, key OlmoR, gets OlmoR4, OlmoR3 and OlmoR2, which leads back to the
// first frame.
void AppendExtraFrames(FrameList& list, int kind, const std::string& key) {
    if (kind >= 28 && kind <= 33) {
        for (const char* n : {"4", "3", "2"}) AppendGraphic(list, key + n + ".png");
        return;
    }
    for (const ExtraFrames& extra : ENEMY_EXTRA_FRAMES)
        if (extra.kind == kind)
            for (const char* file : extra.files) AppendGraphic(list, file);
}

// Fills all lists of one enemy kind. It appends without clearing, so the caller must have emptied
// the lists first, as LoadGraphicsBank does. Kinds that share a key, such as 36 and 37, each load
// their own copies.
void LoadEnemyKind(FieldView& v, int kind) {
    const std::string key = EnemyPictureKey(kind);
    // The empty key already rules out negative kinds, because EnemyPictureKey gives them an empty
    // string. The second test keeps the kind inside the arrays indexed below.
    if (key.empty() || kind >= ENEMY_KIND_SLOTS) return;
    // The lists of all kinds lie in one flat array, ENEMY_LISTS_EACH in a row per kind; the
    // pointer goes to the first list of this kind and the ENEMY_FRAMES_ values count from there.
    FrameList* frames = &v.enemyFrames[kind * ENEMY_LISTS_EACH];
    FrameList* effects = &v.enemyEffectFrames[kind * ENEMY_LISTS_EACH];

    LoadNumberedRun(frames[ENEMY_FRAMES_MOVING], key, ".png");
    AppendExtraFrames(frames[ENEMY_FRAMES_MOVING], kind, key);
    // Appended even if the file is missing, so the damage list has an entry 0 for every loaded
    // kind.
    AppendGraphic(frames[ENEMY_FRAMES_DAMAGE], key + "-Damage.png");
    LoadNumberedRun(frames[ENEMY_FRAMES_BSHOT], key + "-BShot", ".png");
    const std::string damagePath = ".\\Graphic\\" + key + "-Damage.png";
    frames[ENEMY_FRAMES_WHITE].push_back(v.MakeWhiteSilhouette(damagePath.c_str()));
    frames[ENEMY_FRAMES_BLACK].push_back(v.MakeBlackSilhouette(damagePath.c_str()));

    LoadNumberedRun(effects[ENEMY_EFFECT_ATTACK], key + "-A", ".png");
    // These follow whatever the numbered run found, so their indexes depend on how many Hulden-A
    // files it loaded.
    if (kind == 13)
        for (const char* file : {"Hulden-A2.png", "Hulden-A5.png", "Hulden-A6.png"})
            AppendGraphic(effects[ENEMY_EFFECT_ATTACK], file);
    if (kind == 10) AppendGraphic(effects[ENEMY_EFFECT_ATTACK], "LorrimE-A2.png");
    // The same files as in the moving set's shot list, loaded a second time so that the two lists
    // share no handles.
    LoadNumberedRun(effects[ENEMY_EFFECT_BSHOT], key + "-BShot", ".png");
    LoadNumberedRun(effects[ENEMY_EFFECT_CSHOT], key + "-CShot", ".png");

    // Kinds 28 to 31 have different keys but share one pair of bullet pictures, giving them two
    // entries where the other kinds have one. Kinds 32 and 33 are outside this range and use their
    // own key.
    if (kind >= 28 && kind <= 31) {
        AppendGraphic(v.enemyBBullets[kind], "Olmo-BBullet.png");
        AppendGraphic(v.enemyBBullets[kind], "Olmo-BBullet2.png");
    } else {
        AppendGraphic(v.enemyBBullets[kind], key + "-BBullet.png");
    }
    AppendGraphic(v.enemyCBullets[kind], key + "-CBullet.png");
}

// ---------------------------------------------------------------------------
// The player's lists
// ---------------------------------------------------------------------------
void AppendVelka(FrameList& list, const std::string& name, int times = 1) {
    AppendGraphic(list, "Velka-" + name + ".png", times);
}

// Fills every player list with the plain, torchless set. The lists are cleared without releasing
// their handles, so the images must already have been released, as LoadGraphicsBank does first.
// Index positions matter throughout, because drawing picks pictures by list and entry.
void LoadPlayerLists(FieldView& v, int hammerLevel) {
    for (FrameList& list : v.playerFrames) list.clear();
    for (FrameList& list : v.playerPoses) list.clear();
    FrameList* f = v.playerFrames;
    // Repeated entries stand for time: 7 + 1 + 1 + 6 + 1 + 1 makes 17 entries, with long rests on
    // Default1 and Default4 and quick steps between. SetPlayerSpriteSet rebuilds the same sequence
    // when the torch goes out, so change both together.
    AppendVelka(f[PLAYER_FRAMES_STANDING], "Default1", 7);
    AppendVelka(f[PLAYER_FRAMES_STANDING], "Default2");
    AppendVelka(f[PLAYER_FRAMES_STANDING], "Default3");
    AppendVelka(f[PLAYER_FRAMES_STANDING], "Default4", 6);
    AppendVelka(f[PLAYER_FRAMES_STANDING], "Default3");
    AppendVelka(f[PLAYER_FRAMES_STANDING], "Default2");
    const char* damage = ".\\Graphic\\Velka-Damage.png";
    AppendVelka(f[PLAYER_FRAMES_DAMAGE], "Damage");
    // Entry 1 is the tinted copy of entry 0, so the order of these two lines fixes which index is
    // which.
    f[PLAYER_FRAMES_DAMAGE].push_back(v.MakeTintedSilhouette(damage));
    AppendVelka(f[PLAYER_FRAMES_JUMP], "Jump1");
    AppendVelka(f[PLAYER_FRAMES_JUMP], "Jump2");
    AppendVelka(f[PLAYER_FRAMES_GUARD], "Guard");
    AppendVelka(f[PLAYER_FRAMES_GRAZE], "Graze");
    f[PLAYER_FRAMES_WHITE].push_back(v.MakeWhiteSilhouette(damage));
    AppendGraphic(f[PLAYER_FRAMES_KANAME], "velka-kaname.png");
    AppendVelka(f[PLAYER_FRAMES_CARD], "Card");
    AppendVelka(f[PLAYER_FRAMES_PINCH], "Pinch1");
    f[PLAYER_FRAMES_BLACK].push_back(v.MakeBlackSilhouette(damage));
    AppendVelka(f[PLAYER_FRAMES_DOWN], "Down");

    FrameList* p = v.playerPoses;
    // The swing (list 0), the throw (list 12) and the thrown hammer.
    LoadHammerPictures(v, hammerLevel);
    for (const char* n : {"BShot-1", "BShot-2"}) AppendVelka(p[1], n);
    for (const char* n : {"Jump1", "Jump2", "BShot-1", "BShot-2"}) AppendVelka(p[2], n);
    for (const char* n : {"Dash1", "Dash2", "Dash3", "Dash2"}) AppendVelka(p[3], n);
    // Up to 5 and back to 2 makes 8 entries; the loop then returns to Walk1 without showing any
    // picture twice in a row.
    for (int n : {1, 2, 3, 4, 5, 4, 3, 2}) AppendVelka(p[4], "Walk" + std::to_string(n));
    for (const char* n : {"Hiken11", "Hiken12"}) AppendVelka(p[5], n);
    AppendVelka(p[6], "Hiken2", 2);
    AppendVelka(p[6], "Hiken3", 2);
    for (const char* n : {"Rusko1", "Totsu"}) AppendVelka(p[7], n);
    for (const char* n : {"Gogou1", "Gogou2"}) AppendVelka(p[8], n);
    AppendVelka(p[9], "Sekichu");
    AppendVelka(p[10], "Rusko2");
    for (int n = 0; n <= 3; ++n) AppendVelka(p[11], "Kien" + std::to_string(n));
    for (const char* n : {"J2A1", "J2A2", "J2A3"}) AppendVelka(p[13], n);
    AppendVelka(p[14], "Munen");
}

// ---------------------------------------------------------------------------
// Fonts
// ---------------------------------------------------------------------------
const char* const GOTHIC = "ＭＳ Ｐゴシック";
const char* const POP = "HGP創英角ﾎﾟｯﾌﾟ体";
const char* const HEAVY = "HGSｺﾞｼｯｸE";
const char* const ROUNDED = "HG丸ｺﾞｼｯｸM-PRO";

struct FontRow {
    // A function that returns a reference, because a pointer to member cannot name a single array
    // element such as hudFonts[3]. The lambdas below capture nothing, which is what lets them
    // convert to this pointer.
    int& (*field)(FieldView&);
    const char* face;
    int size, thickness, type;
};

// In the order the fonts are made.
const FontRow BANK_FONTS[] = {
    {[](FieldView& v) -> int& { return v.listFont; }, GOTHIC, 20, 2, 2},
    {[](FieldView& v) -> int& { return v.bannerFont; }, POP, 20, 2, 2},
    {[](FieldView& v) -> int& { return v.numberFont; }, POP, 32, 3, 2},
    {[](FieldView& v) -> int& { return v.talkFont; }, POP, 20, 2, 2},
    {[](FieldView& v) -> int& { return v.hudFonts[3]; }, POP, 18, 2, 2},
    {[](FieldView& v) -> int& { return v.bigTextFont; }, POP, 40, 4, 2},
    {[](FieldView& v) -> int& { return v.commandFont; }, HEAVY, 20, 2, 3},
    {[](FieldView& v) -> int& { return v.meterFont; }, POP, 14, 2, 3},
    {[](FieldView& v) -> int& { return v.promptFont; }, POP, 24, 2, 2},
    {[](FieldView& v) -> int& { return v.counterFont; }, POP, 32, 3, 3},
    {[](FieldView& v) -> int& { return v.hudFonts[0]; }, POP, 28, 3, 3},
    {[](FieldView& v) -> int& { return v.hudFonts[1]; }, POP, 14, 2, 3},
    {[](FieldView& v) -> int& { return v.hudFonts[2]; }, GOTHIC, 16, 2, 2},
    {[](FieldView& v) -> int& { return v.menuFonts[0]; }, GOTHIC, 20, 2, 3},
    {[](FieldView& v) -> int& { return v.menuFonts[1]; }, POP, 20, 2, 3},
    {[](FieldView& v) -> int& { return v.resultFonts[0]; }, POP, 44, 8, 3},
    {[](FieldView& v) -> int& { return v.resultFonts[1]; }, ROUNDED, 32, 6, 3},
    {[](FieldView& v) -> int& { return v.firstStrikeFont; }, POP, 24, 6, 3},
    {[](FieldView& v) -> int& { return v.spellFont; }, HEAVY, 24, 5, 3},
};

// The fonts remade in the gothic, in the order they are remade: rows of
// BANK_FONTS, and the type each gets.
struct FallbackRow {
    // Counted from 0 in BANK_FONTS, so {14, 3} means menuFonts[1]. Inserting or moving a row there
    // shifts these numbers.
    int row;
    int type;
};
// Rows 0, 12 and 13 are left out, as they are made in the gothic from the start. Row 9,
// counterFont, is the only one whose type differs from its first making: 3 becomes 2.
const FallbackRow FONT_FALLBACK[] = {
    {3, 2},  {1, 2},  {2, 2},  {4, 2},  {5, 2},  {14, 3}, {15, 3}, {16, 3},
    {17, 3}, {18, 3}, {10, 3}, {11, 3}, {9, 2},  {8, 2},  {7, 3},  {6, 3},
};

}  // namespace

const char* const FONT_FALLBACK_SAMPLE = "・・・それでは、時間が迫ってきたのでこの辺で終了します";

// Windows may put another face in place of one that is not installed, and the handle does not show
// it, but the width of a known text can. A width exactly at the limit keeps the first fonts.
bool NeedsFontFallback(int sampleWidth) { return sampleWidth > FONT_FALLBACK_MAX_WIDTH; }

// Each field is simply overwritten, so the fonts of an earlier bank must have been released before
// this runs.
void FieldView::CreateBankFonts() {
    for (const FontRow& row : BANK_FONTS) row.field(*this) = CreateFontHandle(row.face, row.size, row.thickness, row.type);
}

void FieldView::RemakeFontsInGothic() {
    for (const FallbackRow& fallback : FONT_FALLBACK) {
        const FontRow& row = BANK_FONTS[fallback.row];
        // Only the size is carried over from the row; face, thickness and type are replaced.
        // Drawing code reads the same fields and needs no change.
        row.field(*this) = CreateFontHandle(GOTHIC, row.size, -1, fallback.type);
    }
}

// ---------------------------------------------------------------------------
// The bank
// ---------------------------------------------------------------------------
void FieldView::LoadGraphicsBank() {
    // Rebuilds the whole bank. From here on every image and font handle held anywhere is dead, so
    // each one must be loaded again or set to 0 below before anything draws. gWorld.world and
    // gPlayerState must already hold their new values, since they choose what is loaded.
    ReleaseAllImages();
    ReleaseAllFonts();
    // Set ahead of the loads, because the colour key takes effect as pictures are loaded.
    SetColorKey(KEY_R, KEY_G, KEY_B);
    // Pictures the bank does not load again were released with the rest.
    stagePicture = farBackground = foreground = waterLayer = 0;
    particlePicture = loadingPicture = 0;
    for (int& picture : interiorPictures) picture = 0;
    for (int& layer : battleBackgrounds) layer = 0;
    // These lists hold released handles, and emptying them keeps old characters and decor from
    // being drawn with numbers that may now belong to other pictures.
    npcFrames.clear();
    decor.clear();

    LoadPlayerLists(*this, gPlayerState.hammerLevel);

    playerVictoryFrames.clear();
    for (const char* n : {"Victory0", "Victory", "Victory2", "Victory"}) AppendVelka(playerVictoryFrames, n);
    LoadPartnerSprites();

    explosionFrames.clear();
    for (int n = 1; n <= 9; ++n) AppendGraphic(explosionFrames, "Bakuhatsu" + std::to_string(n) + ".png");

    // The lists of every kind are cleared, not just those of the new world; otherwise kinds met
    // only in the last world would keep dead handles.
    for (FrameList& list : enemyFrames) list.clear();
    for (FrameList& list : enemyEffectFrames) list.clear();
    for (FrameList& list : enemyBBullets) list.clear();
    for (FrameList& list : enemyCBullets) list.clear();
    for (int kind : EnemyKindsForWorld(gWorld.world)) LoadEnemyKind(*this, kind);

    exclaimMark = LoadGraphic("！.png");
    questionMark = LoadGraphic("？.png");
    transitionPicture = LoadGraphic("MOMO.bmp");
    numberBubble = LoadGraphic("MOMOD.bmp");
    getItemWindow = LoadGraphic("GetItemWindow.png");
    menuWindow = LoadGraphic("MenuWindow.png");
    checkMark = LoadGraphic("ObjectCheck.png");
    // Entry 0 has no picture, so a rating of 1 to 4 can index the stamps directly.
    ratingStamps[0] = 0;
    ratingStamps[1] = LoadGraphic("Nice.png");
    ratingStamps[2] = LoadGraphic("Good.png");
    ratingStamps[3] = LoadGraphic("Great.png");
    ratingStamps[4] = LoadGraphic("Zeppeki.png");
    for (int i = 0; i < SPIRIT_ICON_COUNT; ++i) spiritIcons[i] = LoadGraphic("RP" + std::to_string(i) + ".png");
    for (int i = 0; i < CARD_GAUGE_PICTURE_COUNT; ++i)
        cardGaugePictures[i] = LoadGraphic("CardGauge" + std::to_string(i) + ".png");
    coinPicture = LoadGraphic("PeachCoin.png");
    messageWindow = LoadGraphic("MessageWindow.png");
    alertWindow = LoadGraphic("AlartWindow.png");
    nextCursor = LoadGraphic("icon.bmp");
    screenCapture = CreateBlankImage(SCREEN_WIDTH, SCREEN_HEIGHT);
    // A failed creation is turned into 0 to match LoadGraphic, so one test for 0 serves for all
    // pictures.
    if (screenCapture < 0) screenCapture = 0;
    balloonPicture = LoadGraphic("Fukidashi.png");
    blindSpot = LoadGraphic("Blind.png");
    playerSilhouette = MakeWhiteSilhouette(".\\Graphic\\Velka-Default1.png");
    firePicture = LoadGraphic("Grenn-Fire.png");

    // Has to follow the zeroing at the top, which would wipe out any stage picture loaded before
    // it.
    LoadStageGraphics();

    // The bag lives outside the view and is not touched by the clearing above, so its icons have
    // to be set again after the release.
    for (ItemRecord& item : gPlayerState.bag) SetItemIcon(item);
    // Every card id the game indexes, 1 to 25, and the card back at 0.
    for (int id = 0; id < CARD_PICTURE_COUNT; ++id) cardPictures[id] = LoadGraphic("WS000" + std::to_string(id) + ".png");

    CreateBankFonts();
    // The sample is measured with talkFont, so the fonts must exist first. One too-wide result
    // remakes all the rows of FONT_FALLBACK, not talkFont alone.
    if (NeedsFontFallback(MeasureTextWithFont(FONT_FALLBACK_SAMPLE, talkFont))) RemakeFontsInGothic();

    // A hurt display still running when the bank is reloaded ends here instead of carrying on over
    // the new stage.
    hurtTimer = 0;
    hurtAmount = 0;
    ReleasePixelImage(gWorld.maskImage);
    // Zeroed straight after the release, so that the next reload does not release the same handle
    // twice.
    gWorld.maskImage = 0;
}

// ---------------------------------------------------------------------------
// The torch set
// ---------------------------------------------------------------------------
void SetPlayerSpriteSet(bool torch) {
    // Swaps the standing, walking and jumping lists between the torch set and the plain set, in
    // place; the player's other lists stay as they are. Dashing is stopped because the dash
    // pictures are not among those swapped.
    GameWorld& w = gWorld;
    FieldView& v = gView;
    w.dashing = 0;
    FrameList* lists[] = {&v.playerFrames[PLAYER_FRAMES_STANDING], &v.playerPoses[PLAYER_POSE_WALK],
                          &v.playerFrames[PLAYER_FRAMES_JUMP]};
    for (FrameList* list : lists) {
        // Unlike a bank reload, nothing has been released beforehand, so every entry is released
        // before the list forgets it. This works with repeated pictures because AppendGraphic gave
        // each entry its own handle.
        for (int handle : *list) ReleaseHandle(handle);
        list->clear();
    }
    FrameList& standing = *lists[0];
    FrameList& walking = *lists[1];
    FrameList& jumping = *lists[2];
    if (torch) {
        // The torch lists differ in length from the plain ones: standing has 1 entry instead of 17
        // and walking 9 instead of 8. A frame index therefore has to be worked out from the
        // current list's size, not from a fixed count.
        AppendVelka(standing, "Grenn3");
        for (int n : {1, 2, 3, 4, 5, 4, 3, 2, 1}) AppendVelka(walking, "Grenn" + std::to_string(n));
        // The same picture twice, so that jumping has entries 0 and 1 in both sets.
        AppendVelka(jumping, "Grenn1", 2);
    } else {
        // Must give the same entries in the same order as LoadPlayerLists, or the player would
        // move differently after carrying the torch than before.
        AppendVelka(standing, "Default1", 7);
        AppendVelka(standing, "Default2");
        AppendVelka(standing, "Default3");
        AppendVelka(standing, "Default4", 6);
        AppendVelka(standing, "Default3");
        AppendVelka(standing, "Default2");
        for (int n : {1, 2, 3, 4, 5, 4, 3, 2}) AppendVelka(walking, "Walk" + std::to_string(n));
        AppendVelka(jumping, "Jump1");
        AppendVelka(jumping, "Jump2");
    }
    // Set together with the pictures so that the two agree. LoadPlayerLists loads the plain set
    // whatever this flag says, so a lit torch needs its pictures put back after a bank reload.
    w.torchLit = torch ? 1 : 0;
}
