#include "field/field_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "exploration/exploration.h"
#include "field/collision.h"
#include "field/field_battle.h"
#include "field/field_constants.h"
#include "field/field_enemies.h"
#include "field/field_scene.h"
#include "field/field_seams.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/pickups.h"
#include "field/player_control.h"
#include "field/stage_exits.h"
#include "field/stage_objects.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/file_select.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/save_file.h"
#include "shell/sound_bank.h"

namespace {

constexpr double MAX_FALL_SPEED = 20;
constexpr int HOUSE_WALL_MARGIN = 14;
constexpr int BLINK_FRAMES = 180;
constexpr int HUD_HIDDEN = -80;
constexpr int HAMMER_REACH = 65;
constexpr int ACTION_MOMENT = 7;         // the swing sounds, the throw leaves the hand
constexpr int POUND_HOVER_FRAMES = 10;   // the pound hangs in the air, then drops
constexpr int POUND_QUAKE_FRAME = 12;
constexpr int POUND_END_FRAME = 30;
constexpr int THROW_SPEED = 20;
constexpr int TORCH_REACH = 35;
constexpr int WAVE_RINGS = 60;

constexpr int TRAVEL_EDGE = 20;          // the village square's right edge opens the travel menu

struct Size {
    int w = 0, h = 0;
};

Size PictureSize(int picture) {
    Size s;
    GetImageSize(picture, &s.w, &s.h);
    return s;
}

Size EnemySize(const FieldEnemy& e) { return PictureSize(FieldEnemyPicture(e)); }

bool FacingLeft() { return gWorld.facing == FACING_LEFT; }

// A lost battle has rebuilt the whole world (through the game-over
// screen): nothing a contact loop found before it is valid afterwards.
bool Lost(int result) { return result == BATTLE_LOST; }

void PlaySound(int handle) { PlaySoundHandle(handle, PLAY_BACKGROUND, 1); }

// ---------------------------------------------------------------------------
// Movement
// ---------------------------------------------------------------------------
void PlaceCamera() {
    const GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    if (w.houseInterior == 0) {
        FollowCamera();
        return;
    }
    // A room is one screen: the camera stays, the walls hold the player.
    p.x = std::clamp(p.x, static_cast<double>(w.cameraX + HOUSE_WALL_MARGIN),
                     static_cast<double>(w.cameraX + SCREEN_WIDTH - HOUSE_WALL_MARGIN));
}

// A step sounds where the walk cycle reaches it.  A counter that did not
// move this frame is a hero who did not walk: a screen opened while walking
// and the direction let go inside it (the release is never seen as one),
// the hurt bubble or a hammer swing.  Played again on every such frame, the
// step would sound as a loop while he stands.
void PlayFootsteps(int counterBefore) {
    const GameWorld& w = gWorld;
    if (w.walkCounter == counterBefore) return;
    if ((w.walkCounter / 2) % 8 == 1 && !w.airborne) PlaySound(gSoundBank.walkSound);
}

void ApplyPlayerGravity() {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    // The ground pound sets its own fall.
    if (p.fieldAction != ACTION_GROUND_POUND) p.vy += w.gravity;
    CapPlayerFall(MAX_FALL_SPEED);
}

void ApplyLooseGravity() {
    GameWorld& w = gWorld;
    for (LyingItem& item : w.lyingItems) item.vy = std::min(item.vy + w.gravity, MAX_FALL_SPEED);
    for (StageObject& o : w.stageObjects)
        if (o.type == OBJECT_PUSH_BLOCK) o.angularSpeed = std::min(o.angularSpeed + w.gravity, MAX_FALL_SPEED);
}

// A block the player's head struck from below.
void StrikeFromBelow(size_t index) {
    const int object = static_cast<int>(index);
    switch (gWorld.stageObjects[index].type) {
        case OBJECT_EMPTY_BLOCK:
        case OBJECT_ITEM_BLOCK:
        case OBJECT_BADGE_BLOCK:
        case OBJECT_HIDDEN_ITEM_BLOCK:
            HitItemBlock(object);
            break;
        case OBJECT_HEAL_BLOCK: UseHealBlock(object); break;
        case OBJECT_SAVE_BLOCK: UseSaveBlock(object); break;
        case OBJECT_SUPER_BLOCK: UseSuperBlock(object); break;
        case OBJECT_LEVER: PullLever(object); break;
        default: break;
    }
}

void MovePlayer() {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    const CollisionMode mode = p.paperMode ? COLLIDE_FLAT_PLAYER : COLLIDE_NORMAL;
    const int struck = gCollider.MoveActorWithCollision(
        p.x, p.y, p.vx, p.vy, -1, FirstPicture(gView.playerFrames[PLAYER_FRAMES_STANDING]), w.airborne, mode,
        HANDLE_PLAYER);
    if (struck <= 0 || struck == COLLIDE_HIT_WALL) return;
    const size_t index = static_cast<size_t>(struck) - 1;
    if (index < w.stageObjects.size()) StrikeFromBelow(index);
    // A block's screen (save, heal, rank-up) may have run.
    TakeInputAfterScreen();
}

void MoveFieldEnemies() {
    GameWorld& w = gWorld;
    for (size_t i = 0; i < ActiveFieldEnemyCount(); ++i) {
        FieldEnemy& e = w.fieldEnemies[i];
        // The enemies keep no ground flag: a hopper knows it stands by its speed.
        uint8_t airborne = 0;
        gCollider.MoveActorWithCollision(e.x, e.y, e.vx, e.vy, static_cast<int>(i), FieldEnemyPicture(e), airborne,
                                         COLLIDE_NORMAL, HANDLE_ENEMY);
    }
}

void MoveLyingItems() {
    for (LyingItem& item : gWorld.lyingItems) {
        if (item.kind >= LYING_PEACH_COIN) continue;   // peach coins float where they are
        uint8_t airborne = 0;
        gCollider.MoveActorWithCollision(item.x, item.y, item.vx, item.vy, 0, item.picture, airborne,
                                         COLLIDE_ITEM, HANDLE_ITEM);
    }
}

void MoveFallingBlocks() {
    GameWorld& w = gWorld;
    for (size_t i = 0; i < w.stageObjects.size(); ++i) {
        StageObject& o = w.stageObjects[i];
        if (o.type != OBJECT_PUSH_BLOCK) continue;
        uint8_t airborne = 0;
        gCollider.MoveActorWithCollision(o.x, o.y, o.radius, o.angularSpeed, static_cast<int>(i),
                                         FirstPicture(o.pictures), airborne, COLLIDE_FALLING_BLOCK, HANDLE_ITEM);
    }
}

void TakeExits() {
    const GameWorld& w = gWorld;
    if (w.IsAt(PLACE_VILLAGE_SQUARE) && gPlayerState.x > w.stageWidth - TRAVEL_EDGE)
        RunTravelMenu();
    else
        CheckStageExits();
}

// ---------------------------------------------------------------------------
// Contacts
// ---------------------------------------------------------------------------
bool HammerReachesEnemy(const FieldEnemy& e, Size s) {
    const PlayerState& p = gPlayerState;
    const bool ahead = FacingLeft() ? std::fabs(e.x + s.w / 2 - p.x) < HAMMER_REACH && e.x < p.x
                                    : std::fabs(e.x - s.w / 2 - p.x) < HAMMER_REACH && e.x > p.x;
    return ahead && std::fabs(e.y + s.h / 2 - p.y - 40) < 15;
}

bool HammerReachesSwitch(const StageObject& o) {
    const PlayerState& p = gPlayerState;
    const double a = o.halfWidth;
    const bool ahead = FacingLeft() ? std::fabs(o.x + a - p.x) < HAMMER_REACH && p.x > o.x
                                    : std::fabs(o.x - a - p.x) < HAMMER_REACH && p.x < o.x;
    return ahead && std::fabs(o.y + a - p.y - 40) < 15;
}

bool HammerBreaks(const StageObject& o) {
    const int level = gPlayerState.hammerLevel;
    return o.type == OBJECT_BIG_BLOCK || (o.type == OBJECT_SUPER_BIG_BLOCK && level > 0) ||
           (o.type == OBJECT_ULTRA_BIG_BLOCK && level == 2);
}

bool HammerReachesBlock(const StageObject& o) {
    const PlayerState& p = gPlayerState;
    const Size s = PictureSize(FirstPicture(o.pictures));
    const bool ahead = FacingLeft() ? std::fabs(o.x + s.w / 4 - p.x) < HAMMER_REACH && o.x < p.x
                                    : std::fabs(o.x - s.w / 4 - p.x) < HAMMER_REACH && o.x > p.x;
    return ahead && std::fabs(o.y - p.y) < s.h / 4;
}

void StrikeWithHammer() {
    GameWorld& w = gWorld;
    if (w.actionTimer <= 5 || gPlayerState.fieldAction != ACTION_HAMMER_SWING) return;
    for (size_t i = 0; i < ActiveFieldEnemyCount(); ++i) {
        const FieldEnemy& e = w.fieldEnemies[i];
        if (!HammerReachesEnemy(e, EnemySize(e)) || e.state != 1 || w.invincibleTimer != 0) continue;
        // After a lost battle the swing belongs to a world that is gone.
        if (Lost(StartFieldBattle(static_cast<int>(i), ENCOUNTER_HAMMER))) return;
    }
    for (size_t i = 0; i < w.stageObjects.size(); ++i) {
        const StageObject& o = w.stageObjects[i];
        if (o.type != OBJECT_PUSH_SWITCH && o.type != OBJECT_TIMER_SWITCH) continue;
        if (!HammerReachesSwitch(o)) continue;
        if (o.type == OBJECT_PUSH_SWITCH) PressPushSwitch(static_cast<int>(i));
        else StartTimerSwitch(static_cast<int>(i));
    }
    // A break takes the block out of the list, so the next object moves
    // into its place and is looked at without stepping on.
    for (size_t i = 0; i < w.stageObjects.size();) {
        const StageObject& o = w.stageObjects[i];
        if (!HammerBreaks(o) || !HammerReachesBlock(o)) {
            ++i;
            continue;
        }
        BreakBigBlock(static_cast<int>(i), 1, 1);
        w.blockFragmentsFlying = 1;
    }
}

bool PoundRuns() {
    return gPlayerState.fieldAction == ACTION_GROUND_POUND && gWorld.actionTimer > POUND_HOVER_FRAMES;
}

// Walking into an enemy, or landing a pound on it.
void TouchEnemies() {
    GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    for (size_t i = 0; i < ActiveFieldEnemyCount(); ++i) {
        const FieldEnemy& e = w.fieldEnemies[i];
        const Size s = EnemySize(e);
        const double dx = std::fabs(p.x - e.x), dy = std::fabs(p.y - e.y);
        EncounterType approach = ENCOUNTER_TOUCH;
        if (dx < s.w / 2 + 20 && dy < s.h / 2 + 47 && p.y < e.y && PoundRuns()) approach = ENCOUNTER_GROUND_POUND;
        else if (!(dx < s.w / 2 + 15 && dy < s.h / 2 + 35)) continue;   // out of reach
        if (e.state <= 0 || w.invincibleTimer != 0) continue;
        if (Lost(StartFieldBattle(static_cast<int>(i), approach))) return;
    }
}

void PoundBlocks() {
    GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    if (!PoundRuns()) return;
    for (size_t i = 0; i < w.stageObjects.size();) {  // a break shifts the next object into i
        const StageObject& o = w.stageObjects[i];
        const Size s = PictureSize(FirstPicture(o.pictures));
        if (o.type == OBJECT_POUND_BLOCK && std::fabs(o.x - p.x) < s.w / 4 + 20 &&
            std::fabs(o.y - p.y) < s.h / 4 + 50 && p.y < o.y) {
            BreakPoundBlock(static_cast<int>(i), 1, 1);
            w.blockFragmentsFlying = 1;
        } else {
            ++i;
        }
    }
}

void MoveDebris() {
    GameWorld& w = gWorld;
    BreakBigBlock(0, w.blockFragmentsFlying, 0);
    // One call per group; a call may drop a group that has fallen away.
    for (size_t g = 0; g < w.effects.size(); ++g) BreakPoundBlock(0, w.effects[g].active, 0);
}

void ShakeForPound() {
    GameWorld& w = gWorld;
    if (gPlayerState.fieldAction != ACTION_GROUND_POUND || w.airborne) return;
    w.cameraY += gPoundShake;
    gPoundShake = -gPoundShake;
}

// ---------------------------------------------------------------------------
// The partner's abilities, drawn in the partner's layer
// ---------------------------------------------------------------------------
// The doll hits whatever the thrown doll may hit.
void DollStrikes(size_t index) {
    GameWorld& w = gWorld;
    const int object = static_cast<int>(index);
    switch (w.stageObjects[index].type) {
        case OBJECT_PUSH_SWITCH: PressPushSwitch(object); break;
        case OBJECT_COLOR_SWITCH: ToggleColorSwitch(object); break;
        case OBJECT_TIMER_SWITCH: StartTimerSwitch(object); break;
        default:
            BreakBigBlock(object, 1, 1);
            w.blockFragmentsFlying = 1;
            break;
    }
}

// Partner 1's thrown doll in flight, drawn in the partner's layer: it also
// moves, starts battles with the enemies it hits and presses switches.
void FlyThrownDoll() {
    GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    const int doll = FirstPicture(gView.partnerPoses[PARTNER_LORRIM * PARTNER_POSES_EACH + PARTNER_POSE_IDLE]);
    const int result = gCollider.MoveActorWithCollision(w.partnerX, w.partnerY, w.partnerVX, w.partnerVY, -1, doll,
                                                        w.partnerAirborne, COLLIDE_NORMAL, HANDLE_THROWN);
    w.partnerVY += 1;
    for (size_t i = 0; i < ActiveFieldEnemyCount(); ++i) {
        const FieldEnemy& e = w.fieldEnemies[i];
        const Size s = EnemySize(e);
        if (std::fabs(e.x - w.partnerX) >= s.w / 2 + 10 || std::fabs(e.y - w.partnerY) >= s.h / 2 + 10) continue;
        if (e.state <= 0 || w.invincibleTimer != 0) continue;
        // What the doll struck belongs to the stage a lost battle replaced.
        if (Lost(StartFieldBattle(static_cast<int>(i), ENCOUNTER_PARTNER))) return;
    }
    if (p.currentPartner != PARTNER_LORRIM) {   // changed in the battle
        w.partnerAbilityState = 0;
        w.partnerVY = 0;
        w.dustFrame = 0;
        return;
    }
    const bool offScreen = w.partnerY > w.cameraY + SCREEN_HEIGHT || w.partnerX < w.cameraX ||
                           w.partnerX > w.cameraX + SCREEN_WIDTH;
    if (result == COLLIDE_HIT_WALL || offScreen) {
        DollLands();
    } else if (result > 0) {
        const size_t index = static_cast<size_t>(result) - 1;
        if (index < w.stageObjects.size()) DollStrikes(index);
        DollLands();
    } else {
        gView.DrawPartnerPose(PARTNER_POSE_ABILITY, w.partnerFacing, (w.dustFrame / 8) % 4);
        w.dustFrame += 1;
    }
}

// After landing the doll flies straight up off the screen and drops back
// to the player.
void ReturnThrownDoll() {
    GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    w.partnerY += w.partnerVY;
    if (p.y - w.partnerY > 640 && w.partnerVY < 0) {
        w.partnerVY = -w.partnerVY;
        w.partnerX = p.x;
    }
    if (w.partnerVY > 0 && w.partnerY > p.y + 13) {
        w.partnerVY = 0;
        w.partnerAbilityState = 0;
        w.dustFrame = 0;
    }
    gView.DrawPartnerPose(PARTNER_POSE_ABILITY, w.partnerFacing, 4);
    DrawDustPuff(w.dustX, w.dustY, w.dustFrame);
    w.dustFrame += 1;
}

// Partner 2's wave: a red glow along the screen's edges and the partner
// half seen.  The blending stays translucent for the player drawn next.
void DrawWave() {
    const GameWorld& w = gWorld;
    const Color red = MakeColor(255, 0, 0);
    for (int k = 0; k < WAVE_RINGS; ++k) {
        SetBlendMode(BLEND_ALPHA, 240 - 4 * k);
        DrawRectShape(k, k, SCREEN_WIDTH - k, SCREEN_HEIGHT - k, red, 0);
    }
    SetBlendMode(BLEND_ALPHA, 128);
    gView.DrawPartner(PARTNER_POSE_ABILITY, w.facing, w.dashing, w.partnerAirborne, w.walkCounter, w.turnTimer);
}

// Also moves the game on: the thrown doll flies (and may start a battle)
// or comes back.
void DrawPartnerLayer() {
    const GameWorld& w = gWorld;
    const int partner = gPlayerState.currentPartner;
    if (w.partnerAbilityState == 1 && partner == PARTNER_LORRIM) FlyThrownDoll();
    else if (w.partnerAbilityState == 1 && partner == PARTNER_PILKA) DrawWave();
    else if (w.partnerAbilityState == 2 && partner == PARTNER_LORRIM) ReturnThrownDoll();
    else if (!w.torchLit && w.pushedBlock == 0)
        gView.DrawPartner(PARTNER_POSE_IDLE, w.facing, w.dashing, w.partnerAirborne, w.walkCounter, w.turnTimer);
}

// ---------------------------------------------------------------------------
// The player's layer: the field actions are timed by their drawing
// ---------------------------------------------------------------------------
// Also runs the pound: it holds the timer and forces the fall in the air,
// stops the fall and quakes on landing, and ends the pound.
void DrawGroundPound() {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    if (w.airborne) {
        if (w.actionTimer > POUND_HOVER_FRAMES) {
            w.actionTimer = POUND_HOVER_FRAMES + 1;   // held until the landing
            p.vy = MAX_FALL_SPEED;
            gView.DrawPlayerPose(PLAYER_POSE_POUND, 1, w.facing);
        } else {
            gView.DrawPlayerPose(PLAYER_POSE_POUND, 0, w.facing);
        }
        return;
    }
    gView.DrawPlayerPose(PLAYER_POSE_POUND, 2, w.facing);
    if (w.actionTimer == POUND_QUAKE_FRAME) {
        p.vy = 0;
        PlaySoundFile(".\\SE\\Quake.wav");
    }
    if (w.actionTimer > POUND_END_FRAME) {
        p.fieldAction = ACTION_NONE;
        w.actionTimer = 0;
    }
}

// Also runs the ground pound (DrawGroundPound).
void DrawPlayerLayer() {
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    // A landing on a lift ends an action by its timer alone; without an
    // action the player is drawn as he stands.
    if (w.actionTimer < 1 || p.fieldAction == ACTION_NONE) {
        if (!PlayerBlinkedOut() && w.pushedBlock == 0)
            gView.DrawPlayer(w.facing, w.dashing, w.airborne, w.walkCounter, w.turnTimer);
        return;
    }
    const auto frame = static_cast<int16_t>(w.actionTimer / 6);
    switch (p.fieldAction) {
        case ACTION_HAMMER_SWING: gView.DrawPlayerPose(PLAYER_POSE_HAMMER, frame, w.facing); break;
        case ACTION_HAMMER_THROW: gView.DrawPlayerPose(PLAYER_POSE_HAMMER_THROW, frame, w.facing); break;
        case ACTION_GROUND_POUND: DrawGroundPound(); break;
        default: break;
    }
}

// The moment the hammer meets its swing, or leaves the hand: launches the
// thrown hammer.  Runs between the layers, where the field's order puts it.
void ActionMoment() {
    GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    if (w.actionTimer != ACTION_MOMENT) return;
    if (p.fieldAction == ACTION_HAMMER_SWING) {
        PlaySound(gSoundBank.hammerSound);
    } else if (p.fieldAction == ACTION_HAMMER_THROW) {
        const int side = FacingLeft() ? -1 : 1;
        w.boomerangActive = 1;
        w.boomerangFacing = w.facing;
        w.boomerangX = p.x + side * 20;
        w.boomerangY = p.y;
        w.boomerangVX = side * THROW_SPEED;
        w.boomerangVY = 0;
        w.boomerangAngle = 0;
        PlaySoundFile(".\\SE\\Boomelang.wav");
    }
}

// ---------------------------------------------------------------------------
// The other layers
// ---------------------------------------------------------------------------
bool ShowsVillagers() {
    const GameWorld& w = gWorld;
    return w.IsAt(PLACE_VILLAGE_SQUARE) || w.IsAt(PLACE_DOJO) || w.IsAt(PLACE_DOCTORS_LAB);
}

void DrawTorch() {
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    if (!w.torchLit) return;
    const bool left = FacingLeft();
    DrawImageRotated(p.x + (left ? -TORCH_REACH : TORCH_REACH) - w.cameraX, p.y - 20 - w.cameraY, 1.0, 0.0,
                     gView.firePicture, 1, left ? 1 : 0);
}

void DrawEffects() {
    const GameWorld& w = gWorld;
    for (size_t g = 0; g < w.effects.size() && g <= UINT8_MAX; ++g)
        gView.DrawEffectParticles(static_cast<uint8_t>(g), w.effects[g].active);
}

void DrawWaterOverlay() {
    const GameWorld& w = gWorld;
    if (IsFloodable(w.Here()) && w.waterRaised) gView.DrawWaterLayer();
}

// The check mark over the first door, signboard, black box or chest the
// player can use.
void MarkUsableObject() {
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    for (const StageObject& o : w.stageObjects) {
        const bool usable = o.type == OBJECT_DOOR || o.type == OBJECT_SIGNBOARD || o.type == OBJECT_BLACK_BOX ||
                            o.type == OBJECT_CHEST;
        if (!usable || std::fabs(p.x - o.x) >= 25 || std::fabs(p.y - o.y) >= 70) continue;
        DrawImage(static_cast<int>(p.x - w.cameraX - 16), static_cast<int>(p.y - w.cameraY - 87), gView.checkMark, 1);
        return;
    }
}

// A villager within talking reach shows the talk mark and also turns to the
// player.
void MarkVillagersInReach() {
    GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    const size_t count = std::min(w.npcs.size(), gView.npcFrames.size());
    for (size_t i = 0; i < count; ++i) {
        if (gView.npcFrames[i].empty()) continue;
        const Size s = PictureSize(gView.npcFrames[i].front());
        FieldEnemy& v = w.npcs[i];
        if (std::fabs(p.x - v.x) >= s.w / 8 + 14) continue;
        DrawImageRotated(v.x - w.cameraX, v.y - w.cameraY - s.h / 2 - 15, 1.0, 0.0, gView.balloonPicture, 1, 0);
        v.facing = v.x > p.x ? FACING_LEFT : FACING_RIGHT;
    }
}

// The field frame's layers.  Drawing and the game's steps interleave here
// in the field's order: the partner's and the player's layers run the doll,
// the pound and the hammer's moment, the stage objects expire timer
// switches, the torch burns obstacles and the thrown hammer flies and
// strikes.
void DrawFieldAndRunItsActions() {
    GameWorld& w = gWorld;
    gView.DrawFieldBackground();
    SetTextureFilter(FILTER_BILINEAR);
    if (w.houseInterior == 0) gView.DrawStageObjects();
    else gView.DrawDoorsAndPipes(0);
    if (ShowsVillagers()) gView.DrawNpcs();
    DrawPartnerLayer();
    DrawPlayerLayer();
    ActionMoment();
    if (w.pushedBlock != 0) gView.DrawPartnerPose(PARTNER_POSE_ABILITY, w.partnerFacing, (w.walkCounter / 8) % 4);
    SetBlendMode(BLEND_OPAQUE, 255);
    gView.DrawFieldEnemies();
    gView.DrawSparkles(w.blockFragmentsFlying);
    DrawEffects();
    DrawTorch();
    BurnObstaclesWithTorch();
    if (w.boomerangActive) UpdateBoomerang();
    if (w.houseInterior != 0) {
        // The doors again, over the actors, half seen.
        SetBlendMode(BLEND_ALPHA, 128);
        gView.DrawDoorsAndPipes(1);
        SetBlendMode(BLEND_OPAQUE, 255);
    }
    DrawWaterOverlay();
    if (w.darkRoom && !w.torchLit) gView.DrawDarkness();
    gView.DrawVillageForeground();
    SetTextureFilter(FILTER_NEAREST);
    SlideStatusBar(w.hudOffset);
    if (gPlayerState.currentPartner == PARTNER_OMRA) FindNearestSleeveBar();
    MarkUsableObject();
    MarkVillagersInReach();
}

}  // namespace

void CatchFallOut() {
    const GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    if (w.stageHeight + FALL_OUT_DEPTH > p.y) return;
    p.x = w.respawnX;
    p.y = w.respawnY;
    p.vx = p.vy = 0;
}

void FadeMusicIn() {
    GameWorld& w = gWorld;
    const int n = w.musicFadeIn;
    if (n <= 0) return;
    SetSoundVolume(std::min(3 * n, gConfig.bgmVolume), gSoundBank.areaMusic);
    w.musicFadeIn = 3 * n + 3 > gConfig.bgmVolume ? 0 : n + 1;
}

void KeepInsideLeftEdge() {
    const GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    if (p.x - w.playerMargin - w.cameraX >= 0) return;
    p.x = w.cameraX + w.playerMargin;
    p.vx = 0;
}

void CountTimers() {
    GameWorld& w = gWorld;
    if (w.invincibleTimer > 0 && ++w.invincibleTimer > BLINK_FRAMES) w.invincibleTimer = 0;
    if (w.turnTimer > 0 && ++w.turnTimer > TURN_FRAMES) w.turnTimer = 0;
}

void DollLands() {
    GameWorld& w = gWorld;
    gView.DrawPartnerPose(PARTNER_POSE_ABILITY, w.partnerFacing, 4);
    w.dustFrame = 0;
    w.partnerAbilityState = 2;
    w.partnerVY = -12;
    w.dustX = static_cast<int>(w.partnerX);
    w.dustY = static_cast<int>(w.partnerY);
    PlaySound(gSoundBank.bombSound);
}

void SlideStatusBar(int& offset) {
    const GameWorld& w = gWorld;
    if (w.hudShown) offset += w.hudSlideStep;
    else if (offset > HUD_HIDDEN) offset -= w.hudSlideStep;
    offset = std::clamp(offset, HUD_HIDDEN, 0);
    if (offset == HUD_HIDDEN && !w.hudShown) return;
    gView.DrawFieldStatusBar(offset);
}

void CapPlayerFall(double cap) {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    if (p.vy > cap) {
        p.vy = cap;
        w.falling = 1;
    } else if (p.vy == 0) {
        w.falling = 0;
    } else if (p.vy > 0) {
        w.falling = 1;
    }
}

void BurnObstaclesWithTorch() {
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    if (!w.torchLit) return;
    // A burnt obstacle stays in its place as a removed object, and the door
    // one of them leaves is appended: the loop asks for the size again.
    for (size_t i = 0; i < w.stageObjects.size(); ++i) {
        const StageObject& o = w.stageObjects[i];
        if (o.type != OBJECT_PAPER_OBSTACLE) continue;
        const Size s = PictureSize(FirstPicture(o.pictures));
        const double flameGap = FacingLeft() ? std::fabs(o.x + TORCH_REACH - p.x) : std::fabs(o.x - TORCH_REACH - p.x);
        if (flameGap < s.w / 4 && std::fabs(o.y - p.y + 20) < s.h / 4) BurnObstacle(static_cast<int>(i));
    }
}

namespace {
int gFieldFramesBegun = 0;
}

int FieldFramesBegun() { return gFieldFramesBegun; }

void UpdateFieldFrame() {
    ++gFieldFramesBegun;
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;

    ClearDrawTarget();
    CatchFallOut();
    PlaceCamera();
    w.prevFacing = w.facing;
    const int walkCounterBefore = w.walkCounter;
    UpdatePlayerControl();
    PlayFootsteps(walkCounterBefore);
    if (gView.hurtTimer > 0) p.vx = 0;
    ApplyPlayerGravity();
    if (p.vx == 0) w.dashing = 0;
    ApplyLooseGravity();
    UpdateFieldEnemies();

    MovePlayer();
    MoveFieldEnemies();
    MoveLyingItems();
    MoveFallingBlocks();
    UpdatePartnerFollow();
    TakeExits();
    UpdateFieldHazards();
    if (p.hp < 1) {
        RunFieldGameOver();
        RunGameOver();
    }
    FadeMusicIn();

    StrikeWithHammer();
    TouchEnemies();
    CheckItemPickups();
    PoundBlocks();
    UpdateObjectTimers();
    MoveDebris();
    KeepInsideLeftEdge();
    CountTimers();
    ShakeForPound();

    DrawFieldAndRunItsActions();
    CheckWaterFall();
    DrawFrameRate();
    if (w.world == WORLD_DUNGEON) DrawFormattedTextDefaultFont(10, 450, MakeColor(255, 255, 255), "%d F", w.area);
}
