// The doll chase: the forest's area past the black box, played as a field
// of its own.  Instead of the area's own enemies two big dark dolls hover
// at its far end while small ones keep flying in from the right.  The
// player walks, jumps, swings, strikes blocks (the save block among them),
// picks things up and throws the doll as in the field; every doll he or
// the thrown doll touches is a battle, and the big dolls' battle clears the
// chase.  It ends when the player nears either edge of the area, where the
// field's own exit takes over.
//
// Its own loop rather than RunFrameLoop: each pass is a field frame, whose
// control step reads the pad itself, and the chase ends in the middle of a
// frame (at an edge, after a lost battle) without presenting it.
#include "events/doll_chase.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "battle_actions/event_battles.h"
#include "events/scene_toolkit.h"
#include "events/story_events.h"
#include "events/story_progress.h"
#include "exploration/exploration.h"
#include "exploration/gimmick_frame.h"
#include "field/collision.h"
#include "field/field_battle.h"
#include "field/field_enemies.h"
#include "field/field_frame.h"
#include "field/field_scene.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/pickups.h"
#include "field/player_control.h"
#include "field/stage_exits.h"
#include "field/stage_objects.h"
#include "platform/platform.h"
#include "shell/file_select.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/save_file.h"
#include "shell/sound_bank.h"

namespace {

// The dolls.  The two big ones are always the first two field enemies.
constexpr int16_t BIG_DOLL_KIND = 12;
constexpr int16_t SMALL_DOLL_KIND = 10;
constexpr size_t BIG_DOLLS = 2;
constexpr double BIG_DOLL_X = 1800;
constexpr double BIG_DOLL_Y[BIG_DOLLS] = {200, 300};
constexpr double SMALL_DOLL_X = 1750;
constexpr double SMALL_DOLL_TOP = 100;
constexpr int SMALL_DOLL_SPREAD = 240;   // they come in at y 100 to 340
constexpr double SMALL_DOLL_SPEED = -6;
constexpr int SMALL_DOLL_EVERY = 40;     // frames
constexpr int FRAME_COUNTER_WRAP = 3000000;
// The dolls' pictures: four of the kind's moving list, 8 frames each; the
// big ones are drawn at half size in the picture a battle starts from.
constexpr int DOLL_PICTURE_FRAMES = 8;
constexpr int DOLL_PICTURES = 4;
constexpr double RUNNING_SCALE = 1.0;
constexpr double STILL_BIG_DOLL_SCALE = 0.5;

// How close counts as touching: beyond half the doll's picture, for the
// player and for the thrown doll.
constexpr int PLAYER_REACH_X = 15, PLAYER_REACH_Y = 35;
constexpr int THROWN_DOLL_REACH = 10;

// The player.
constexpr double MAX_FALL_SPEED = 20;
constexpr int LEFT_MARGIN = 16;
constexpr int VIEW_WALL = 14;   // the player stays this far inside the view
constexpr int HAMMER_SOUND_FRAME = 5;
constexpr int STATUS_BAR_HIDDEN = -80;

// The partner floats within this reach of the player while no ability runs.
constexpr double PARTNER_REACH_X = 80, PARTNER_REACH_Y = 40;

// The thrown doll.
constexpr uint8_t DOLL_THROWN = 1;
constexpr uint8_t DOLL_RETURNING = 2;
constexpr int DOLL_STRUCK_PICTURE = 4;
constexpr int8_t THROWN_DOLL_STRIKE = 2;   // the battles' and the transition's first-strike argument
constexpr int BURST_PICTURE = 8;           // the explosion's ninth picture
constexpr int BURST_OPACITY = 191;
constexpr int BURST_DROP = 4;

ChaseBattleStandIn gBattleStandIn;

struct Size {
    int w = 0, h = 0;
};

Size DollSize(const FieldEnemy& e) {
    Size s;
    GetImageSize(FieldEnemyPicture(e), &s.w, &s.h);
    return s;
}

bool Active(const FieldEnemy& e) { return e.state > 0; }

void PlaySound(int handle) { PlaySoundHandle(handle, PLAY_BACKGROUND, 1); }

// ---------------------------------------------------------------------------
// The dolls
// ---------------------------------------------------------------------------
FieldEnemy MakeDoll(int16_t kind, double x, double y, double speed) {
    FieldEnemy e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.vx = e.savedVx = speed;
    e.vy = 0;
    e.speed = 0;
    e.ignoresLedges = 1;
    e.state = 1;
    e.shotTimer = 0;
    e.facing = FACING_RIGHT;
    return e;
}

bool BigDollsWait() {
    const std::vector<FieldEnemy>& dolls = gWorld.fieldEnemies;
    return !dolls.empty() && Active(dolls.front());
}

void AddSmallDoll() {
    const double y = SMALL_DOLL_TOP + RandomUpTo(SMALL_DOLL_SPREAD);
    gWorld.fieldEnemies.push_back(MakeDoll(SMALL_DOLL_KIND, SMALL_DOLL_X, y, SMALL_DOLL_SPEED));
}

// Every doll flies on by its speed; one that has left the stage to the
// left is gone.
void MoveDolls() {
    std::vector<FieldEnemy>& dolls = gWorld.fieldEnemies;
    for (size_t i = 0; i < dolls.size();) {
        dolls[i].x += dolls[i].vx;
        if (dolls[i].x < 0) dolls.erase(dolls.begin() + static_cast<std::ptrdiff_t>(i));
        else ++i;
    }
}

// Every active doll at its picture of the moment, centred on its place;
// the big dolls at `bigScale`.
void DrawDolls(int frame, double bigScale) {
    const GameWorld& w = gWorld;
    static const FrameList NONE;
    for (size_t i = 0; i < w.fieldEnemies.size(); ++i) {
        const FieldEnemy& e = w.fieldEnemies[i];
        if (!Active(e)) continue;
        const bool known = e.kind >= 0 && e.kind < ENEMY_KIND_SLOTS;
        const FrameList& list = known ? gView.enemyFrames[e.kind * ENEMY_LISTS_EACH + ENEMY_FRAMES_MOVING] : NONE;
        const int picture = FramePicture(list, (frame / DOLL_PICTURE_FRAMES) % DOLL_PICTURES);
        const double scale = i < BIG_DOLLS ? bigScale : RUNNING_SCALE;
        DrawImageRotated(e.x - w.cameraX, e.y - w.cameraY, scale, 0.0, picture, 1, 0);
    }
}

// ---------------------------------------------------------------------------
// The battles
// ---------------------------------------------------------------------------
int FightBattle(ChaseBattle battle, int8_t firstStrike) {
    const auto strike = static_cast<uint8_t>(firstStrike);
    if (gBattleStandIn) return gBattleStandIn(battle, strike);
    return battle == ChaseBattle::BIG_DARK_DOLLS ? RunBigDarkDollsBattle(strike) : RunDarkDollsBattle(strike);
}

// The area music comes back from silence where it stopped.
void ResumeAreaMusic() {
    SetSoundVolume(0, gSoundBank.areaMusic);
    PlaySoundHandle(gSoundBank.areaMusic, PLAY_LOOP, 0);
    gWorld.musicFadeIn = 1;
}

// The battle with doll `index`, from the picture already drawn: the big
// dolls' party for either big doll, the dark dolls' for a small one.  The
// player comes back where he stood, in whole pixels, and the doll met is
// gone; beating the big dolls clears the chase and takes both.  False when
// the battle was lost: the game over has rebuilt the world.
bool FightDoll(size_t index, int8_t firstStrike) {
    GameWorld& w = gWorld;
    const bool big = index < BIG_DOLLS;
    const ChaseBattle battle = big ? ChaseBattle::BIG_DARK_DOLLS : ChaseBattle::DARK_DOLLS;
    if (!RunSceneBattle([&] { return FightBattle(battle, firstStrike); }, TransitionMusic::STANDARD,
                        KeptPlayer::WHOLE_PIXELS_ONLY, 0, firstStrike))
        return false;
    ResumeAreaMusic();
    if (big) {
        w.storyProgress = STORY_DOLL_CHASE_CLEARED;
        for (size_t i = 0; i < BIG_DOLLS && i < w.fieldEnemies.size(); ++i) w.fieldEnemies[i].state = 0;
    }
    if (index < w.fieldEnemies.size()) w.fieldEnemies[index].state = 0;
    return true;
}

// The picture the battle's transition starts from when the player walked
// into a doll.
void DrawTouchFrame(int frame) {
    DrawFieldScene({LAYER_BACKGROUND, LAYER_PARTNER, LAYER_PLAYER, LAYER_OWN, LAYER_STAGE_OBJECTS},
                   [frame] { DrawDolls(frame, STILL_BIG_DOLL_SCALE); });
}

// The same when the thrown doll struck doll `index`: the doll struck is
// marked, the thrown doll bursts on it.
void DrawStrikeFrame(size_t index, int frame) {
    GameWorld& w = gWorld;
    w.fieldEnemies[index].state = FIELD_ENEMY_STRUCK;
    DrawFieldScene({LAYER_BACKGROUND, LAYER_OWN, LAYER_PLAYER, LAYER_STAGE_OBJECTS},
                   [frame] { DrawDolls(frame, STILL_BIG_DOLL_SCALE); });
    PlaySound(gSoundBank.bombSound);
    PlaySound(gSoundBank.hitSound);
    gView.DrawPartnerPose(PARTNER_POSE_ABILITY, w.partnerFacing, DOLL_STRUCK_PICTURE);
    w.dustX = static_cast<int>(w.partnerX);
    w.dustY = static_cast<int>(w.partnerY);
    SetBlendMode(BLEND_ALPHA, BURST_OPACITY);
    DrawImageRotated(w.dustX - w.cameraX, w.dustY + BURST_DROP - w.cameraY, 1.0, 0.0,
                     FramePicture(gView.explosionFrames, BURST_PICTURE), 1, 0);
    SetBlendMode(BLEND_OPAQUE, 255);
}

// Walking into a doll while not blinking.  False when a battle was lost.
bool TouchDolls(int frame) {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    for (size_t i = 0; i < w.fieldEnemies.size(); ++i) {
        const FieldEnemy& e = w.fieldEnemies[i];
        if (!Active(e)) continue;
        const Size s = DollSize(e);
        if (std::fabs(p.x - e.x) >= s.w / 2 + PLAYER_REACH_X || std::fabs(p.y - e.y) >= s.h / 2 + PLAYER_REACH_Y ||
            w.invincibleTimer != 0)
            continue;
        DrawTouchFrame(frame);
        if (!FightDoll(i, 0)) return false;
        p.vx = 0;
        w.actionTimer = 0;
    }
    return true;
}

// ---------------------------------------------------------------------------
// The player and the partner
// ---------------------------------------------------------------------------
// The blocks the chase lets the player strike from below.
void StrikeFromBelow(size_t index) {
    const int object = static_cast<int>(index);
    switch (gWorld.stageObjects[index].type) {
        case OBJECT_EMPTY_BLOCK:
        case OBJECT_ITEM_BLOCK:
        case OBJECT_BADGE_BLOCK: HitItemBlock(object); break;
        case OBJECT_HEAL_BLOCK: UseHealBlock(object); break;
        case OBJECT_SAVE_BLOCK: UseSaveBlock(object); break;
        case OBJECT_SUPER_BLOCK: UseSuperBlock(object); break;
        default: return;
    }
    // The block's screen (the bump, the save prompt, the rank-up) has run.
    TakeInputAfterScreen();
}

void MovePlayer() {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    if (gView.hurtTimer > 0) p.vx = 0;
    p.vy += w.gravity;
    CapPlayerFall(MAX_FALL_SPEED);
    if (p.vx == 0) w.dashing = 0;
    const CollisionMode mode = p.paperMode ? COLLIDE_FLAT_PLAYER : COLLIDE_NORMAL;
    const int struck = gCollider.MoveActorWithCollision(
        p.x, p.y, p.vx, p.vy, -1, FirstPicture(gView.playerFrames[PLAYER_FRAMES_STANDING]), w.airborne, mode,
        HANDLE_PLAYER);
    if (struck <= 0 || struck == COLLIDE_HIT_WALL) return;
    const auto index = static_cast<size_t>(struck - 1);
    if (index < w.stageObjects.size()) StrikeFromBelow(index);
}

// While no ability runs the partner floats close to the player, bobbing.
void KeepPartnerClose() {
    GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    if (w.partnerAbilityState != 0) return;
    w.partnerX = std::clamp(w.partnerX, p.x - PARTNER_REACH_X, p.x + PARTNER_REACH_X);
    w.partnerY = std::clamp(w.partnerY, p.y - PARTNER_REACH_Y, p.y + PARTNER_REACH_Y);
    w.partnerVY += w.partnerBobSpeed;
    if (std::fabs(w.partnerVY) > 1) w.partnerBobSpeed = -w.partnerBobSpeed;
    w.partnerY += w.partnerVY;
}

bool AtAnEdge() {
    const double x = gPlayerState.x;
    return x <= EXIT_EDGE_REACH || x >= gWorld.stageWidth - EXIT_EDGE_REACH;
}

// The thrown doll in flight, drawn in the partner's place: a doll it
// reaches is a battle begun with its blow; a wall, a switch or the view's
// edge sends it back.  False when a battle was lost.
bool FlyThrownDoll(int frame) {
    GameWorld& w = gWorld;
    const int doll = FirstPicture(gView.partnerPoses[PARTNER_LORRIM * PARTNER_POSES_EACH + PARTNER_POSE_IDLE]);
    const int result = gCollider.MoveActorWithCollision(w.partnerX, w.partnerY, w.partnerVX, w.partnerVY, -1, doll,
                                                        w.partnerAirborne, COLLIDE_NORMAL, HANDLE_THROWN);
    w.partnerVY += 1;
    for (size_t i = 0; i < w.fieldEnemies.size(); ++i) {
        const FieldEnemy& e = w.fieldEnemies[i];
        if (!Active(e)) continue;
        const Size s = DollSize(e);
        if (std::fabs(e.x - w.partnerX) >= s.w / 2 + THROWN_DOLL_REACH ||
            std::fabs(e.y - w.partnerY) >= s.h / 2 + THROWN_DOLL_REACH || w.invincibleTimer != 0)
            continue;
        DrawStrikeFrame(i, frame);
        if (!FightDoll(i, THROWN_DOLL_STRIKE)) return false;
        w.partnerAbilityState = 0;
        w.dustFrame = 0;
        w.partnerVY = 0;
    }
    const bool outOfView = w.partnerY > w.cameraY + SCREEN_HEIGHT || w.partnerX < w.cameraX ||
                           w.partnerX > w.cameraX + SCREEN_WIDTH;
    // A switch stops the doll without moving it, as a wall does; the chase
    // presses none, so the doll comes back from it instead of hanging there.
    if (result != 0 || outOfView) {
        DollLands();
    } else {
        gView.DrawPartnerPose(PARTNER_POSE_ABILITY, w.partnerFacing, (w.dustFrame / 8) % 4);
        w.dustFrame += 1;
    }
    return true;
}

// Also moves the game on: the thrown doll flies (and may start a battle)
// or comes back.  False when a battle was lost.
bool DrawPartnerLayer(int frame) {
    const GameWorld& w = gWorld;
    const bool doll = gPlayerState.currentPartner == PARTNER_LORRIM;
    if (w.partnerAbilityState == 0)
        gView.DrawPartner(PARTNER_POSE_IDLE, w.facing, w.dashing, w.partnerAirborne, w.walkCounter, w.turnTimer);
    else if (w.partnerAbilityState == DOLL_THROWN && doll)
        return FlyThrownDoll(frame);
    else if (w.partnerAbilityState == DOLL_RETURNING && doll)
        StepReturningDoll(DollTurn::ALWAYS);
    return true;
}

// The player swinging, or as he stands (left out on blinking frames).
void DrawPlayerLayer() {
    const GameWorld& w = gWorld;
    if (w.actionTimer >= 1) gView.DrawPlayerPose(PLAYER_POSE_HAMMER, static_cast<int16_t>(w.actionTimer / 6), w.facing);
    else if (!PlayerBlinkedOut()) gView.DrawPlayer(w.facing, w.dashing, w.airborne, w.walkCounter, w.turnTimer);
    if (w.actionTimer == HAMMER_SOUND_FRAME) PlaySound(gSoundBank.hammerSound);
}

// ---------------------------------------------------------------------------
// The chase
// ---------------------------------------------------------------------------
struct Chase {
    int frame = 0;
    int statusBarOffset = STATUS_BAR_HIDDEN;
};

enum class ChaseGoes : uint8_t { ON, ENDS };

void SetUpChase() {
    GameWorld& w = gWorld;
    w.musicFadeIn = 0;
    w.dustFrame = 0;
    w.dashing = 0;
    w.walkCounter = 0;
    w.invincibleTimer = 0;
    w.falling = 0;
    w.airborne = 0;
    w.actionTimer = 0;
    w.facing = w.prevFacing = w.partnerFacing = FACING_RIGHT;
    w.turnTimer = 0;
    w.houseInterior = 0;
    w.partnerAbilityState = 0;
    w.hudShown = 0;
    w.playerMargin = LEFT_MARGIN;
    w.fieldEnemies.clear();
    for (double y : BIG_DOLL_Y) w.fieldEnemies.push_back(MakeDoll(BIG_DOLL_KIND, BIG_DOLL_X, y, 0));
    w.fieldEnemyCount = static_cast<uint8_t>(BIG_DOLLS);
}

// One frame of the chase, in the field frame's order where the two share
// steps; not presented.
ChaseGoes RunChaseFrame(Chase& chase) {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;

    ClearDrawTarget();
    FollowCamera();
    CatchFallOut();
    p.x = std::clamp(p.x, static_cast<double>(w.cameraX + VIEW_WALL),
                     static_cast<double>(w.cameraX + SCREEN_WIDTH - VIEW_WALL));
    w.prevFacing = w.facing;
    // The pause menu asked the field to leave (the return gate took the party away).
    if (UpdatePlayerControl() == 1) return ChaseGoes::ENDS;
    MovePlayer();

    chase.frame = (chase.frame + 1) % FRAME_COUNTER_WRAP;
    if (chase.frame % SMALL_DOLL_EVERY == 0 && BigDollsWait()) AddSmallDoll();
    MoveDolls();
    KeepPartnerClose();
    if (AtAnEdge()) return ChaseGoes::ENDS;
    if (p.hp < 1) {
        RunFieldGameOver();
        RunGameOver();
        return ChaseGoes::ENDS;
    }
    FadeMusicIn();
    if (!TouchDolls(chase.frame)) return ChaseGoes::ENDS;
    CheckItemPickups();
    UpdateObjectTimers();
    BreakBigBlock(0, w.blockFragmentsFlying, 0);
    KeepInsideLeftEdge();
    CountTimers();

    gView.DrawFieldBackground();
    SetTextureFilter(FILTER_BILINEAR);
    gView.DrawStageObjects();
    if (!DrawPartnerLayer(chase.frame)) return ChaseGoes::ENDS;
    DrawPlayerLayer();
    DrawDolls(chase.frame, RUNNING_SCALE);
    SetTextureFilter(FILTER_NEAREST);
    SlideStatusBar(chase.statusBarOffset);
    DrawFrameRate();
    return ChaseGoes::ON;
}

}  // namespace

void SetChaseBattleStandIn(ChaseBattleStandIn standIn) { gBattleStandIn = std::move(standIn); }

void RunScriptedFieldSequence() {
    SetUpChase();
    Chase chase;
    while (PumpWindowMessages() == 0) {
        if (RunChaseFrame(chase) == ChaseGoes::ENDS) return;
        FlipScreen();
    }
}
