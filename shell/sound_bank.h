// The music the field and the battle switch between and the effects every
// screen uses.
#pragma once

#include <string>

struct SoundBank {
    int areaMusic = 0;
    int battleMusic = 0;
    int shopMusic = 0;
    int houseMusic = 0;
    int victoryMusic = 0;
    int confirmSound = 0;
    int cancelSound = 0;
    int cursorSound = 0;
    int menuSound = 0;
    int refusalSound = 0;
    int jumpSound = 0;
    int hammerSound = 0;
    int noticeSound = 0;
    int oneShot = 0;
    int hitSound = 0;
    int drillSound = 0;
    int noDamageSound = 0;
    int niceSound = 0;
    int shotSound = 0;
    int slashSound = 0;
    int blockCrashSound = 0;
    int drillChargeSound = 0;
    int coinSound = 0;
    int shiftSound = 0;
    int bombSound = 0;
    int walkSound = 0;
    int liftSound = 0;
    int niceHitSound = 0;
    int dodgeSound = 0;
    int pushSound = 0;
    // Which file the victory music holds, so worlds that use the normal
    // piece can tell whether it must be restored.
    std::string victoryFile;
};

void LoadSoundBank();
void ApplyBgmVolume();
void ApplySeVolume();
// Plays an effect by file name through the one-shot slot: a new one cuts
// the previous one off.  Returns the handle.
int PlaySoundFile(const char* path);
// Plays a piece to its end at the music volume while the game waits (the
// window is kept alive, and a close ends the wait).  Returns the released handle.
int PlayJingleBlocking(const char* path);
void StopSoundFile();
// The area, battle and victory music of the current world and area.
void PlayAreaMusic();
// The footstep of the current ground.
void LoadWalkSound();

// The area music file for a stage, or nullptr for none (exposed for tests).
const char* AreaMusicFile(int world, int area, int storyProgress);
