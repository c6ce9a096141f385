// What the save file's code reaches outside itself, as plain stand-ins:
// the game's global objects, records built without the master lists, no
// sound and no files.
#include <cstdio>
#include <string>

#include "field/game_world.h"
#include "field/master_lists.h"
#include "field/stage_data.h"
#include "menus/badges_and_deck.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

GameWorld gWorld;
uint8_t gKnownEnemyKinds[96];
PlayerState gPlayerState;
PartnerRecord gPartners[PARTNER_COUNT];
double gSkillCardValues[6];
SoundBank gSoundBank;
GameConfig gConfig;

void UpdateSkillCardValues() { gSkillCardValues[0] = 0.8 + 0.4 * gPlayerState.skillLevel; }

ItemRecord MakeItemRecord(int id) {
    ItemRecord record;
    record.id = id;
    return record;
}

BadgeRecord MakeBadgeRecord(int id) {
    BadgeRecord record;
    record.id = id;
    return record;
}

// A loaded game counts the BP its worn badges cost, as the badges tab does.
int BadgeBp(const BadgeRecord& badge) { return static_cast<int8_t>(badge.bp); }

std::string StageTablePath(int world, int area, const char* table) {
    char path[64];
    std::snprintf(path, sizeof path, ".\\Data\\Stage%d-%d%s.txt", world, area, table);
    return path;
}

FILE* OpenGameFile(const char*, const char*) { return nullptr; }
std::string ResolveGamePath(const char* path) { return path; }

void ApplyBgmVolume() {}
void ApplySeVolume() {}
int LoadSoundFile(const char*, int) { return 1; }
void StopSoundHandle(int) {}
void ReleaseHandle(int) {}
void SetSoundVolume(int, int) {}
