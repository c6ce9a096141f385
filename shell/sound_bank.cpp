/*
 * Keeps the sound handles of gSoundBank and decides which music and footstep belong to a stage.
 * LoadSoundBank fills the effects and the default battle and victory pieces; PlayAreaMusic then
 * swaps the stage-dependent ones by gWorld, starts the area piece and ends with LoadWalkSound.
 * Volumes come from gConfig and are set per handle. The one-shot and the footstep are not in the
 * kEffects table and get theirs where they are loaded.
 */
#include "shell/sound_bank.h"

#include "events/story_progress.h"
#include "field/game_world.h"
#include "field/places.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/globals.h"

namespace {

constexpr const char* BATTLE_MUSIC = ".\\BGM\\Battle.mp3";
constexpr const char* VICTORY_MUSIC = ".\\BGM\\Victory.mp3";
constexpr const char* OLD_BATTLE_MUSIC = ".\\BGM\\Battle-Old.mp3";
constexpr const char* OLD_VICTORY_MUSIC = ".\\BGM\\Victory-Old.mp3";
constexpr const char* SECOND_BATTLE_MUSIC = ".\\BGM\\Battle2.ogg";

// Ties a bank field to its file through a member pointer, so one table drives both LoadSoundBank
// and ApplySeVolume; an effect missing from it would be skipped by both.
struct EffectEntry {
    int SoundBank::*field;
    const char* file;
};

// The bank's effects, in loading order.
constexpr EffectEntry kEffects[] = {
    {&SoundBank::confirmSound, ".\\SE\\Select.wav"},
    {&SoundBank::cancelSound, ".\\SE\\Cancel.ogg"},
    {&SoundBank::cursorSound, ".\\SE\\MoveCursor.wav"},
    {&SoundBank::menuSound, ".\\SE\\Menu.wav"},
    {&SoundBank::refusalSound, ".\\SE\\Bubu.wav"},
    {&SoundBank::jumpSound, ".\\SE\\Jump.wav"},
    {&SoundBank::hammerSound, ".\\SE\\Hammer.wav"},
    {&SoundBank::noticeSound, ".\\SE\\Aware.wav"},
    {&SoundBank::hitSound, ".\\SE\\Hit.wav"},
    {&SoundBank::drillSound, ".\\SE\\Drill.wav"},
    {&SoundBank::noDamageSound, ".\\SE\\NoDamage.wav"},
    {&SoundBank::niceSound, ".\\SE\\Nice.wav"},
    {&SoundBank::shotSound, ".\\SE\\Shot.wav"},
    {&SoundBank::slashSound, ".\\SE\\Slash.wav"},
    {&SoundBank::blockCrashSound, ".\\SE\\BlockCrash.wav"},
    {&SoundBank::drillChargeSound, ".\\SE\\DrillCharge.wav"},
    {&SoundBank::coinSound, ".\\SE\\Coin.wav"},
    {&SoundBank::shiftSound, ".\\SE\\Ikou.wav"},
    {&SoundBank::bombSound, ".\\SE\\Bom.ogg"},
    {&SoundBank::liftSound, ".\\SE\\OnPeach.wav"},
    {&SoundBank::niceHitSound, ".\\SE\\NiceHit.wav"},
    {&SoundBank::dodgeSound, ".\\SE\\Zeppeki.wav"},
    {&SoundBank::pushSound, ".\\SE\\Zuruzuru.wav"},
};

// Releases the old sound before its number is overwritten and lost. A null file leaves the handle
// 0.
void Replace(int& handle, const char* file) {
    ReleaseHandle(handle);
    handle = file ? LoadSoundFile(file, 3) : 0;
}

// The zero matters: PlayAreaMusic and LoadWalkSound may load nothing afterwards, and the field
// would otherwise keep the number of a released sound.
void StopAndRelease(int& handle) {
    StopSoundHandle(handle);
    ReleaseHandle(handle);
    handle = 0;
}

void SetBattleMusic(const char* file) { Replace(gSoundBank.battleMusic, file); }

// Keeps victoryFile in step with the handle, as PlayAreaMusic compares it to decide on a reload.
// The file must not be null, because a std::string is assigned from it.
void SetVictoryMusic(const char* file) {
    Replace(gSoundBank.victoryMusic, file);
    gSoundBank.victoryFile = file;
}

}  // namespace

// Expects an empty bank, as handles are overwritten without a release. Messages are pumped before
// each music file so the window keeps responding between these loads.
void LoadSoundBank() {
    PumpWindowMessages();
    gSoundBank.battleMusic = LoadSoundFile(BATTLE_MUSIC, 3);
    PumpWindowMessages();
    gSoundBank.victoryMusic = LoadSoundFile(VICTORY_MUSIC, 3);
    gSoundBank.victoryFile = VICTORY_MUSIC;
    for (const EffectEntry& e : kEffects) gSoundBank.*e.field = LoadSoundFile(e.file, 3);
}

// The shop and house pieces are not covered; PlayAreaMusic sets their volume when it loads them.
void ApplyBgmVolume() {
    for (int h : {gSoundBank.areaMusic, gSoundBank.battleMusic, gSoundBank.victoryMusic})
        SetSoundVolume(gConfig.bgmVolume, h);
}

void ApplySeVolume() {
    for (const EffectEntry& e : kEffects) SetSoundVolume(gConfig.seVolume, gSoundBank.*e.field);
}

// Loads the file anew on each call. The returned handle lasts until the next PlaySoundFile or
// StopSoundFile releases it.
int PlaySoundFile(const char* path) {
    ReleaseHandle(gSoundBank.oneShot);
    gSoundBank.oneShot = LoadSoundFile(path, 3);
    SetSoundVolume(gConfig.seVolume, gSoundBank.oneShot);
    PlaySoundHandle(gSoundBank.oneShot, PLAY_BACKGROUND, 1);
    return gSoundBank.oneShot;
}

int PlayJingleBlocking(const char* path) {
    const int handle = LoadSoundFile(path, 3);
    SetSoundVolume(gConfig.bgmVolume, handle);
    PlaySoundHandle(handle, PLAY_BLOCKING, 1);  // keeps pumping; returns on close
    ReleaseHandle(handle);
    return handle;
}

void StopSoundFile() {
    ReleaseHandle(gSoundBank.oneShot);
    // Cleared so the next PlaySoundFile does not release the same number twice.
    gSoundBank.oneShot = 0;
}

// The comparisons differ at the boundary: forest and bamboo change piece in the named area itself
// (>=), the underground and unfinished worlds only past their entrance (>), so
// AREA_UNDERGROUND_ENTRANCE still gets Stage0.mp3. The story counter matters in the flower field
// alone.
const char* AreaMusicFile(int world, int area, int story) {
    switch (world) {
        case WORLD_VILLAGE:
            switch (area) {
                case 1: case 5: case AREA_KEDAMA_KING_ROAD: return ".\\BGM\\Stage0.mp3";
                case AREA_ROAD_CAVE: return ".\\BGM\\Cave.mp3";
                case AREA_VILLAGE_SQUARE: return ".\\BGM\\Town.mp3";
                case AREA_DOJO: return ".\\BGM\\Dojo.mp3";
                default: return nullptr;
            }
        case WORLD_UNDER_VILLAGE: return ".\\BGM\\Cave.mp3";
        case WORLD_FOREST: return area >= AREA_FOREST_INSIDE ? ".\\BGM\\Forest.mp3" : ".\\BGM\\Stage0.mp3";
        case WORLD_BAMBOO: return area >= AREA_MANSION_ENTRANCE ? ".\\BGM\\Hakusenkan.mp3" : ".\\BGM\\Chikurin.mp3";
        case WORLD_UNDERGROUND:
            return area > AREA_UNDERGROUND_ENTRANCE ? ".\\BGM\\stage3_titei2.mp3" : ".\\BGM\\Stage0.mp3";
        case WORLD_FLOWER_FIELD:
            return story >= STORY_VERSION_END ? ".\\BGM\\stage4_ato.mp3" : ".\\BGM\\stage4_mae.mp3";
        case WORLD_UNFINISHED: return area > AREA_UNFINISHED_ENTRANCE ? ".\\BGM\\Stage5.ogg" : ".\\BGM\\Stage0.mp3";
        default: return nullptr;  // the dungeon has no music
    }
}

void PlayAreaMusic() {
    SoundBank& bank = gSoundBank;
    StopAndRelease(bank.areaMusic);
    StopAndRelease(bank.shopMusic);
    StopAndRelease(bank.houseMusic);
    const int world = gWorld.world, area = gWorld.area;
    // With no file, areaMusic stays at the 0 left by StopAndRelease.
    if (const char* file = AreaMusicFile(world, area, gWorld.storyProgress)) bank.areaMusic = LoadSoundFile(file, 3);
    if (world == WORLD_VILLAGE) {
        if (area == AREA_VILLAGE_SQUARE) {
            // Loaded but not started here; outside the square both handles stay 0.
            bank.shopMusic = LoadSoundFile(".\\BGM\\Shop.mp3", 3);
            bank.houseMusic = LoadSoundFile(".\\BGM\\Drovo.mp3", 3);
            SetSoundVolume(gConfig.bgmVolume, bank.shopMusic);
            SetSoundVolume(gConfig.bgmVolume, bank.houseMusic);
        }
        SetBattleMusic(BATTLE_MUSIC);
        SetVictoryMusic(VICTORY_MUSIC);
    } else if (world == WORLD_UNDER_VILLAGE) {
        SetBattleMusic(OLD_BATTLE_MUSIC);
        SetVictoryMusic(OLD_VICTORY_MUSIC);
    } else if (world >= WORLD_FOREST && world <= WORLD_UNFINISHED) {
        // The range tests rely on the numeric order of the world constants. A world that matches
        // no branch keeps the battle and victory pieces already loaded.
        SetBattleMusic(world >= WORLD_FLOWER_FIELD ? SECOND_BATTLE_MUSIC : BATTLE_MUSIC);
        // The victory piece stays, unless it is still world 1's old one
        // (after a load or a game over that came from there).
        if (bank.victoryFile != VICTORY_MUSIC) SetVictoryMusic(VICTORY_MUSIC);
    }
    SetSoundVolume(gConfig.bgmVolume, bank.areaMusic);
    PlaySoundHandle(bank.areaMusic, PLAY_LOOP, 1);
    LoadWalkSound();
}

void LoadWalkSound() {
    StopAndRelease(gSoundBank.walkSound);
    const int world = gWorld.world, area = gWorld.area;
    const char* file = nullptr;
    switch (world) {
        case WORLD_VILLAGE:
            file = (area == AREA_ROAD_CAVE || area == AREA_VILLAGE_SQUARE) ? ".\\SE\\Walk_Stone.wav"
                                                                            : ".\\SE\\Walk_Ground.wav";
            break;
        case WORLD_UNDER_VILLAGE: file = ".\\SE\\Walk_Stone.wav"; break;
        case WORLD_FOREST: file = ".\\SE\\Walk_Ground.wav"; break;
        case WORLD_BAMBOO:
            file = area < AREA_MANSION_ENTRANCE ? ".\\SE\\Walk_Stone.wav" : ".\\SE\\Walk_Room.wav";
            break;
        default: break;
    }
    // A world without a case above leaves walkSound at 0.
    if (file) gSoundBank.walkSound = LoadSoundFile(file, 3);
    SetSoundVolume(gConfig.seVolume, gSoundBank.walkSound);
}
