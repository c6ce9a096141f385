// The enemy kinds as the generator knows them: picture key, frame count and
// size, whether the kind flies on the field, and the battle statistics that
// go into Data/EnemyList.txt.  Pictures, stage placement and the enemy list
// all read this one table, so they stay consistent.
#pragma once

#include <string>
#include <vector>

struct EnemyKind {
    int kind = 0;
    const char* key = nullptr;  // picture key; nullptr for kinds without pictures
    const char* name = "";      // UTF-8; at most 19 bytes in CP932
    int width = 64, height = 64;
    int frames = 1;             // K1..Kn
    bool flies = false;         // ignoresLedges in the field settings
    int level = 1, hp = 2, melee = 1;
    double bShot = 0;
    int bHits = 0;
    double cShot = 0;
    int cHits = 0;
    int defence = 0, altitude = 0;
    int attackFrames = 0;       // K-A1..n
};

inline constexpr int kEnemyKindCount = 70;

// Indexed by kind, 0..69.
const std::vector<EnemyKind>& EnemyKinds();
const EnemyKind& Enemy(int kind);
// Kinds that shoot or hop on the field (behaviour 1 or 2): their stopped
// state draws the B-shot frames, so those must exist.
bool FieldShooter(int kind);

// One row per enemy kind for Data/EnemyList.txt (and the harder variant).
std::string EnemyListText(bool harder);
