#include "field/field_battle.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "battle/enemy_list.h"
#include "exploration/exploration.h"
#include "field/collision.h"
#include "field/field_constants.h"
#include "field/field_enemies.h"
#include "field/field_scene.h"
#include "field/field_seams.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "platform/platform.h"
#include "shell/file_select.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr int DOLL_LANDED_FRAME = 4;
constexpr int DOLL_BOUNCE_STATE = 2;
constexpr double DOLL_BOUNCE_SPEED = -12;
constexpr int DOLL_DUST_STEP = 10;
constexpr double PARTNER_BOB_STEP = 0.05;

constexpr double HAMMER_SPIN_STEP = std::numbers::pi / 6;
constexpr double HAMMER_ITEM_REACH = 25;
constexpr double HAMMER_ENEMY_MARGIN = 20;
// Closer than this to the player's x the hammer is home: the homing line
// through the player is no longer defined by so small a distance.
constexpr double HAMMER_HOME_DISTANCE = 1;

FieldBattleStandIn gStandIn;
BattleOutcome gOutcome;

void PlaySound(int handle) { PlaySoundHandle(handle, PLAY_BACKGROUND, 1); }

int16_t ActionFrame() { return static_cast<int16_t>(gWorld.actionTimer / 6); }

int FightBattle(int index, EncounterType approach) {
    if (gOutcome) return gOutcome(index, approach);
    return RunBattle(index, approach);
}

}  // namespace

// The field as it was when the battle began, with the attack that began it;
// drawn once and not flipped (the transition captures it).  Also marks the
// struck enemy and starts the thrown doll's bounce.
void DrawBattleFreezeFrame(int index, EncounterType approach) {
    GameWorld& w = gWorld;
    DrawFieldScene({LAYER_BACKGROUND, LAYER_STAGE_OBJECTS});
    if (approach >= ENCOUNTER_HAMMER && approach <= ENCOUNTER_GROUND_POUND)
        w.fieldEnemies[static_cast<size_t>(index)].state = FIELD_ENEMY_STRUCK;
    DrawFieldScene({LAYER_FIELD_ENEMIES});
    switch (approach) {
        case ENCOUNTER_HAMMER:
            PlaySound(gSoundBank.hitSound);
            DrawFieldScene({LAYER_PARTNER, LAYER_OWN},
                           [] { gView.DrawPlayerPose(PLAYER_POSE_HAMMER, ActionFrame(), gWorld.facing); });
            break;
        case ENCOUNTER_PARTNER:
            DrawFieldScene({LAYER_PLAYER, LAYER_OWN},
                           [&] { gView.DrawPartnerPose(PARTNER_POSE_ABILITY, w.partnerFacing, DOLL_LANDED_FRAME); });
            // The doll bounces off the enemy it hit.
            w.dustFrame = 0;
            w.partnerAbilityState = DOLL_BOUNCE_STATE;
            w.partnerVY = DOLL_BOUNCE_SPEED;
            w.dustX = static_cast<int>(w.partnerX);
            w.dustY = static_cast<int>(w.partnerY);
            DrawDustPuff(w.dustX, w.dustY, DOLL_DUST_STEP);
            PlaySound(gSoundBank.bombSound);
            PlaySound(gSoundBank.hitSound);
            break;
        case ENCOUNTER_BOOMERANG:
            DrawFieldScene({LAYER_PLAYER, LAYER_PARTNER, LAYER_OWN}, [&] {
                if (w.actionTimer < 1) {
                    if (!PlayerBlinkedOut()) gView.DrawPlayer(w.facing, w.dashing, w.airborne, w.walkCounter, w.turnTimer);
                } else {
                    const int pose = gPlayerState.fieldAction == ACTION_HAMMER_THROW ? PLAYER_POSE_HAMMER_THROW
                                                                                      : PLAYER_POSE_HAMMER;
                    gView.DrawPlayerPose(pose, ActionFrame(), w.facing);
                }
                DrawImageRotated(w.boomerangX - w.cameraX, w.boomerangY - w.cameraY, 1.0, w.boomerangAngle,
                                 gView.hammerPicture, 1, w.facing == FACING_LEFT);
            });
            PlaySound(gSoundBank.hitSound);
            break;
        case ENCOUNTER_GROUND_POUND:
            // The pound pose over the player as he stood, as the thrown
            // hammer's frame draws its pose.
            DrawFieldScene({LAYER_PLAYER, LAYER_PARTNER, LAYER_OWN}, [] {
                if (gPlayerState.fieldAction == ACTION_GROUND_POUND)
                    gView.DrawPlayerPose(PLAYER_POSE_POUND, 1, gWorld.facing);
            });
            PlaySound(gSoundBank.hitSound);
            break;
        default:
            DrawFieldScene({LAYER_PARTNER, LAYER_PLAYER});
            break;
    }
    DrawFieldScene({LAYER_WATER, LAYER_DARKNESS});
}

void SetFieldBattleStandIn(FieldBattleStandIn standIn) { gStandIn = std::move(standIn); }
void SetBattleOutcome(BattleOutcome battle) { gOutcome = std::move(battle); }

int StartFieldBattle(int index, EncounterType approach) {
    if (gStandIn) return gStandIn(index, approach);
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    if (index < 0 || static_cast<size_t>(index) >= w.fieldEnemies.size()) return BATTLE_WON;
    // A party with nobody to fight (its row names no usable enemy) starts
    // nothing: no freeze frame, no transition, the area music plays on.
    if (!EnemyPartyCanFight(index)) return BATTLE_WON;

    const double x = p.x, y = p.y, vx = p.vx, vy = p.vy;
    DrawBattleFreezeFrame(index, approach);
    // The battle is drawn without the torch; the field gets it back after.
    const bool torchWasLit = w.torchLit != 0;
    if (torchWasLit) SetPlayerSpriteSet(false);

    gView.PlayBattleStartTransition(approach, 1);
    const int result = FightBattle(index, approach);
    if (result == BATTLE_LOST) {
        RunGameOver();
        return BATTLE_LOST;
    }

    // The key that closed the battle's last screen does not act again on
    // the field, as after any screen the field calls.
    TakeInputAfterScreen();
    SetSoundVolume(0, gSoundBank.areaMusic);
    PlaySoundHandle(gSoundBank.areaMusic, PLAY_LOOP, 0);
    w.musicFadeIn = 1;
    p.x = x;
    p.y = y;
    p.vx = vx;
    p.vy = vy;

    if (result == BATTLE_FLED) {
        w.invincibleTimer += 1;
    } else if (static_cast<size_t>(index) < w.fieldEnemies.size()) {
        w.fieldEnemies[static_cast<size_t>(index)].state = 0;
        // The dungeon's floors are built anew each time: their enemies come back.
        if (w.world != WORLD_DUNGEON) w.defeatedEnemies.Add(w.world, w.area, index);
        OnFieldEnemyDefeated(index);
        OpenGate(-1);
    }

    w.waveTimer = 0;
    w.partnerAbilityState = 0;
    if (p.currentPartner == PARTNER_OMRA || p.currentPartner == PARTNER_LORRIM) {
        w.partnerVX = w.partnerVY = 0;
        w.partnerBobSpeed = PARTNER_BOB_STEP;
    }
    if (torchWasLit && p.currentPartner == PARTNER_GRENN) SetPlayerSpriteSet(true);
    return BATTLE_WON;
}

void UpdateBoomerang() {
    GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    const bool thrownRight = w.boomerangFacing == FACING_RIGHT;

    int struck = 0;
    bool home = false;
    if (thrownRight ? w.boomerangVX >= 0 : w.boomerangVX <= 0) {
        // Outward: a wall stops it (speed 0), which turns it back.
        uint8_t airborne = 0;
        struck = gCollider.MoveActorWithCollision(w.boomerangX, w.boomerangY, w.boomerangVX, w.boomerangVY, 0,
                                                  gView.hammerPicture, airborne, COLLIDE_NORMAL, HANDLE_THROWN);
    } else {
        // Homing: back along the line through the player.
        w.boomerangX += w.boomerangVX;
        w.boomerangY += w.boomerangVY;
        const double dx = w.boomerangX - p.x;
        if (std::fabs(dx) < HAMMER_HOME_DISTANCE) home = true;
        else w.boomerangVY = w.boomerangVX * (w.boomerangY - p.y) / dx;
    }
    w.boomerangVX += thrownRight ? -1 : 1;

    if (home || (thrownRight ? w.boomerangX <= p.x : w.boomerangX >= p.x)) {
        w.boomerangX = p.x;
        w.boomerangY = p.y;
        w.boomerangActive = 0;
    }

    for (LyingItem& item : w.lyingItems)
        if (std::fabs(item.x - w.boomerangX) < HAMMER_ITEM_REACH && std::fabs(item.y - w.boomerangY) < HAMMER_ITEM_REACH) {
            item.x = w.boomerangX;
            item.y = w.boomerangY;
        }

    for (size_t i = 0; i < ActiveFieldEnemyCount(); ++i) {
        const FieldEnemy& e = w.fieldEnemies[i];
        int width = 0, height = 0;
        GetImageSize(FieldEnemyPicture(e), &width, &height);
        if (std::fabs(e.x - w.boomerangX) < width / 2 + HAMMER_ENEMY_MARGIN &&
            std::fabs(e.y - w.boomerangY) < height / 2 + HAMMER_ENEMY_MARGIN && e.state > 0 &&
            w.invincibleTimer == 0) {
            // A lost battle has rebuilt the world: neither this loop nor the
            // object struck before it means anything in the new one.
            if (StartFieldBattle(static_cast<int>(i), ENCOUNTER_BOOMERANG) == BATTLE_LOST) return;
        }
    }

    w.boomerangAngle += HAMMER_SPIN_STEP;
    DrawImageRotated(w.boomerangX - w.cameraX, w.boomerangY - w.cameraY, 1.0, w.boomerangAngle,
                     gView.hammerPicture, 1, w.facing == FACING_LEFT);

    if (struck > 0 && struck != COLLIDE_HIT_WALL && static_cast<size_t>(struck - 1) < w.stageObjects.size()) {
        const int object = struck - 1;
        switch (w.stageObjects[static_cast<size_t>(object)].type) {
            case OBJECT_PUSH_SWITCH: PressPushSwitch(object); break;
            case OBJECT_COLOR_SWITCH: ToggleColorSwitch(object); break;
            case OBJECT_TIMER_SWITCH: StartTimerSwitch(object); break;
            default: break;
        }
    }
}
