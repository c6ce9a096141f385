/*
 * Builds a throwaway game folder and puts the battle globals into a known state around a headless
 * game. The constructor starts the game and then resets the world, the player and the battle; the
 * destructor clears what a test left in the shared globals. In between, the writers replace the
 * data files whole, and GivePicture fills the picture lists directly.
 */
#include "harness/enemy_data.h"

#include <filesystem>
#include <fstream>

#include "harness/battle_fixture.h"
#include "platform/sjis.h"
#include "shell/globals.h"

namespace {

void WriteFile(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Binary mode keeps the Shift-JIS bytes and the bare line feeds as given. An existing file is
    // replaced.
    std::ofstream(path, std::ios::binary) << content;
}

void ClearBattleLists() {
    for (FrameList& list : gView.enemyFrames) list.clear();
    for (FrameList& list : gView.partnerPoses) list.clear();
    gView.dungeonKinds.clear();
}

}  // namespace

EnemyDataFolder::EnemyDataFolder(const std::string& name)
    : folder_(HeadlessGame::TempFolder(name)), game_(folder_) {
    gWorld = GameWorld();
    gWorld.world = 0;
    gWorld.area = 1;
    gPlayerState = PlayerState();
    ClearBattleLists();
    ResetBattleState();
}

EnemyDataFolder::~EnemyDataFolder() {
    gBattleView.FreeBattleGraphics();
    ClearBattleLists();
    ResetBattleState();
    gWorld = GameWorld();
}

void EnemyDataFolder::WriteEnemyList(const std::string& rows) {
    WriteFile(folder_ + "/Data/EnemyList.txt",
              Utf8ToSjis("名前 レベル 最大HP 打撃 B弾威力 B弾数 C弾威力 C弾数 防御 高度\n" + rows));
}

void EnemyDataFolder::WriteFullEnemyList(const std::map<int, std::string>& rows) {
    std::string text;
    for (int kind = 0; kind < 70; ++kind) {
        const auto own = rows.find(kind);
        // A row from the caller gets its line feed below, so it must not bring one, or the kinds
        // after it would shift by a line.
        text += own != rows.end() ? own->second : "E" + std::to_string(kind) + " 1 10 1 0 0 0 0 0 0";
        text += "\n";
    }
    WriteEnemyList(text);
}

void EnemyDataFolder::WritePartyFile(int world, int area, const std::string& rows) {
    WriteFile(folder_ + "/Data/Stage" + std::to_string(world) + "-" + std::to_string(area) + "_EnemyParty.txt", rows);
}

void EnemyDataFolder::GivePicture(int kind, int width, int height) {
    // Each kind owns ENEMY_LISTS_EACH lists in a row, and only its moving list is set here.
    gView.enemyFrames[kind * ENEMY_LISTS_EACH + ENEMY_FRAMES_MOVING] = {FlatPicture(width, height, 0x808080)};
}
