#include "tools/assetgen/enemies.h"

#include "tools/assetgen/output.h"

#include <cstdio>

namespace {

// kind, key, name, w, h, frames, flies, level, hp, melee, bShot, bHits, cShot, cHits, defence,
// altitude, attack frames.  Stronger kinds belong to later worlds.
// A hit count is the number of bullets the kind's volley lets fly: a volley
// ends once that many have left the screen, so a count its bullet schedule
// never releases would hold the battle for good.  A schedule of a fixed step
// releases any count; a fixed list releases the first bullet, one per entry
// past the first bullets the set-up sends together, and no schedule at all
// only those.  Kind 27's C count is its beam's three stages.
const std::vector<EnemyKind> kKinds = {
    {0, "kedama", "ケダマ", 64, 64, 1, false, 1, 3, 1, 1, 1, 1, 3, 0, 0, 0},
    {1, "Pixi", "ピクシー", 64, 64, 1, true, 2, 4, 0, 1, 1, 0, 0, 0, 2, 0},
    {2, "Wisp", "ウィスプ", 64, 64, 1, true, 2, 3, 2, 0, 0, 0, 0, 0, 2, 2},
    {3, "Onmyoudama", "オンミョウダマ", 64, 64, 1, true, 3, 5, 0, 1, 3, 2, 2, 0, 1, 0},
    {4, "kedamaKing", "キングケダマ", 128, 112, 1, false, 5, 20, 3, 1, 3, 2, 3, 0, 0, 2},
    {5, "Yamikedama", "ヤミケダマ", 64, 64, 1, false, 4, 6, 2, 1, 2, 2, 2, 1, 0, 0},
    {6, "Zirbo", "ジルボ", 64, 64, 1, true, 5, 7, 0, 1, 3, 0, 0, 0, 1, 0},
    {7, "Kuromaku", "クロマク", 64, 64, 1, true, 5, 8, 0, 1, 4, 2, 3, 0, 2, 0},
    {8, "Bakegasa", "バケガサ", 64, 64, 3, false, 6, 8, 3, 0, 0, 0, 0, 0, 0, 2},
    {9, "Book", "マドウショ", 64, 64, 5, true, 6, 7, 1, 1, 3, 2, 2, 0, 1, 1},
    {10, "LorrimE", "ロリム", 64, 64, 3, true, 7, 3, 2, 1, 3, 0, 0, 0, 1, 3},
    {11, "BlackBox", "ブラックボックス", 96, 96, 1, false, 8, 110, 3, 2, 4, 0, 0, 0, 0, 0},
    {12, "BigLorrimE", "キョダイロリム", 96, 96, 3, false, 9, 8, 0, 2, 4, 0, 0, 2, 0, 0},
    {13, "Hulden", "フルデン", 96, 96, 3, false, 9, 14, 3, 2, 3, 0, 0, 0, 0, 6},
    {14, "Brisa", "ブリーサ", 96, 96, 3, false, 10, 16, 3, 1, 5, 3, 2, 0, 1, 2},
    {15, "Hotal", "ホタル", 64, 64, 3, true, 6, 6, 2, 1, 2, 0, 0, 0, 2, 0},
    {16, "Suzume", "スズメ", 64, 64, 1, true, 8, 8, 3, 0, 0, 0, 0, 0, 2, 1},
    {17, "Usagi", "ウサギ", 64, 64, 3, false, 9, 10, 3, 1, 3, 2, 3, 0, 0, 1},
    {18, "Culla", "クルラ", 64, 64, 3, false, 9, 12, 4, 0, 0, 0, 0, 0, 0, 1},
    {19, "Hkedama", "カタケダマ", 64, 64, 1, false, 10, 10, 4, 1, 1, 3, 4, 2, 0, 0},
    {20, "HUsagi", "ハネウサギ", 64, 64, 3, false, 10, 12, 4, 2, 3, 1.5, 8, 0, 0, 1},
    {21, "Wenna", "ウェンナ", 96, 96, 3, false, 12, 100, 2, 1, 4, 2, 1, 0, 1, 1},
    {22, "Yamikedama", "オオヤミケダマ", 64, 64, 1, false, 11, 14, 4, 2, 1, 3, 1, 2, 0, 0},
    {23, "Spector", "スペクター", 64, 64, 1, true, 7, 10, 3, 0, 0, 0, 0, 0, 1, 2},
    // Dakka's defence of 1 makes her battle last three turns or more: at
    // the road's point (story 17: hammer 2, B power 1.5, no card before the
    // gauge fills) the strongest turn against defence 0 is the hammer's
    // combo (4 + 6.75 + 2.5 = 13) with Omra's drill (10, or 13 at her first
    // rank), 26, and then the sword card (29) with the drill, 42: her 30 HP
    // in two.  Against defence 1 the card and the drill do nothing and the
    // combo is the hammer (2 x 2 - 1 = 3) and the B shot
    // (6 x (0.75 x 1.5 - 1) = 0.75): with Lorrim's blow (3 - 1 = 2) under 6
    // a turn, 12 in two.
    {24, "DakkaE", "ダッカ", 64, 64, 4, false, 13, 30, 4, 1, 1, 5, 1, 1, 0, 5},
    {25, "Tsuchigumo", "ツチグモ", 64, 64, 3, true, 12, 10, 3, 2, 2, 0, 0, 0, 2, 1},
    {26, "OnmyoudamaN", "ヤミオンミョウダマ", 64, 64, 1, true, 8, 9, 3, 2, 1, 2, 2, 0, 1, 1},
    {27, "Ichimokuren", "イチモクレン", 64, 64, 2, true, 9, 12, 3, 2, 1, 2, 3, 0, 2, 0},
    {28, "Olmo", "オルモ", 64, 64, 4, false, 13, 15, 3, 2, 1, 0, 0, 0, 0, 6},
    {29, "OlmoR", "アカオルモ", 64, 64, 4, false, 13, 10, 4, 2, 1, 3, 1, 0, 0, 6},
    {30, "OlmoG", "ミドリオルモ", 64, 64, 4, false, 13, 10, 3, 2, 1, 3, 1, 1, 0, 6},
    {31, "OlmoB", "アオオルモ", 64, 64, 4, false, 13, 10, 3, 3, 1, 4, 1, 0, 0, 6},
    {32, "OlmoM", "チビオルモ", 64, 64, 4, false, 12, 6, 3, 2, 1, 3, 1, 0, 0, 6},
    {33, "BOlmo", "オオオルモ", 192, 96, 4, false, 16, 210, 4, 3, 1, 4, 1, 0, 0, 3},
    {34, "Fribb", "フリッブ", 64, 84, 4, false, 10, 30, 4, 2, 2, 3, 1, 1, 0, 0},
    {35, "Kosti", "コスティ", 64, 96, 4, false, 14, 45, 5, 2, 3, 3, 1, 2, 0, 1},
    {36, "Nebbin", "ネビン", 64, 120, 3, false, 18, 60, 6, 2, 4, 3, 1, 2, 0, 1},
    {37, "Nebbin", "シンネビン", 64, 120, 3, false, 24, 90, 8, 3, 4, 3, 1, 3, 0, 1},
    // The second ambush's ghosts fall only on a turn that fells the last
    // two standing: a lone one always calls another.  At the road's point
    // (story 16, hammer 2, B power 1.5) a turn without a card is the
    // hammer's combo (4 + 6.75 + 2.5 = 13) on one ghost and the partner's
    // blow on the next, Omra's drill at her lowest rank the strongest (10):
    // so a ghost falls to either at 10 HP.
    {38, "Spector", "ダイスペクター", 64, 64, 1, true, 12, 10, 4, 2, 1, 3, 1, 0, 1, 2},
    {39, "HPixi", "ハイピクシー", 64, 64, 1, true, 10, 10, 3, 2, 3, 3, 1, 0, 1, 0},
    {40, "PFairy", "ハナヨウセイ", 64, 64, 1, true, 16, 10, 3, 2, 3, 3, 1, 0, 2, 2},
    {41, "PFairyS", "ツボミヨウセイ", 64, 64, 1, true, 16, 10, 3, 2, 4, 5, 1, 0, 2, 2},
    {42, "PFairyK", "ハガネヨウセイ", 64, 64, 1, true, 17, 10, 3, 3, 3, 4, 1, 1, 2, 2},
    {43, "Haganedama", "ハガネダマ", 64, 64, 1, false, 17, 12, 4, 3, 2, 4, 3, 2, 0, 0},
    {44, "Kama", "カマイタチ", 64, 64, 3, true, 18, 12, 4, 3, 1, 4, 1, 0, 1, 1},
    // Harva's 84 HP lets the sisters' harvest come whatever the party
    // deals: it is cast once a living sister is at half HP, so no turn may
    // take both from above half to nothing.  Teala's defence of 1 no longer
    // holds that alone: the armour break (card 12, sold from story 16)
    // takes it to 0 for three turns.  At the road's point (level 10-11,
    // hammer 2, B power 2) the strongest turn against defence 0 is the
    // sword card's 75 presses of 0.4 (29) plus Omra's drill (13 at her
    // first rank): 42, which takes Harva no lower than her half, 42.  She
    // passes through it at the end of some turn.
    {45, "Harva", "ハルヴァ", 96, 96, 2, false, 20, 84, 3, 3, 4, 8, 1, 0, 0, 2},
    // Teala's defence of 1 zeroes the sword card and the drill (each press
    // 0.4 - 1, the drill's first hit 1 - 1) until her armour is broken,
    // leaving the hammer (2 x 2 - 1 = 3), the B shot (6 x (0.75 x 2 - 1) =
    // 3) and a partner's blow (Dakka 4 - 1 = 3): 9 a turn.
    {46, "Teala", "テアラ", 96, 96, 4, false, 20, 40, 3, 3, 3, 3, 3, 1, 0, 2},
    // Lupine's 60 HP lasts three turns whatever the party deals.  A blow
    // on her calls a doll back, which stands in front of her from the
    // twelfth hit on: an attack aimed at her as it began strikes her to its
    // end, the next is aimed at the doll.  So one attack of many hits a
    // turn lands on her.  At the road's point (hammer 3, B power 2) that is
    // the hammer and its B shot (6 + 6 x 0.75 x 2 = 15) with Omra's drill
    // aimed before the doll is out (13 at her first rank): 28; or the sword
    // card's 75 presses of 0.4 (29), whose doll takes the partner's blow.
    // Two turns take at most 28 + 29 = 57.
    {47, "Lupine", "ルピネ", 96, 96, 2, false, 24, 60, 3, 2, 3, 2, 3, 0, 1, 1},
    {48, "Quib", "クイブ", 64, 64, 1, false, 18, 6, 3, 3, 1, 4, 1, 0, 0, 2},
    {49, "ZFairy", "ヨルヨウセイ", 64, 64, 3, true, 20, 14, 4, 3, 2, 4, 1, 1, 1, 2},
    {50, "Gimgim", "ギムギム", 64, 64, 1, false, 20, 14, 4, 3, 1, 4, 1, 1, 0, 2},
    {51, "Phantom", "ファントム", 64, 64, 1, true, 21, 14, 4, 3, 1, 4, 2, 0, 2, 2},
    {52, "OnmyoudamaH", "ホノオダマ", 64, 64, 1, true, 21, 14, 4, 3, 4, 4, 1, 1, 1, 1},
    {53, "Kovri", "コヴリ", 64, 64, 1, false, 22, 30, 7, 3, 1, 4, 1, 2, 0, 2},
    {54, "KorviH", "コルヴィ", 64, 64, 1, false, 22, 30, 7, 3, 1, 4, 1, 2, 0, 2},
    {55, nullptr, "ナゾノカゲ１", 64, 64, 1, false, 1, 5, 1, 0, 0, 0, 0, 0, 0, 0},
    {56, nullptr, "ナゾノカゲ２", 64, 64, 1, false, 1, 5, 1, 0, 0, 0, 0, 0, 0, 0},
    {57, nullptr, "ナゾノカゲ３", 64, 64, 1, false, 1, 5, 1, 0, 0, 0, 0, 0, 0, 0},
    {58, nullptr, "ナゾノカゲ４", 64, 64, 1, false, 1, 5, 1, 0, 0, 0, 0, 0, 0, 0},
    {59, "Koganedama", "コガネダマ", 64, 64, 1, false, 23, 26, 7, 3, 1, 0, 0, 5, 0, 0},
    {60, "GPixi", "ゴールドピクシー", 64, 64, 1, true, 23, 24, 6, 3, 3, 0, 0, 2, 1, 2},
    {61, "Shadow", "シャドウ", 64, 64, 1, true, 24, 26, 8, 4, 1, 0, 0, 2, 2, 2},
    {62, "OnmyoudamaL", "ヒカリダマ", 64, 64, 1, true, 24, 24, 6, 3, 5, 0, 0, 2, 1, 1},
    {63, nullptr, "カカシ", 64, 64, 1, false, 1, 10, 0, 0, 0, 0, 0, 0, 0, 0},
    {64, nullptr, "ミニケダマ", 64, 64, 1, false, 1, 2, 1, 0, 0, 0, 0, 0, 0, 0},
    {65, nullptr, "オオピクシー", 64, 64, 1, false, 6, 12, 2, 1, 1, 0, 0, 0, 1, 0},
    {66, nullptr, "ヨロイケダマ", 64, 64, 1, false, 8, 10, 3, 0, 0, 0, 0, 4, 0, 0},
    {67, nullptr, "ヨゾラダマ", 64, 64, 1, false, 10, 12, 3, 2, 1, 0, 0, 1, 2, 0},
    {68, nullptr, "マボロシ", 64, 64, 1, false, 12, 14, 4, 0, 0, 0, 0, 1, 1, 0},
    {69, nullptr, "ケダマモドキ", 64, 64, 1, false, 2, 4, 1, 0, 0, 0, 0, 0, 0, 0},
};

}  // namespace

const std::vector<EnemyKind>& EnemyKinds() { return kKinds; }

const EnemyKind& Enemy(int kind) { return kKinds.at(static_cast<size_t>(kind)); }

bool FieldShooter(int kind) {
    switch (kind) {
    case 1: case 3: case 6: case 7: case 9: case 17: case 20: case 25: case 26: case 27:
    case 39: case 40: case 41: case 42: case 49: case 52: case 60: case 62:
        return true;
    default:
        return false;
    }
}

// The harder list gives every kind half as much HP again and one more point
// to the blows it has; a kind without a melee (0, none) stays without one,
// since it has no scripts to strike with.
std::string EnemyListText(bool harder) {
    std::string text = ToSjisChecked("名前 レベル 最大HP 打撃 B弾威力 B弾数 C弾威力 C弾数 防御 高度\n");
    char line[128];
    for (const EnemyKind& k : kKinds) {
        int hp = harder ? k.hp + (k.hp + 1) / 2 : k.hp;
        int melee = harder && k.melee != 0 ? k.melee + 1 : k.melee;
        std::snprintf(line, sizeof line, " %d %d %d %.1f %d %.1f %d %d %d\n", k.level, hp, melee,
                      k.bShot, k.bHits, k.cShot, k.cHits, k.defence, k.altitude);
        text += ToSjisChecked(k.name) + line;
    }
    return text;
}
