#include "field/player_control.h"

#include <algorithm>
#include <cmath>

#include "events/story_events.h"
#include "events/story_ladder.h"
#include "events/story_progress.h"
#include "exploration/exploration.h"
#include "field/collision.h"
#include "field/field_constants.h"
#include "field/field_scene.h"
#include "field/field_seams.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "menus/badge_exchange.h"
#include "menus/menus.h"
#include "platform/platform.h"
#include "shell/config.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"


namespace {

constexpr int PAPER_SPIN_FRAMES = 25;
constexpr double WAVE_COST = 0.25;

uint32_t Button(int mask) { return static_cast<uint32_t>(mask); }
bool Held(uint32_t mask) { return (gWorld.pad & mask) != 0; }
// Evaluated afresh at each test: an action that stores the pad as the
// previous pad leaves nothing newly pressed for the rest of the frame.
bool NewlyPressed(uint32_t mask) { return (gWorld.pad & ~gWorld.prevPad & mask) != 0; }

void PlaySound(int handle) { PlaySoundHandle(handle, PLAY_BACKGROUND, 1); }

void ApplyFriction(double& vx) {
    if (vx > 0) vx -= FRICTION;
    else if (vx < 0) vx += FRICTION;
    if (std::fabs(vx) < STOP_SPEED) vx = 0;
}

bool Within(const StageObject& o, double dx, double dy) {
    const PlayerState& p = gPlayerState;
    return std::fabs(p.x - o.x) < dx && std::fabs(p.y - o.y) < dy;
}

void EnterPipe(size_t pipe) {
    const int index = static_cast<int>(pipe);
    if (gWorld.stageObjects[pipe].flagIndex != 0) UsePipeInArea(index);
    else WarpThroughPipe(index);
    TakeInputAfterScreen();
}

// The held push block moves with the player: first he leans on it, then it
// slides 2 px a frame.  The collision step carries the block's solid
// footprint along (only the strip it left is cleared, only the strip it
// entered is set).
void PushHeldBlock(int side) {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    w.pushCounter += 1;
    p.vx = 0;
    const size_t held = static_cast<size_t>(w.pushedBlock) - 1;
    if (w.pushCounter >= PUSH_LEAN_FRAMES && held < w.stageObjects.size()) {
        StageObject& block = w.stageObjects[held];
        const double before = block.x;
        double vx = side * PUSH_SPEED, vy = 0;
        uint8_t blockAirborne = 0;
        gCollider.MoveActorWithCollision(block.x, block.y, vx, vy, static_cast<int>(held),
                                         FirstPicture(block.pictures), blockAirborne,
                                         COLLIDE_PUSHED_BLOCK, HANDLE_PLAYER);
        const double moved = block.x - before;
        p.x += moved;
        w.partnerX += moved;
    }
    if (w.pushCounter % PUSH_LEAN_FRAMES == PUSH_LEAN_FRAMES - 1) PlaySound(gSoundBank.pushSound);
}

// The objects on the side the player walks to: a sideways pipe opening
// toward him, and the held push block.  Pushing counts once per frame,
// however many push blocks the stage has.
void WalkIntoObjects(int side) {
    GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    bool pushed = false;
    for (size_t i = 0; i < w.stageObjects.size(); ++i) {
        const StageObject& o = w.stageObjects[i];
        if (o.type == OBJECT_PIPE && o.param == (side > 0 ? 2 : 3) &&
            std::fabs(p.x - o.x) < o.halfWidth + 18 && (side > 0 ? o.x > p.x : o.x < p.x) &&
            std::fabs(p.y - o.y) < 12) {
            EnterPipe(i);
            return;
        }
        if (o.type == OBJECT_PUSH_BLOCK && w.pushedBlock != 0 && !pushed) {
            pushed = true;
            PushHeldBlock(side);
        }
    }
}

// side +1 walks right, -1 left.
void Walk(int side) {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    const Facing facing = side > 0 ? FACING_RIGHT : FACING_LEFT;
    p.vx += side * WALK_ACCELERATION;
    w.walkCounter += 1;
    w.facing = facing;
    if (w.prevFacing != facing) w.turnTimer += 1;  // the turn animation starts
    if (w.airborne && p.vy > 4) p.vx += side * AIR_EXTRA_ACCELERATION;
    double top = WALK_TOP_SPEED;
    if (w.dashing) {
        p.vx += side * RUN_EXTRA_ACCELERATION;
        top = RUN_TOP_SPEED;
    } else if (p.paperMode) {
        top = FLAT_TOP_SPEED;
    }
    if (side > 0 && p.vx > top) p.vx = top;
    if (side < 0 && p.vx < -top) p.vx = -top;
    WalkIntoObjects(side);
}

// A new press of a direction within the double-tap window of the last one
// starts a run.
void TapDirection(DashDirection direction) {
    GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    const int now = GetMillisecondClock();
    int& last = gDashTimes[direction];
    if (last != 0 && now - last < DASH_DOUBLE_TAP_MS && !p.paperMode && !w.torchLit) w.dashing = 1;
    last = now;
}

void UseDoor(size_t door) {
    const GameWorld& w = gWorld;
    const int index = static_cast<int>(door);
    bool used = true;
    if (w.IsAt(PLACE_HOME)) RestAtHome();
    else if (w.IsAt(PLACE_VILLAGE_SQUARE) && w.houseInterior != 0) LeaveVillageHouse(index);
    else if (w.IsAt(PLACE_VILLAGE_SQUARE)) EnterVillageHouse(index);
    else if (w.IsAt(PLACE_MANSION_ENTRANCE) || w.IsAt(PLACE_MANSION_WING)) UseMansionDoor(index);
    else used = false;
    if (used) TakeInputAfterScreen();
}

// The last villager whose picture reaches the player, as 1 + its index;
// 0 when none.  Only villagers with a frame list count.
int VillagerInReach() {
    const GameWorld& w = gWorld;
    const size_t count = std::min(w.npcs.size(), gView.npcFrames.size());
    int found = 0;
    for (size_t i = 0; i < count; ++i) {
        int width = 0, height = 0;
        GetImageSize(FirstPicture(gView.npcFrames[i]), &width, &height);
        if (std::fabs(gPlayerState.x - w.npcs[i].x) < width / 8 + 14) found = static_cast<int>(i) + 1;
    }
    return found;
}

void TalkToVillager(int k) {
    GameWorld& w = gWorld;
    const FieldEnemy& villager = w.npcs[static_cast<size_t>(k) - 1];
    w.facing = villager.x <= gPlayerState.x ? FACING_LEFT : FACING_RIGHT;
    bool ran = true;
    if (w.IsAt(PLACE_VILLAGE_SQUARE)) {
        if (w.houseInterior == 0 && (k == 1 || k == 2)) {
            TalkToOskie();
        } else if (w.houseInterior == 1) {
            VisitInn();
        } else if (w.houseInterior == 2 && k == 1) {
            VisitShop();
        } else if (w.houseInterior == 2 && k == 2) {
            if (BadgeRepairIsDue(w)) RepairBadgePiece();
            else ExchangeBadgesForCoins();
        } else {
            ran = false;
        }
    } else if (w.IsAt(PLACE_DOJO) && k >= 1 && k <= 3) {
        if (k == 1) ChallengeDojoFribb();
        else if (k == 2) ChallengeDojoKosti();
        else ChallengeDojoNebbin();
    } else if (w.IsAt(PLACE_DOCTORS_LAB) && k == 1) {
        VisitStatusTrader();
    } else {
        ran = false;
    }
    if (ran) TakeInputAfterScreen();
}

enum class Confirm { Nothing, EndStep };

// A pressed next to a signboard, the black box or a chest.
Confirm ConfirmAtObject() {
    GameWorld& w = gWorld;
    for (size_t i = 0; i < w.stageObjects.size(); ++i) {
        const StageObject& o = w.stageObjects[i];
        if (!Within(o, 25, 70)) continue;
        if (o.type == OBJECT_SIGNBOARD) {
            ReadSignboard(static_cast<int>(i));
            TakeInputAfterScreen();
            return Confirm::EndStep;
        }
        // A chest past both its scenes lets the press fall through to the
        // next object.
        int16_t rung = -1;
        if (o.type == OBJECT_BLACK_BOX && StoryTriggerOpen(STORY_PAPER_MODE_LEARNED)) rung = STORY_PAPER_MODE_LEARNED;
        else if (o.type == OBJECT_CHEST && StoryTriggerOpen(STORY_SUPER_HAMMER_FOUND)) rung = STORY_SUPER_HAMMER_FOUND;
        else if (o.type == OBJECT_CHEST && StoryTriggerOpen(STORY_SUPER_BOOTS_FOUND)) rung = STORY_SUPER_BOOTS_FOUND;
        if (rung >= 0) {
            PlayRungScene(rung);
            TakeInputAfterScreen();
            return Confirm::EndStep;
        }
    }
    return Confirm::Nothing;
}

void Jump() {
    GameWorld& w = gWorld;
    w.falling = 0;
    w.airborne = 1;
    gPlayerState.vy = JUMP_SPEED;
    PlaySound(gSoundBank.jumpSound);
}

void UsePartnerAbility() {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    const bool idle = w.actionTimer < 1;
    switch (p.currentPartner) {
        case PARTNER_OMRA: {
            const int bar = FindNearestSleeveBar();
            if (bar >= 0) {
                SwingToSleeveBar(bar, w.facing, w.dashing, w.airborne, w.walkCounter, w.turnTimer);
                TakeInputAfterScreen();
            }
            break;
        }
        case PARTNER_LORRIM:
            if (w.partnerAbilityState == 0 && !w.airborne) {
                LaunchDollThrow();
            } else if (w.partnerAbilityState == 1 && !w.partnerAirborne) {
                w.partnerVY = -15;  // the thrown doll hops
                w.partnerAirborne = 1;
                PlaySound(gSoundBank.jumpSound);
            }
            break;
        case PARTNER_PILKA:
            if (p.spiritPower < WAVE_COST) {
                PlaySound(gSoundBank.refusalSound);
            } else if (w.partnerAbilityState == 0 && !w.airborne) {
                w.partnerAbilityState = 1;
                w.hudShown = 1;
                w.waveTimer = 1;
                PlaySoundFile(".\\SE\\FUR.wav");
            }
            break;
        case PARTNER_GRENN:
            if (idle && !w.airborne) SetPlayerSpriteSet(!w.torchLit);
            break;
        case PARTNER_DAKKA:
            if (idle && !w.airborne && w.pushedBlock == 0) {
                for (size_t i = 0; i < w.stageObjects.size(); ++i) {
                    const StageObject& o = w.stageObjects[i];
                    if (o.type != OBJECT_PUSH_BLOCK || std::fabs(o.y - p.y) >= o.halfWidth) continue;
                    // The side of the block the player faces, against his front.
                    const bool left = w.facing == FACING_LEFT;
                    const double side = left ? o.x + o.halfWidth : o.x - o.halfWidth;
                    const double front = left ? p.x - 14 : p.x + 14;
                    if (std::fabs(side - front) > 2) continue;
                    w.pushedBlock = static_cast<uint8_t>(i + 1);
                    p.x = left ? side + 14 : side - 14;
                    w.partnerX = left ? side + 22 : side - 22;
                    w.partnerY = p.y;
                    w.partnerFacing = w.facing;
                    break;
                }
            }
            break;
        case PARTNER_SORREL:
            if (idle && !w.airborne) {
                PlaceSunflowerLift();
                TakeInputAfterScreen();
            }
            break;
        default:
            break;
    }
}

// Standing up needs a free 29 x 89 px area around the position.
bool RoomToStandUp() {
    const PlayerState& p = gPlayerState;
    for (int dx = -15; dx <= 13; ++dx)
        for (int dy = -45; dy <= 43; ++dy)
            if (gCollider.IsSolidAt(static_cast<float>(p.x + dx), static_cast<float>(p.y + dy)))
                return false;
    return true;
}

// What the pause menu opens over; the menu draws its own frames from then on.
void DrawFieldBackdrop() {
    DrawFieldScene({LAYER_BACKGROUND, LAYER_PARTNER, LAYER_PLAYER, LAYER_FIELD_ENEMIES, LAYER_STAGE_OBJECTS});
}

}  // namespace

int UpdatePlayerControl() {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    const uint32_t buttonA = Button(gConfig.buttonA), buttonB = Button(gConfig.buttonB);
    const uint32_t buttonC = Button(gConfig.buttonC), buttonD = Button(gConfig.buttonD);
    const uint32_t buttonL = Button(gConfig.buttonL), buttonR = Button(gConfig.buttonR);
    const uint32_t buttonStart = Button(gConfig.buttonStart);
    const uint32_t buttonSelect = Button(gConfig.buttonSelect);

    // 1. A hammer swing or throw ends after 16 frames; a ground pound is
    // ended by the field frame when it lands.
    if (p.fieldAction != ACTION_GROUND_POUND && w.actionTimer >= 17) {
        w.actionTimer = 0;
        p.fieldAction = ACTION_NONE;
    }
    // 2. While an action runs the input is not read.
    if (w.actionTimer >= 1) {
        w.actionTimer += 1;
        w.prevPad = w.pad;
        p.vx = 0;
        return 0;
    }
    // 3.
    w.pad = ReadPadState(PAD_KEYBOARD_AND_PAD1);

    // 4. Partner 2's wave: nothing else is controlled while it runs.
    const bool pilka = p.currentPartner == PARTNER_PILKA;
    if (!Held(buttonC) && w.partnerAbilityState == 1 && pilka) {
        w.partnerAbilityState = 0;
        w.hudShown = 0;
        w.waveTimer = 0;
    }
    if (pilka && w.partnerAbilityState == 1) {
        ApplyFriction(p.vx);
        w.waveTimer += 1;
        if (w.waveTimer % 60 == 59) {
            p.spiritPower -= WAVE_COST;
            if (p.spiritPower < WAVE_COST) {
                w.partnerAbilityState = 0;
                w.hudShown = 0;
            }
        }
        return 0;
    }
    // 5. The damage bubble pauses control.
    if (gView.hurtTimer >= 1) return 0;

    // 6. The pause menu, over the field as it stands.
    if (NewlyPressed(buttonStart)) {
        PlaySound(gSoundBank.menuSound);
        DrawFieldBackdrop();
        w.prevPad = w.pad;
        if (RunPauseMenu() == 1) return 1;
        TakeInputAfterScreen();
    }

    // 7. Hammer swing.
    const bool freeHands = !p.paperMode && !w.boomerangActive && !w.torchLit;
    if (NewlyPressed(buttonB) && !w.airborne && freeHands && w.pushedBlock == 0) {
        w.actionTimer = 1;
        p.fieldAction = ACTION_HAMMER_SWING;
        w.prevPad = w.pad;
        p.vx = 0;
        return 0;
    }

    // 8. Hammer throw, ground pound or walking.
    if (NewlyPressed(buttonD) && !w.airborne && freeHands && p.hammerLevel > 0 &&
        w.pushedBlock == 0) {
        w.actionTimer = 1;
        p.fieldAction = ACTION_HAMMER_THROW;
        w.prevPad = w.pad;
        p.vx = 0;
    } else if (Held(PAD_DOWN) && NewlyPressed(buttonA) && w.airborne && freeHands &&
               p.bootsLevel > 0) {
        w.actionTimer = 1;
        p.fieldAction = ACTION_GROUND_POUND;
        w.prevPad = w.pad;
        p.vx = 0;
        p.vy = 0;
    } else {
        if (Held(buttonB) && !p.paperMode && !w.torchLit) w.dashing = 1;
        if (NewlyPressed(PAD_RIGHT)) TapDirection(DASH_RIGHT);
        else if (Held(PAD_RIGHT)) Walk(+1);
        else if (NewlyPressed(PAD_LEFT)) TapDirection(DASH_LEFT);
        else if (Held(PAD_LEFT)) Walk(-1);
        else ApplyFriction(p.vx);
    }

    // 9. Letting go of a direction ends the walk cycle and the run.
    if ((w.prevPad & (PAD_LEFT | PAD_RIGHT)) & ~w.pad) {
        w.walkCounter = 0;
        w.dashing = 0;
    }

    // 10. Down into a pipe opening upwards.
    if (NewlyPressed(PAD_DOWN)) {
        for (size_t i = 0; i < w.stageObjects.size(); ++i) {
            const StageObject& o = w.stageObjects[i];
            if (o.type == OBJECT_PIPE && o.param == 0 && std::fabs(p.x - o.x) < 25 &&
                std::fabs((p.y + 50) - (o.y - 100)) < 10) {
                EnterPipe(i);
                break;
            }
        }
    }

    // 11. Up through a door, or up into a pipe opening downwards.
    bool door = false;
    if (NewlyPressed(PAD_UP) && !w.airborne) {
        for (size_t i = 0; i < w.stageObjects.size(); ++i) {
            if (w.stageObjects[i].type == OBJECT_DOOR && Within(w.stageObjects[i], 25, 70)) {
                door = true;
                UseDoor(i);
                break;
            }
        }
    }
    if (!door && Held(PAD_UP)) {
        for (size_t i = 0; i < w.stageObjects.size(); ++i) {
            const StageObject& o = w.stageObjects[i];
            if (o.type == OBJECT_PIPE && o.param == 1 && std::fabs(p.x - o.x) < 25 &&
                std::fabs((p.y - 50) - (o.y + 100)) < 10) {
                EnterPipe(i);
                break;
            }
        }
    }

    // 12. and 13. A: read, open, talk or jump.
    const int villager = VillagerInReach();
    if (NewlyPressed(buttonA) && !w.airborne && gView.hurtTimer == 0 && w.pushedBlock == 0) {
        if (ConfirmAtObject() == Confirm::EndStep) return 0;
        if (villager == 0) Jump();
        else TalkToVillager(villager);
    }

    // 14. The jump rises higher while A stays held.
    if (Held(buttonA)) {
        if (w.falling == 0) {
            p.vy -= 1;
            const int partner = p.currentPartner;
            if (partner == PARTNER_PILKA || partner == PARTNER_DAKKA || partner == PARTNER_SORREL)
                w.partnerVY -= 1;
        }
        if (p.vy > 0) w.falling = 1;
    } else {
        w.falling = 1;
    }

    // 15. The current partner's field ability.
    if (NewlyPressed(buttonC)) UsePartnerAbility();
    // 16.
    if (!Held(buttonC)) {
        w.pushedBlock = 0;
        w.pushCounter = 0;
    }
    // 17.
    if (NewlyPressed(buttonL) && !w.torchLit && w.pushedBlock == 0) {
        RunPartnerChangeMenu();
        TakeInputAfterScreen();
    }

    // 18. Paper mode: letting go of R on the ground stands up where there
    // is room; otherwise R turns flat and SELECT toggles the status bar.
    if (!Held(buttonR) && !w.airborne && p.paperMode && w.pushedBlock == 0) {
        p.paperMode = RoomToStandUp() ? 0 : 1;
    } else if (NewlyPressed(buttonR) && p.paperUnlocked) {
        PlayPaperTransform();
    } else if (NewlyPressed(buttonSelect)) {
        w.hudShown = w.hudShown ? 0 : 1;
    }

    // 19.
    w.prevPad = w.pad;
    return 0;
}

void PlayPaperTransform() {
    GameWorld& w = gWorld;
    const uint32_t buttonR = Button(gConfig.buttonR);
    w.turnTimer = 0;
    PlaySoundFile(".\\SE\\Paper.wav");
    int frames = 0;
    int step = 1;
    bool released = false;
    uint32_t previous = w.prevPad;
    RunFrameLoop(previous, [&](const FrameInput& input) {
        w.pad = input.pad;
        if (!(input.pad & buttonR)) {
            released = true;
            return LoopStep::Exit;
        }
        DrawFieldScene({LAYER_BACKGROUND, LAYER_NPCS, LAYER_FIELD_ENEMIES, LAYER_PARTNER, LAYER_PLAYER,
                        LAYER_STAGE_OBJECTS, LAYER_DARKNESS, LAYER_VILLAGE_FOREGROUND});
        // The player spins back and forth through the turn frames.
        w.turnTimer = static_cast<int16_t>(w.turnTimer + step);
        if (w.turnTimer > 9 || w.turnTimer < 1) step = -step;
        return ++frames >= PAPER_SPIN_FRAMES ? LoopStep::Last : LoopStep::Next;
    });
    if (released) {
        w.turnTimer = 0;
        return;
    }
    gPlayerState.paperMode = 1;
    w.dashing = 0;
}
