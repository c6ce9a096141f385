// A small game folder for the enemy readers and the battle set-up: an enemy
// list and party files written by the test, battle pictures of chosen
// sizes made in memory, and the battle globals started afresh.  Much
// faster than the generated game when a test needs no real pictures.
#pragma once

#include <map>
#include <string>

#include "harness/harness.h"

class EnemyDataFolder {
public:
    // A started headless game in a fresh folder named after `name`; the
    // world is stage 0-1, the player a blank record, no picture is loaded.
    explicit EnemyDataFolder(const std::string& name);
    ~EnemyDataFolder();
    bool Started() const { return game_.Started(); }

    // Data/EnemyList.txt: the ten column titles, then `rows` (UTF-8,
    // written as Shift-JIS) as they stand.
    void WriteEnemyList(const std::string& rows);
    // Seventy rows, kind k's "E<k> 1 10 1 0 0 0 0 0 0" unless `rows` holds
    // one for it (a line of ten tokens).
    void WriteFullEnemyList(const std::map<int, std::string>& rows = {});
    void WritePartyFile(int world, int area, const std::string& rows);
    // Kind `kind` gets one battle picture of `width` x `height`.
    void GivePicture(int kind, int width, int height);

    const std::string& Folder() const { return folder_; }

private:
    std::string folder_;
    HeadlessGame game_;
};
