// The battle's drawing object, gBattleView: the pictures only battles use,
// loaded at every battle set-up and released at its end, the command names
// and the frame counter every battle animation counts with.  Pictures the
// field shares (player, partner and enemy frames, stamps, cards, fonts)
// belong to gView and are only read here.  The drawing operations are plain
// functions that draw with these pictures (battle_sprites.h, battle_hud.h,
// battle_pieces.h, command_menu.h).
#pragma once

#include <cstdint>

constexpr int COMMAND_NAME_COUNT = 28;   // the player's four, then four per partner
constexpr int COMMAND_ICON_ROWS = 8;     // the player, partners 0..5, the left-hand page
constexpr int COMMAND_ICON_ROW_PLAYER = 0;
constexpr int COMMAND_ICON_ROW_LEFT_HAND = 7;
constexpr int BOSS_IMAGE_COUNT = 9;
// Boss images 0..5 animate on enemies holding status 8; 6..8 on enemies
// holding status 18 and over the player holding STATUS_NO_GRAZE.
constexpr int BOSS_FIRE_RAT_FIRST = 0;
constexpr int BOSS_BARRIER_FIRST = 6;

// Command rows of the menu: A, B, C, D.
enum CommandRow : uint8_t { COMMAND_A = 0, COMMAND_B = 1, COMMAND_C = 2, COMMAND_D = 3 };

struct BattleView {
    // Fills the command names; every handle starts 0.
    BattleView();

    int shotPicture = 0;          // the player's B-shot bullet
    int smallShotPicture = 0;     // the player's C-shot bullet
    int laserPictures[2] = {};
    int keystonePicture = 0;
    int keyPicture = 0;
    int drillCommandPicture = 0;
    int pillarPicture = 0;        // the stone pillar of card 6
    int pillarSilhouette = 0;     // its white silhouette
    int defeatSmoke = 0;
    int noDamageStar = 0;
    int meterFrame = 0;           // the action-command meter's frame
    int yenPicture = 0;
    int crossPicture = 0;
    int liftPicture = 0;
    int leftIcon = 0;
    int swapIcon = 0;
    int rotateIcon = 0;
    int hitSparks[2] = {};        // growing, fading
    // UTF-8 constants, never freed.  The player's B reads "ジャンプ" while
    // PlayerState.jumpCommand is set (rewritten at every set-up).
    const char* commandNames[COMMAND_NAME_COUNT] = {};
    int menuWindow = 0;           // the action prompt's box
    int messageWindow = 0;        // the speech windows
    int infoWindow = 0;           // the enemy data window
    int battleWindow = 0;         // the item list window
    int commandIcons[COMMAND_ICON_ROWS][4] = {};
    int enemyTab = 0;
    int firePictures[5] = {};
    int bossImages[BOSS_IMAGE_COUNT] = {};   // filled by the boss set-ups
    int32_t frameCounter = 0;
    // The left-hand page: "マニュアル" stands for A only in the practice battle.
    const char* leftCommandNames[4] = {};
    int commandTabs[4] = {};

    // Loads every picture above but the boss images, and sets the two
    // variable command names.  Called by every battle set-up; each call is
    // paired with one FreeBattleGraphics.
    void LoadBattleGraphics();
    // Releases what LoadBattleGraphics loaded, boss images 0..5 and the
    // pictures of gFloatingEffects, which it empties.
    void FreeBattleGraphics();
    // One step of the frame counter, back to 0 past BATTLE_FRAME_COUNTER_WRAP;
    // each background operation calls it once before it draws.
    void AdvanceFrameCounter();
};

// The size of the first picture of the idle animation of the slot's kind;
// kind 33's width is halved (its picture is a strip of two).  A kind
// without pictures has a default size (and is logged once), so placement,
// targets and hit boxes go on.
void GetEnemyImageSize(int slot, int* width, int* height);
// The same for a kind, without the halving: the height the HUD and the
// cursors place by.
void GetEnemyKindPictureSize(int kind, int* width, int* height);
constexpr int ENEMY_DEFAULT_PICTURE_SIZE = 64;
