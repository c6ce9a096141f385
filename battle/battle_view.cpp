#include "battle/battle_view.h"

#include <cstdio>
#include <string>

#include "battle/battle_sprites.h"
#include "battle/battle_pieces.h"
#include "field/field_view.h"
#include "platform/platform.h"
#include "shell/globals.h"

namespace {

// The player's commands, then each partner's, in partner order.
constexpr const char* COMMAND_NAMES[COMMAND_NAME_COUNT] = {
    "ハンマー", "B射撃", "C射撃", "カード",
    "ドリル", "生き字引", "ビリビリそで", "電光石火遊泳弾",
    "カミカゼ", "レーザー", "みがわり", "ロリムばくはつ劇場",
    "座薬爆弾", "F.U.R", "F.U.V", "千軍一騎の薬",
    "ぐれーキック", "不死のともしび", "ﾌｪﾆｯｸｽの羽", "漣嶺人形",
    "パンチ", "天人投げ", "はがねのコブシ", "一歩滅殺",
    "ひまわリフト", "しこみがさ", "ちょうはつ", "バスタースパーク",
};
constexpr const char* LEFT_COMMAND_NAMES[4] = {"アイテム", "なかまチェンジ", "ぼうぎょ", "にげる"};
constexpr const char* ITEM_COMMAND_NAME = "アイテム";
constexpr const char* JUMP_COMMAND_NAME = "ジャンプ";
constexpr const char* BSHOT_COMMAND_NAME = "B射撃";

// The command icons' file stems by icon row (the player's A depends on the
// hammer level).
constexpr const char* ICON_ROW_STEMS[COMMAND_ICON_ROWS] = {"Velka", "Omra", "Quor", "Pilka",
                                                          "Grenn", "Dakka", "Sorrel", "Common"};

int LoadBattleGraphic(const char* fileName) { return LoadGraphic(fileName); }

void Release(int& handle) {
    ReleaseHandle(handle);
    handle = 0;
}

}  // namespace

BattleView::BattleView() {
    for (int i = 0; i < COMMAND_NAME_COUNT; ++i) commandNames[i] = COMMAND_NAMES[i];
    for (int i = 0; i < 4; ++i) leftCommandNames[i] = LEFT_COMMAND_NAMES[i];
    frameCounter = 0;
}

void BattleView::LoadBattleGraphics() {
    // A practice battle left by closing the window never wrote its manual
    // entry back; every battle starts from the item command.
    leftCommandNames[COMMAND_A] = ITEM_COMMAND_NAME;
    commandNames[COMMAND_B] = gPlayerState.jumpCommand ? JUMP_COMMAND_NAME : BSHOT_COMMAND_NAME;

    SetColorKey(KEY_R, KEY_G, KEY_B);
    keystonePicture = LoadBattleGraphic("velka-kaname.bmp");
    shotPicture = LoadBattleGraphic("Shot01.png");
    smallShotPicture = LoadBattleGraphic("SShot.bmp");
    laserPictures[0] = LoadBattleGraphic("velka-laser.bmp");
    laserPictures[1] = LoadBattleGraphic("velka-laser2.bmp");
    defeatSmoke = LoadBattleGraphic("DeathSmoke.png");
    noDamageStar = LoadBattleGraphic("NoDamageStar.png");
    meterFrame = LoadBattleGraphic("PowerMater.png");
    keyPicture = LoadBattleGraphic("Key.png");
    drillCommandPicture = LoadBattleGraphic("DrillCommand.png");
    pillarPicture = LoadBattleGraphic("Sekichu.png");
    pillarSilhouette = MakeMaskImage(".\\Graphic\\Sekichu.png");
    leftIcon = LoadBattleGraphic("Left.png");
    swapIcon = LoadBattleGraphic("Replace.png");
    rotateIcon = LoadBattleGraphic("CardRotate.png");
    yenPicture = LoadBattleGraphic("Yen.png");
    crossPicture = LoadBattleGraphic("Batsu.png");
    liftPicture = LoadBattleGraphic("HimawaLift.png");
    for (int i = 0; i < 5; ++i) {
        const std::string name = "Effect-Fire" + std::to_string(i + 1) + ".png";
        firePictures[i] = LoadBattleGraphic(name.c_str());
    }
    hitSparks[0] = LoadBattleGraphic("Effect-BS.png");
    hitSparks[1] = LoadBattleGraphic("Effect-BS2.png");
    for (int i = 0; i < 4; ++i) {
        const std::string name = "CommandTab" + std::to_string(i + 1) + ".png";
        commandTabs[i] = LoadBattleGraphic(name.c_str());
    }

    const char* hammerIcon = gPlayerState.hammerLevel == 0   ? "VelkaCommandA.png"
                             : gPlayerState.hammerLevel == 1 ? "VelkaCommandAS.png"
                                                             : "VelkaCommandAU.png";
    for (int row = 0; row < COMMAND_ICON_ROWS; ++row)
        for (int k = 0; k < 4; ++k) {
            if (row == COMMAND_ICON_ROW_PLAYER && k == COMMAND_A) {
                commandIcons[row][k] = LoadBattleGraphic(hammerIcon);
                continue;
            }
            const std::string name = std::string(ICON_ROW_STEMS[row]) + "Command" + "ABCD"[k] + ".png";
            commandIcons[row][k] = LoadBattleGraphic(name.c_str());
        }

    SetColorKey(KEY_R, KEY_G, KEY_B);
    menuWindow = LoadBattleGraphic("MenuWindow.png");
    messageWindow = LoadBattleGraphic("MessageWindow.png");
    infoWindow = LoadBattleGraphic("MonoshiriWindow.png");
    enemyTab = LoadBattleGraphic("EnemyTab.png");
    battleWindow = LoadBattleGraphic("BattleWindow.png");
}

void BattleView::FreeBattleGraphics() {
    for (int* handle : {&keystonePicture, &shotPicture, &smallShotPicture, &laserPictures[0], &laserPictures[1],
                        &defeatSmoke, &noDamageStar, &meterFrame, &keyPicture, &drillCommandPicture,
                        &pillarPicture, &pillarSilhouette, &leftIcon, &swapIcon, &rotateIcon, &yenPicture,
                        &crossPicture, &liftPicture, &hitSparks[0], &hitSparks[1], &menuWindow,
                        &messageWindow, &infoWindow, &enemyTab, &battleWindow})
        Release(*handle);
    for (int& handle : firePictures) Release(handle);
    for (int& handle : commandTabs) Release(handle);
    for (auto& row : commandIcons)
        for (int& handle : row) Release(handle);
    // Only the six boss set-ups' pictures; 6..8 belong to the boss that
    // loaded them and are released with it.
    for (int i = BOSS_FIRE_RAT_FIRST; i < BOSS_BARRIER_FIRST; ++i) Release(bossImages[i]);
    // The pictures still floating over the battle (a boss's eyes that have
    // not fired) belong to their entries: they go with the battle, and the
    // list is emptied so that nothing draws or releases them again.
    for (FloatingEffect& effect : gFloatingEffects) Release(effect.picture);
    gFloatingEffects.clear();
}

void BattleView::AdvanceFrameCounter() {
    ++frameCounter;
    if (frameCounter > BATTLE_FRAME_COUNTER_WRAP) frameCounter = 0;
}

// ---------------------------------------------------------------------------
// Enemy pictures
// ---------------------------------------------------------------------------
namespace {

// Kinds and lists already reported as missing, so a missing picture is
// told once and not sixty times a second.
bool gMissingReported[ENEMY_KIND_SLOTS * ENEMY_LISTS_EACH * 2] = {};

const FrameList& CheckedList(const FrameList* lists, int kind, int list, bool effects) {
    static const FrameList none;
    if (kind < 0 || kind >= ENEMY_KIND_SLOTS || list < 0 || list >= ENEMY_LISTS_EACH) return none;
    const int index = kind * ENEMY_LISTS_EACH + list;
    const FrameList& found = lists[index];
    // Only the idle list is one every kind must have; the others are per kind.
    if (found.empty() && list == 0 && !effects && kind < ENEMY_KIND_COUNT) {
        bool& reported = gMissingReported[index * 2 + (effects ? 1 : 0)];
        if (!reported) {
            std::fprintf(stderr, "warning: enemy kind %d has no battle pictures; it is drawn as nothing\n", kind);
            reported = true;
        }
    }
    return found;
}

}  // namespace

const FrameList& EnemyFrames(int kind, int list) { return CheckedList(gView.enemyFrames, kind, list, false); }

const FrameList& EnemyEffectFrames(int kind, int list) {
    return CheckedList(gView.enemyEffectFrames, kind, list, true);
}

void GetEnemyKindPictureSize(int kind, int* width, int* height) {
    int w = ENEMY_DEFAULT_PICTURE_SIZE, h = ENEMY_DEFAULT_PICTURE_SIZE;
    const int picture = FirstPicture(EnemyFrames(kind, 0));
    if (picture != 0) {
        int pw = 0, ph = 0;
        if (GetImageSize(picture, &pw, &ph) == 0 && pw > 0 && ph > 0) {
            w = pw;
            h = ph;
        }
    }
    if (width) *width = w;
    if (height) *height = h;
}

void GetEnemyImageSize(int slot, int* width, int* height) {
    const int kind = slot >= 0 && slot < ENEMY_SLOT_COUNT ? gEnemies[slot].kind : -1;
    int w = 0, h = 0;
    GetEnemyKindPictureSize(kind, &w, &h);
    constexpr int STRIP_KIND = 33;   // a strip of two pictures side by side
    if (kind == STRIP_KIND) w /= 2;
    if (width) *width = w;
    if (height) *height = h;
}
