// The game's one drawing object, gView: every picture handle, frame list
// and font the field and the battles draw with, the field's layer routines
// and the message windows.  LoadGraphicsBank releases everything the
// platform holds and loads the whole bank again for the current world,
// hammer level and partner, ending with the stage's own pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "field/field_constants.h"

// A frame list: picture handles in drawing order.  An empty list draws
// nothing, and so does a handle of 0.
using FrameList = std::vector<int>;

constexpr int PLAYER_FRAME_LISTS = 12;
constexpr int PLAYER_POSE_LISTS = 20;
constexpr int PARTNER_POSES_EACH = 10;
constexpr int PARTNER_ACTIONS_EACH = 5;
constexpr int ENEMY_KIND_SLOTS = 100;
constexpr int ENEMY_LISTS_EACH = 12;
// Card pictures by card id; slot 0 is the card back the battle sizes its
// card row from.
constexpr int CARD_PICTURE_COUNT = 26;
constexpr int RATING_STAMP_COUNT = 5;
constexpr int SPIRIT_ICON_COUNT = 5;
constexpr int CARD_GAUGE_PICTURE_COUNT = 4;

// Player frame lists (FieldView.playerFrames).
enum PlayerFrameList {
    PLAYER_FRAMES_STANDING = 0,
    PLAYER_FRAMES_DAMAGE = 1,
    // List 2 is not loaded by the bank.
    PLAYER_FRAMES_JUMP = 3,
    PLAYER_FRAMES_GUARD = 4,
    PLAYER_FRAMES_GRAZE = 5,
    PLAYER_FRAMES_WHITE = 6,
    PLAYER_FRAMES_KANAME = 7,
    PLAYER_FRAMES_CARD = 8,
    PLAYER_FRAMES_PINCH = 9,
    PLAYER_FRAMES_BLACK = 10,
    PLAYER_FRAMES_DOWN = 11,
};

// Player pose lists (FieldView.playerPoses).
enum PlayerPoseList {
    PLAYER_POSE_HAMMER = 0,
    PLAYER_POSE_BSHOT = 1,
    PLAYER_POSE_JUMP_SHOT = 2,
    PLAYER_POSE_DASH = 3,
    PLAYER_POSE_WALK = 4,
    PLAYER_POSE_HAMMER_THROW = 12,
    PLAYER_POSE_POUND = 13,
};

// Partner pose lists, index partner * PARTNER_POSES_EACH + pose.
enum PartnerPose {
    PARTNER_POSE_IDLE = 0,
    PARTNER_POSE_DAMAGE = 1,
    PARTNER_POSE_JUMP = 3,
    PARTNER_POSE_WALK = 4,
    PARTNER_POSE_SILHOUETTE = 6,
    PARTNER_POSE_ABILITY = 8,
};

// Enemy lists, index kind * ENEMY_LISTS_EACH + list.
enum EnemyFrameList {
    ENEMY_FRAMES_MOVING = 0,
    ENEMY_FRAMES_DAMAGE = 1,
    ENEMY_FRAMES_BSHOT = 2,
    ENEMY_FRAMES_WHITE = 6,
    ENEMY_FRAMES_BLACK = 10,
};
enum EnemyEffectList {
    ENEMY_EFFECT_ATTACK = 0,
    ENEMY_EFFECT_BSHOT = 1,
    ENEMY_EFFECT_CSHOT = 2,
};

// The battle background's layers (FieldView.battleBackgrounds).
enum BattleBackgroundLayer {
    BATTLE_BACKGROUND_BACK = 0,
    BATTLE_BACKGROUND_SKY = 1,
    BATTLE_BACKGROUND_CLOUD_1 = 2,
    BATTLE_BACKGROUND_CLOUD_2 = 3,
    BATTLE_BACKGROUND_LAYER_COUNT = 4,
};

// A rock or other picture drawn over the stage, without collision.
struct DecorItem {
    int x = 0, y = 0;   // the sprite's centre in stage pixels
    int picture = 0;
};

struct FieldView {
    int exclaimMark = 0, questionMark = 0;
    int getItemWindow = 0, menuWindow = 0, checkMark = 0, coinPicture = 0;
    int messageWindow = 0, alertWindow = 0;
    int bannerFont = 0;
    FrameList playerFrames[PLAYER_FRAME_LISTS];
    FrameList playerPoses[PLAYER_POSE_LISTS];
    FrameList partnerPoses[6 * PARTNER_POSES_EACH];
    FrameList partnerActionFrames[6 * PARTNER_ACTIONS_EACH];
    FrameList playerVictoryFrames;
    FrameList partnerVictoryFrames[6];
    FrameList enemyFrames[ENEMY_KIND_SLOTS * ENEMY_LISTS_EACH];
    FrameList enemyEffectFrames[ENEMY_KIND_SLOTS * ENEMY_LISTS_EACH];
    FrameList enemyBBullets[ENEMY_KIND_SLOTS];
    FrameList enemyCBullets[ENEMY_KIND_SLOTS];
    int stagePicture = 0, farBackground = 0, foreground = 0;
    int transitionPicture = 0;
    int numberBubble = 0;
    int16_t hurtTimer = 0;
    uint8_t hurtAmount = 0;
    int screenCapture = 0;
    int nextCursor = 0;
    int interiorPictures[3] = {};
    std::vector<FrameList> npcFrames;
    int balloonPicture = 0;
    FrameList explosionFrames;
    int particlePicture = 0;
    int cardPictures[CARD_PICTURE_COUNT] = {};
    int cardGaugePictures[CARD_GAUGE_PICTURE_COUNT] = {};
    int spiritIcons[SPIRIT_ICON_COUNT] = {};
    int blindSpot = 0;
    int playerSilhouette = 0;
    int hammerPicture = 0;
    int firePicture = 0;
    int loadingPicture = 0;
    int waterLayer = 0;
    std::vector<int> dungeonKinds;
    int ratingStamps[RATING_STAMP_COUNT] = {};   // 1..4 used
    int battleBackgrounds[BATTLE_BACKGROUND_LAYER_COUNT] = {};
    // Fonts.
    int listFont = 0;
    int numberFont = 0;
    int talkFont = 0;
    int hudFonts[4] = {};
    int bigTextFont = 0;
    int commandFont = 0;
    int meterFont = 0;
    int promptFont = 0;
    int counterFont = 0;
    int menuFonts[2] = {};
    int resultFonts[2] = {};
    int firstStrikeFont = 0;
    int spellFont = 0;
    std::vector<DecorItem> decor;

    // The layer routines' own animation clocks, one per routine, and the
    // two text windows' reveal counters in bytes of Shift-JIS text.  They
    // live for the whole program; a bank load leaves them as they are.
    int backgroundClock = 0;
    int playerIdleClock = 0;
    int partnerClock = 0;
    int npcClock = 0;
    int enemyClock = 0;
    double noticeReveal = 0;
    double bubbleReveal = 0;

    // The whole bank for the current world, hammer level and partner,
    // then the stage (LoadStageGraphics).
    void LoadGraphicsBank();
    // The stage's pictures, collision grid, decor, backgrounds and
    // villager frames (see field/stage_graphics.h).  A missing stage
    // picture or mask ends the program with a message naming the file.
    void LoadStageGraphics();
    // The partners' lists: the current partner's pictures and every
    // partner's standing picture at the end of its idle list.
    void LoadPartnerSprites();
    // The current partner's victory pose at the partner's place, picture by
    // `frame` as each partner counts it; mirrored when `mirror` is 1.
    void DrawPartnerVictoryPose(int frame, uint8_t mirror);
    // The party's portraits and names with the cursor on `highlighted`
    // (the change menu's list), and the same with each partner's rank (the
    // super block's list).
    void DrawPartnerNameList(int highlighted);
    void DrawPartnerRankList(int highlighted);
    // Fills dungeonKinds with the dungeon's enemy kinds.
    void BuildDungeonEnemyTable();
    // The bank's 19 fonts, in their table order.
    void CreateBankFonts();
    // The font fallback: the 16 pop-style and heavy-gothic fonts made again
    // in the gothic face at their sizes (the replaced handles stay until
    // the next bank load).
    void RemakeFontsInGothic();

    // Field layers, one call each per drawn frame.  Their animation clocks
    // advance with every call.
    void DrawFieldBackground();
    // Also sets a timer switch whose time is up back to idle.
    void DrawStageObjects();
    void DrawDoorsAndPipes(uint8_t interior);
    void DrawNpcs();
    void DrawPartner(uint8_t pose, Facing facing, uint8_t dashing, uint8_t airborne, int walkCounter,
                     int16_t turnTimer);
    void DrawPartnerPose(uint8_t pose, Facing facing, int frame);
    // Also counts the damage bubble's timer (hurtTimer) on.
    void DrawPlayer(Facing facing, uint8_t dashing, uint8_t airborne, int walkCounter,
                    int16_t turnTimer);
    void DrawPlayerPose(int pose, int16_t frame, Facing facing);
    // Also counts each turning enemy's turn timer on.
    void DrawFieldEnemies();
    void DrawEffectParticles(uint8_t index, uint8_t active);
    void DrawCheckMark(int objectIndex);
    void DrawPartnerScaled(double scale);
    void DrawObjectSquashed(int steps, int objectIndex);
    void DrawPlayerSpin(double radius, double angle);
    void DrawPlayerFlip(double radius, double angle);
    void DrawWaterLayer();
    void DrawDarkness();
    void DrawVillageForeground();
    void DrawStageForeground();

    // Message windows and screen pieces.
    void DrawMessageBox(const std::string& line1, const std::string& line2, const std::string& line3,
                        uint8_t restart, uint8_t bigText);
    void DrawSpeechBubble(const std::string& line1, const std::string& line2,
                          const std::string& line3, uint8_t restart, int tailX, int tailY,
                          uint8_t bigText);
    void DrawBottomTextBox(const std::string& line1, const std::string& line2);
    void DrawFieldStatusBar(int offsetY);
    void DrawSparkles(uint8_t shown);
    void ShowLoadingScreen();
    void PlayBattleStartTransition(int8_t firstStrike, uint8_t startMusic);

    // New pictures the size of the picture file, every pixel that is not
    // the colour key (compared as the 16-bit screen would) painted in one
    // colour and opaque, the rest transparent.  0 when the file is missing.
    int MakeTintedSilhouette(const char* path);
    int MakeWhiteSilhouette(const char* path);
    int MakeBlackSilhouette(const char* path);
};

// Loads ".\Graphic\<fileName>" with the current colour key; 0 when the
// file is missing or bad (which draws nothing).
int LoadGraphic(const std::string& fileName);
// Appends LoadGraphic(fileName) to `list` `times` times (one handle each).
void AppendGraphic(FrameList& list, const std::string& fileName, int times = 1);

// Safe reads of a frame list: 0 (nothing to draw) for an index outside the
// list, so an empty list draws nothing where a picture is taken by index,
// first picture or counter modulo the length.
inline int FramePicture(const FrameList& list, long index) {
    return index >= 0 && index < static_cast<long>(list.size()) ? list[static_cast<size_t>(index)] : 0;
}
inline int FirstPicture(const FrameList& list) { return list.empty() ? 0 : list.front(); }
inline int CyclePicture(const FrameList& list, long counter) {
    if (list.empty()) return 0;
    const long n = static_cast<long>(list.size());
    return list[static_cast<size_t>(((counter % n) + n) % n)];
}

// The camera step: keeps the player at the middle of the view, then
// clamps the view to the stage.
void FollowCamera();

// Swaps the player's standing, walking and jumping lists between the
// normal set and the torch-carrying set; sets GameWorld.torchLit.
void SetPlayerSpriteSet(bool torch);

// The picture key of each enemy kind ("" for a kind without pictures).
constexpr int ENEMY_PICTURE_KEY_COUNT = 63;
extern const char* const ENEMY_PICTURE_KEYS[ENEMY_PICTURE_KEY_COUNT];
// "" for a kind outside the table.
const char* EnemyPictureKey(int kind);

// The enemy kinds whose pictures the bank loads in a world.
const std::vector<int>& EnemyKindsForWorld(int world);

// Loads ".\Graphic\<prefix>1<suffix>", 2, 3, ... into `list` until a file
// is missing (or the window closes); returns how many were appended.
int LoadNumberedRun(FrameList& list, const std::string& prefix, const std::string& suffix);

// The line whose width in the talk font decides the font fallback.
extern const char* const FONT_FALLBACK_SAMPLE;
constexpr int FONT_FALLBACK_MAX_WIDTH = 500;
// True when the sample line, measured in the talk font, is too wide for
// the text windows, so the bank remakes its pop-style fonts in the gothic.
bool NeedsFontFallback(int sampleWidth);
