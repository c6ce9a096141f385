/*
 * Moves the stage objects frame by frame and plays out what happens when the player strikes or
 * breaks one, all on the shared gWorld, gPlayerState and gView. UpdateObjectTimers advances lifts,
 * timer switches and the bounces that HitItemBlock starts. RunBlockBounce instead runs its own
 * frame loop, and BumpObject and UseHealBlock wait for it. The two Break functions are called once
 * to start, which turns the object into four debris pieces and erases it, and then once a frame to
 * move the pieces. Objects are named by index, and an index holds only until the next removal.
 */
#include "field/stage_objects.h"

#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>

#include "exploration/exploration.h"
#include "field/collision.h"
#include "field/field_constants.h"
#include "field/field_frame.h"
#include "field/field_scene.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/master_lists.h"
#include "field/stage_data.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr int BOUNCE_FRAMES = 10;     // up 4 px a frame for 5 frames, down for 5
constexpr int BOUNCE_STEP = 4;
constexpr double BUMP_FALL_CAP = 32;
constexpr int HAMMER_SOUND_FRAME = 5;   // the swing sounds at this action frame
constexpr int HEAL_MIN_FRAMES = 61;
constexpr int DEBRIS_DEPTH = 200;     // debris is done this far below the stage
// Repeated adding of fractional steps may miss the start point by a rounding error, so being this
// near counts as back.
constexpr double LIFT_START_EPSILON = 0.01;

bool ValidObject(int object) {
    return object >= 0 && object < static_cast<int>(gWorld.stageObjects.size());
}

// Does no range check, so callers test ValidObject first. The reference must not be kept across
// anything that adds or removes stage objects.
StageObject& Object(int object) { return gWorld.stageObjects[static_cast<size_t>(object)]; }

// The bounce offset of a struck object for bounce frame f (1..10).
double BounceStep(int f) {
    if (f >= 1 && f <= 5) return -BOUNCE_STEP;
    if (f >= 6 && f <= BOUNCE_FRAMES) return BOUNCE_STEP;
    return 0;
}

// Here radius and angularSpeed are the x and y steps per frame, and valueA and valueB the farthest
// distances from the start. With radius 3 and valueA 100 the lift turns at 102 after 34 frames,
// and 34 frames later it is back at 0 and turns again. Each axis turns on its own.
void MoveLiftOnLine(StageObject& o) {
    o.x += o.radius;
    o.y += o.angularSpeed;
    const double dx = std::fabs(o.x - o.centreX), dy = std::fabs(o.y - o.centreY);
    if (dx >= o.valueA) o.radius = -o.radius;
    if (dy >= o.valueB) o.angularSpeed = -o.angularSpeed;
    // Back at the start point: turn again, so the lift shuttles between the
    // start and the far end.
    if (dx < LIFT_START_EPSILON) o.radius = -o.radius;
    if (dy < LIFT_START_EPSILON) o.angularSpeed = -o.angularSpeed;
}

// Here angularSpeed is in degrees per frame. The circle's middle lies one radius below (centreX,
// centreY), so that point is the top of the path, and phase 0 is its rightmost point.
void MoveLiftOnCircle(StageObject& o) {
    constexpr double PHASE_WRAP = 100000 * std::numbers::pi;
    o.phase += o.angularSpeed * std::numbers::pi / 180.0;
    // The limit is 50000 whole turns, so going back to 0 shifts the lift by less than one frame's
    // step while keeping the phase from growing without end.
    if (std::fabs(o.phase) >= PHASE_WRAP) o.phase = 0;
    o.x = o.centreX + o.radius * std::cos(o.phase);
    o.y = o.centreY + o.radius + o.radius * std::sin(o.phase);
}

// The layer list has none of the player layers RunBlockBounce draws; the lambda puts the healing
// picture at the player's position instead.
void DrawHealingFrame(int picture) {
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    DrawFieldScene({LAYER_BACKGROUND, LAYER_OBJECTS_OR_HOUSE, LAYER_NPCS_IN_VILLAGE_SQUARE, LAYER_PARTNER, LAYER_OWN,
                    LAYER_FIELD_ENEMIES, LAYER_HOUSE_DOORS_SEEN_THROUGH, LAYER_STATUS_BAR},
                   [&] { DrawImageRotated(p.x - w.cameraX, p.y - w.cameraY, 1.0, 0.0, picture, 1, w.facing == FACING_LEFT); });
}

// The broken object's box is freed in the grid, exactly the cells the
// stage load stamped.
void FreeObjectCells(const StageObject& o) {
    // The box comes from the current position, so the object has to stand where it was stamped
    // when it breaks.
    const int x = static_cast<int>(o.x), y = static_cast<int>(o.y);
    gWorld.grid.Fill(x - o.halfWidth, y - o.halfHeight, x + o.halfWidth, y + o.halfHeight, 0);
}

void SetObjectFlag(int flagIndex) {
    // An index outside the table is ignored, so such an object breaks without being recorded.
    if (flagIndex >= 0 && flagIndex < OBJECT_FLAG_COUNT) gWorld.objectFlags[flagIndex] = 1;
}

// The four pieces of a broken object at its quarter points, flying apart.
void PlaceDebris(const StageObject& o, DebrisParticle (&pieces)[4]) {
    // Whole-number halves: a halfWidth of 25 puts the pieces 12 px either side of the centre.
    const int qx = o.halfWidth / 2, qy = o.halfHeight / 2;
    const struct {
        int sx, sy;
        double vx, vy;
    } corners[4] = {{-1, -1, -8, -10}, {1, -1, 8, -10}, {-1, 1, -8, -5}, {1, 1, 8, -5}};
    for (int i = 0; i < 4; ++i) {
        DebrisParticle& d = pieces[i];
        d.kind = o.type;
        d.x = o.x + corners[i].sx * qx;
        d.y = o.y + corners[i].sy * qy;
        d.vx = corners[i].vx;
        d.vy = corners[i].vy;
        // The upper pieces start at -10 and so rise for 20 frames, 105 px in all; the lower ones
        // start at -5 and rise for 10 frames, 27.5 px.
        d.gravity = 0.5;
    }
}

void ReplaceParticlePicture(const char* file) {
    // Big blocks and pound blocks share this one handle, so the old picture is released before
    // each load. A null file leaves the handle at 0.
    ReleaseHandle(gView.particlePicture);
    gView.particlePicture = file ? LoadGraphic(file) : 0;
}

const char* BigBlockDebrisFile(StageObjectType type) {
    switch (type) {
        case OBJECT_BIG_BLOCK: return "BigBlockNP.png";
        case OBJECT_EXPLOSIVE_ROCK: return "Bakuhatsu-iwaP.png";
        case OBJECT_SUPER_BIG_BLOCK: return "BigBlockSP.png";
        case OBJECT_ULTRA_BIG_BLOCK: return "BigBlockUP.png";
        default: return nullptr;
    }
}

// Moves each piece still above the line; true when any piece is past it.
bool MoveDebris(DebrisParticle (&pieces)[4]) {
    // A stage 480 px high gives a line at y 680. A piece past it stops moving, and the callers
    // then end the whole set, even if other pieces are still above.
    const double line = gWorld.stageHeight + DEBRIS_DEPTH;
    bool done = false;
    for (DebrisParticle& d : pieces) {
        if (d.y < line) {
            d.x += d.vx;
            d.y += d.vy;
            d.vy += d.gravity;
        }
        if (!(d.y < line)) done = true;
    }
    return done;
}

void RemoveObject(int object) { RemoveStageObject(static_cast<size_t>(object)); }

}  // namespace

void UpdateObjectTimers() {
    // A gate scene runs inside this loop; the objects are looked up by index
    // each time.
    for (size_t i = 0; i < gWorld.stageObjects.size(); ++i) {
        StageObject* o = &gWorld.stageObjects[i];
        if (o->type == OBJECT_PUSH_BLOCK) continue;
        if (o->type == OBJECT_TIMER_SWITCH && o->timer > 0) {
            ++o->timer;
            // Whole seconds at 60 frames each: with param 3 the gate closes when the timer reaches
            // 180.
            if (o->param - o->timer / 60 == 0) {
                CloseTimedGate(1);
                // The gate scene may have changed the vector, so the old pointer is not used again
                // and the index is checked before the new lookup.
                if (i >= gWorld.stageObjects.size()) break;
                o = &gWorld.stageObjects[i];
            }
        }
        if (o->type == OBJECT_LIFT) {
            // A lift with any other param stands still.
            if (o->param == 0) MoveLiftOnLine(*o);
            else if (o->param == 1) MoveLiftOnCircle(*o);
        }
        if (o->bumpTimer > 0) {
            // Started at 1, the timer gives five steps of -4 and five of +4, so the block rises 20
            // px and is back at its height when the timer returns to 0.
            o->y += BounceStep(o->bumpTimer);
            ++o->bumpTimer;
            if (o->bumpTimer > BOUNCE_FRAMES) o->bumpTimer = 0;
        }
    }
}

bool RunBlockBounce(int object, BlockBounce kind) {
    GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    // Kept because the loop may end in mid-bounce, when the steps taken so far do not add up to
    // zero.
    const double restY = ValidObject(object) ? Object(object).y : 0;
    // The action timer stands still while the block bounces: a swing caught
    // at its sounding frame sounds once, not every frame.
    if (w.actionTimer == HAMMER_SOUND_FRAME) PlaySoundHandle(gSoundBank.hammerSound, PLAY_BACKGROUND, 1);
    int frame = 0;
    uint32_t previous = w.pad;
    const bool open = RunFrameLoop(previous, [&](const FrameInput&) {
        ++frame;
        p.vy += w.gravity;
        CapPlayerFall(BUMP_FALL_CAP);
        if (p.vx == 0) w.dashing = 0;
        // After frame 10 the step is 0, so the block rests while the player is still falling.
        if (ValidObject(object)) Object(object).y += BounceStep(frame);

        // The save block always moves the player with his full box.
        const CollisionMode mode =
            p.paperMode && kind != BlockBounce::SAVE_BLOCK ? COLLIDE_FLAT_PLAYER : COLLIDE_NORMAL;
        gCollider.MoveActorWithCollision(p.x, p.y, p.vx, p.vy, -1,
                                         FirstPicture(gView.playerFrames[PLAYER_FRAMES_STANDING]), w.airborne,
                                         mode, HANDLE_PLAYER);
        // Landing is the usual way out, and it can come before the bounce is over. This frame
        // returns before anything is drawn.
        if (!w.airborne) return LoopStep::Exit;
        // Struck while jumping over a pit, the player would fall for ever:
        // back to the last safe place, as the field frame does.
        if (p.y >= w.stageHeight + FALL_OUT_DEPTH) {
            p.x = w.respawnX;
            p.y = w.respawnY;
            p.vx = p.vy = 0;
            return LoopStep::Exit;
        }

        switch (kind) {
            case BlockBounce::BUMP:
                DrawFieldScene({LAYER_BACKGROUND, LAYER_STAGE_OBJECTS, LAYER_NPCS, LAYER_FIELD_ENEMIES, LAYER_PARTNER,
                                LAYER_PLAYER_BLINKING, LAYER_WATER, LAYER_DARKNESS});
                break;
            case BlockBounce::HEAL_BLOCK:
                DrawFieldScene({LAYER_BACKGROUND, LAYER_STAGE_OBJECTS, LAYER_PARTNER, LAYER_PLAYER_BLINKING});
                break;
            case BlockBounce::SAVE_BLOCK:
                DrawFieldScene({LAYER_BACKGROUND, LAYER_STAGE_OBJECTS, LAYER_NPCS, LAYER_FIELD_ENEMIES, LAYER_PARTNER,
                                LAYER_PLAYER_OR_SWING, LAYER_VILLAGE_FOREGROUND});
                break;
            case BlockBounce::SUPER_BLOCK:
                DrawFieldScene({LAYER_BACKGROUND, LAYER_STAGE_OBJECTS, LAYER_NPCS, LAYER_FIELD_ENEMIES, LAYER_PARTNER,
                                LAYER_PLAYER_OR_SWING, LAYER_WATER, LAYER_DARKNESS});
                break;
        }
        return LoopStep::Next;
    });
    // The save block and the super block come back to whole pixels.
    const bool wholePixels = kind == BlockBounce::SAVE_BLOCK || kind == BlockBounce::SUPER_BLOCK;
    // For example, a save block that rested at 311.6 ends at 311, while a bumped block goes back
    // to 311.6.
    if (ValidObject(object)) Object(object).y = wholePixels ? std::trunc(restY) : restY;
    return open;
}

void BumpObject(int object) {
    if (!ValidObject(object)) return;
    RunBlockBounce(object, BlockBounce::BUMP);
}

void UseHealBlock(int object) {
    if (!ValidObject(object)) return;
    PlayerState& p = gPlayerState;
    const int picture = LoadGraphic("Velka-Sekichu.png");
    // Spirit is filled at once, before the bounce; HP waits for the loop after it.
    p.spiritPower = p.maxSpiritPower;
    PlaySoundFile(".\\SE\\HealBlock.wav");
    RunBlockBounce(object, BlockBounce::HEAL_BLOCK);

    int frame = 0;
    uint32_t previous = gWorld.pad;
    RunFrameLoop(previous, [&](const FrameInput&) {
        ++frame;
        if (p.hp < p.maxHp) ++p.hp;
        DrawHealingFrame(picture);
        // Both conditions must hold: 10 missing points are back after 10 frames but the loop runs
        // to 61, while 90 missing points take 90 frames.
        return frame >= HEAL_MIN_FRAMES && p.hp >= p.maxHp ? LoopStep::Last : LoopStep::Next;
    });
    ReleaseHandle(picture);
}

void HitItemBlock(int object) {
    if (!ValidObject(object)) return;
    StageObject& block = Object(object);
    if (block.type == OBJECT_EMPTY_BLOCK) return;
    // Only starts the bounce; UpdateObjectTimers carries it out over the next frames, so this
    // function does not block.
    ++block.bumpTimer;

    const int id = block.param;
    LyingItem item;
    item.x = block.x;
    item.y = block.y - 50;
    item.vx = 4.0;
    item.vy = -15.0;
    item.id = static_cast<int16_t>(id);
    // The index travels with the item; the flag itself is not set here.
    item.flagIndex = block.flagIndex;
    if (block.type == OBJECT_ITEM_BLOCK) {
        item.kind = LYING_BAG_ITEM;
        const char* file = nullptr;
        switch (id) {
            case 1: file = "Item-Momo.png"; break;
            case 2: case 3: file = "Item-MomoS.png"; break;
            case 4: file = "Item-Kaminari.png"; break;
            case 5: file = "Item-Potion.png"; break;
            case 6: file = "Item-ModoruGate.png"; break;
            default: break;  // no picture: the item is there but unseen
        }
        item.picture = file ? LoadGraphic(file) : 0;
    } else if (block.type == OBJECT_HIDDEN_ITEM_BLOCK) {
        // A hidden block holds one of the first four key items; anything
        // else stays inside it.
        if (id < 1 || id > 4) return;
        item.kind = LYING_KEY_ITEM;
        const char* file = nullptr;
        switch (id) {
            case 1: file = "Item-SHammerKey.png"; break;
            case 2: file = "BadgeParts1.png"; break;
            case 3: file = "BadgeParts2.png"; break;
            case 4: file = "BadgeParts3.png"; break;
            default: break;
        }
        item.picture = file ? LoadGraphic(file) : 0;
    } else {
        // Every type other than the two above ends up here, so the caller must pass only blocks
        // that hold something.
        item.kind = LYING_BADGE;
        SetLyingBadgeIcon(item);
    }
    gWorld.lyingItems.push_back(item);

    // The change of type is what makes a block give its content once: the next hit returns at the
    // check for an empty block.
    block.type = OBJECT_EMPTY_BLOCK;
    const int empty = LoadGraphic("EmptyBlock.png");
    if (block.pictures.empty()) block.pictures.push_back(empty);
    else ReplaceStagePicture(block.pictures[0], empty);
}

void BreakBigBlock(int object, uint8_t update, uint8_t start) {
    if (start && ValidObject(object)) {
        // All the steps work from a copy, and the removal comes last, because after it the index
        // names the next object or none.
        const StageObject o = Object(object);
        PlaceDebris(o, gWorld.sparkles);
        ReplaceParticlePicture(BigBlockDebrisFile(o.type));
        FreeObjectCells(o);
        PlaySoundHandle(gSoundBank.blockCrashSound, PLAY_BACKGROUND, 1);
        SetObjectFlag(o.flagIndex);
        RemoveObject(object);
    }
    // Not an else: a call with both start and update set also moves the new pieces once.
    if (update && MoveDebris(gWorld.sparkles)) gWorld.blockFragmentsFlying = 0;
}

void BreakPoundBlock(int object, uint8_t update, uint8_t start) {
    if (start) {
        if (!ValidObject(object)) return;
        const StageObject o = Object(object);
        DebrisGroup group;
        PlaceDebris(o, group.particles);
        group.active = 1;
        gWorld.effects.push_back(group);
        // Any other type leaves the debris picture at 0.
        ReplaceParticlePicture(o.type == OBJECT_POUND_BLOCK ? "BlockNP.png" : nullptr);
        FreeObjectCells(o);
        PlaySoundHandle(gSoundBank.blockCrashSound, PLAY_BACKGROUND, 0);
        SetObjectFlag(o.flagIndex);
        RemoveObject(object);
        // Unlike BreakBigBlock, a start call moves nothing, so a new group first moves on the next
        // update.
        return;
    }
    if (!update) return;
    std::vector<DebrisGroup>& groups = gWorld.effects;
    for (size_t i = 0; i < groups.size();) {
        // With three groups of which the second is done, the third slides into index 1 and is
        // still moved in this same pass.
        if (MoveDebris(groups[i].particles)) {
            groups[i].active = 0;
            groups.erase(groups.begin() + static_cast<std::ptrdiff_t>(i));  // the next slides into i
        } else {
            ++i;
        }
    }
}
