// Three small hooks through which particular rooms answer the field:
// a won battle (the underground prize room's prize comes within reach; the
// dungeon's floors drop a random reward), the flooded rooms' water (the
// player sinks and is put back on safe ground) and the torch meeting a
// paper obstacle (it burns and is gone for good).
//
// The sinking and the burning draw the field's layers in their own order
// (the player sinking in his damage picture, the fire and its sparks between
// the stage objects and the actors), so they call the layers one by one.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <vector>

#include "exploration/exploration.h"
#include "field/field_scene.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/master_lists.h"
#include "field/places.h"
#include "field/stage_data.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/player_state.h"
#include "shell/sound_bank.h"

namespace {

constexpr double PI = std::numbers::pi;

// A draw that keeps rejecting its value gives up after this many tries, so
// that no generator can hold a won battle up.
constexpr int DRAW_TRIES = 1000;

// ---------------------------------------------------------------------------
// The underground prize room
// ---------------------------------------------------------------------------
// Beating its monster brings the room's first lying item down within
// reach, until that item is taken.
constexpr int16_t PRIZE_GUARD_KIND = 32;
constexpr int PRIZE_TAKEN_FLAG = 48;
constexpr double PRIZE_REACHABLE_X = 143, PRIZE_REACHABLE_Y = 690;
constexpr const char* PRIZE_SOUND = ".\\SE\\Solve.wav";

void BringPrizeWithinReach(int enemy) {
    GameWorld& w = gWorld;
    if (w.itemTakenFlags[PRIZE_TAKEN_FLAG] != 0) return;
    if (enemy < 0 || static_cast<size_t>(enemy) >= w.fieldEnemies.size()) return;
    if (w.fieldEnemies[static_cast<size_t>(enemy)].kind != PRIZE_GUARD_KIND) return;
    PlaySoundFile(PRIZE_SOUND);
    if (w.lyingItems.empty()) return;
    w.lyingItems[0].x = PRIZE_REACHABLE_X;
    w.lyingItems[0].y = PRIZE_REACHABLE_Y;
}

// ---------------------------------------------------------------------------
// The dungeon's rewards
// ---------------------------------------------------------------------------
// A bag item (never item 3), a badge the player lacks or a card, with equal
// chance, lying at one place of the floor.  Every reward shares the taken
// flag REWARD_FLAG.
constexpr double REWARD_X = 500, REWARD_Y = 250;
constexpr int REWARD_FLAG = 99;
constexpr int REWARD_ITEM_DRAW = 4, REWARD_ITEM_LEFT_OUT = 3;  // ids 1, 2, 4, 5
constexpr int REWARD_BADGE_DRAW = 33;                          // ids 1 to 34
constexpr int REWARD_CARD_DRAW = 20;                           // ids 1 to 21

LyingItemKind DrawRewardKind() {
    for (int t = 0; t < DRAW_TRIES; ++t) {
        const int k = RandomUpTo(3);
        if (k != LYING_KEY_ITEM) return static_cast<LyingItemKind>(k);
    }
    return LYING_BAG_ITEM;
}

int16_t DrawRewardItem() {
    for (int t = 0; t < DRAW_TRIES; ++t) {
        const int id = RandomUpTo(REWARD_ITEM_DRAW) + 1;
        if (id != REWARD_ITEM_LEFT_OUT) return static_cast<int16_t>(id);
    }
    return 1;
}

bool OwnsBadge(int id) {
    for (const BadgeRecord& b : gPlayerState.badges)
        if (b.id == id) return true;
    return false;
}

// The first badge id the draw could give that the player lacks; 0 when he
// owns them all.
int16_t FirstMissingRewardBadge() {
    for (int id = 1; id <= REWARD_BADGE_DRAW + 1; ++id)
        if (!OwnsBadge(id)) return static_cast<int16_t>(id);
    return 0;
}

// Only called while some badge is missing.
int16_t DrawRewardBadge() {
    for (int t = 0; t < DRAW_TRIES; ++t) {
        const int id = RandomUpTo(REWARD_BADGE_DRAW) + 1;
        if (!OwnsBadge(id)) return static_cast<int16_t>(id);
    }
    return FirstMissingRewardBadge();
}

int CardPicture(int id) {
    char path[64];
    std::snprintf(path, sizeof path, ".\\Graphic\\WS000%d.png", id);
    const int handle = LoadImageFile(path);
    return handle > 0 ? handle : 0;
}

void DropDungeonReward() {
    LyingItem reward;
    reward.x = REWARD_X;
    reward.y = REWARD_Y;
    reward.flagIndex = REWARD_FLAG;
    reward.kind = DrawRewardKind();
    // With every badge owned the badge has no candidate: the floor gives an
    // item or a card instead, with equal chance.
    if (reward.kind == LYING_BADGE && FirstMissingRewardBadge() == 0)
        reward.kind = RandomUpTo(1) == 0 ? LYING_BAG_ITEM : LYING_CARD;
    switch (reward.kind) {
        case LYING_BADGE:
            reward.id = DrawRewardBadge();
            SetLyingBadgeIcon(reward);
            break;
        case LYING_CARD:
            reward.id = static_cast<int16_t>(RandomUpTo(REWARD_CARD_DRAW) + 1);
            reward.picture = CardPicture(reward.id);
            break;
        default:
            reward.id = DrawRewardItem();
            SetLyingItemIcon(reward);
            break;
    }
    gWorld.lyingItems.push_back(reward);
}

// ---------------------------------------------------------------------------
// The water
// ---------------------------------------------------------------------------
// The raised water's pools: the player is in one when he stands on the
// pool's side of its edge and below its surface (both strictly).
struct WaterPool {
    Place place;
    bool leftOfEdge;   // the pool lies left of edgeX, else right of it
    double edgeX;
    double surfaceY;
};
constexpr WaterPool WATER_POOLS[] = {
    {PLACE_FIRST_FLOODED, true, 808, 429},
    {PLACE_SECOND_FLOODED, true, 965, 430},
    {PLACE_SECOND_FLOODED, false, 1732, 502},
};

bool InWater() {
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    if (!w.waterRaised) return false;
    for (const WaterPool& pool : WATER_POOLS) {
        if (!w.IsAt(pool.place)) continue;
        const bool side = pool.leftOfEdge ? p.x < pool.edgeX : p.x > pool.edgeX;
        if (side && p.y > pool.surfaceY) return true;
    }
    return false;
}

constexpr int SINK_FRAMES = 60;
constexpr double SINK_STEP = 0.5;   // px a frame

// Also sinks the player half a pixel.
void DrawSinkingFrame() {
    const GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    FollowCamera();
    DrawFieldScene({LAYER_BACKGROUND});
    SetTextureFilter(FILTER_BILINEAR);
    p.y += SINK_STEP;
    DrawFieldScene({LAYER_STAGE_OBJECTS, LAYER_PARTNER, LAYER_OWN, LAYER_FIELD_ENEMIES}, [&] {
        DrawImageRotated(p.x - w.cameraX, p.y - w.cameraY, 1.0, 0.0,
                         FirstPicture(gView.playerFrames[PLAYER_FRAMES_DAMAGE]), 1, w.facing == FACING_LEFT ? 1 : 0);
    });
    SetTextureFilter(FILTER_NEAREST);
    DrawFieldScene({LAYER_WATER, LAYER_DARKNESS});
}

// ---------------------------------------------------------------------------
// The burning
// ---------------------------------------------------------------------------
constexpr const char* BURN_SOUND = ".\\SE\\Burn.wav";
constexpr int BURN_FRAMES = 120;
constexpr int TORCH_REACH = 35;     // px in front of the player
constexpr int TORCH_RISE = 20;      // px above his centre
constexpr int SPARK_SLOTS = 50;     // one slot restarts every frame
constexpr double SPARK_SPEED = 4;

// The obstacle whose flag is DOOR_BEHIND_FLAG hides the mansion's door.
constexpr int DOOR_BEHIND_FLAG = 22;
constexpr double HIDDEN_DOOR_X = 700, HIDDEN_DOOR_Y = 108;
constexpr int DOOR_HALF_WIDTH = 53, DOOR_HALF_HEIGHT = 58;
constexpr const char* HIDDEN_DOOR_PICTURE = "Pausa-Door.png";

struct Spark {
    double x = 0, y = 0;     // from the fire point
    double vx = 0, vy = 0;
};
struct SparkSlot {
    Spark sparks[2];
};

double RandomDirection() { return RandomUpTo(360) / 180.0 * PI; }

void RestartSlot(SparkSlot& slot) {
    for (Spark& s : slot.sparks) s = Spark{};
    const double a = RandomDirection();
    const double b = RandomDirection();
    slot.sparks[0].vx = SPARK_SPEED * std::cos(a);
    slot.sparks[0].vy = SPARK_SPEED * std::sin(a);
    slot.sparks[1].vx = SPARK_SPEED * std::cos(b);
    slot.sparks[1].vy = SPARK_SPEED * std::sin(b);
}

StageObject MakeHiddenDoor() {
    StageObject door;
    door.type = OBJECT_DOOR;
    door.x = HIDDEN_DOOR_X;
    door.y = HIDDEN_DOOR_Y;
    door.centreX = static_cast<int>(HIDDEN_DOOR_X);
    door.centreY = static_cast<int>(HIDDEN_DOOR_Y);
    door.halfWidth = DOOR_HALF_WIDTH;
    door.halfHeight = DOOR_HALF_HEIGHT;
    door.pictures = {LoadGraphic(HIDDEN_DOOR_PICTURE)};
    return door;
}

// The burnt obstacle keeps its place in the list, so the objects after it
// keep theirs: it becomes an object that is neither drawn nor solid and
// that nothing acts on.
void LeaveBurntObstacle(StageObject& o) {
    gWorld.grid.Fill(static_cast<int>(o.x) - o.halfWidth, static_cast<int>(o.y) - o.halfHeight,
                     static_cast<int>(o.x) + o.halfWidth, static_cast<int>(o.y) + o.halfHeight, 0);
    std::vector<int> pictures;
    pictures.swap(o.pictures);
    for (int picture : pictures) ReleaseStagePicture(picture);
    o.type = OBJECT_REMOVED;
    o.halfWidth = o.halfHeight = 0;
    o.timer = 0;
}

}  // namespace

void OnFieldEnemyDefeated(int enemy) {
    const GameWorld& w = gWorld;
    if (w.IsAt(PLACE_PRIZE_BALL)) BringPrizeWithinReach(enemy);
    else if (w.world == WORLD_DUNGEON) DropDungeonReward();
}

void CheckWaterFall() {
    const GameWorld& w = gWorld;
    PlayerState& p = gPlayerState;
    if (!InWater()) return;
    RunTimedLoop(SINK_FRAMES, [](int) { DrawSinkingFrame(); });
    p.x = w.respawnX;
    p.y = w.respawnY;
    p.vx = p.vy = 0;
}

void BurnObstacle(int object) {
    GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    if (object < 0 || static_cast<size_t>(object) >= w.stageObjects.size()) return;
    if (w.stageObjects[static_cast<size_t>(object)].type != OBJECT_PAPER_OBSTACLE) return;
    const auto obstacle = [&]() -> StageObject& { return w.stageObjects[static_cast<size_t>(object)]; };

    int width = 0, height = 0;
    GetImageSize(FirstPicture(obstacle().pictures), &width, &height);
    const int quarterWidth = width / 4, quarterHeight = height / 4;
    const int flag = obstacle().flagIndex;

    const int sound = PlaySoundFile(BURN_SOUND);
    const bool left = w.facing == FACING_LEFT;
    const int fireX = static_cast<int>(p.x + (left ? -TORCH_REACH : TORCH_REACH));
    const int fireY = static_cast<int>(p.y - TORCH_RISE);

    std::vector<SparkSlot> slots(SPARK_SLOTS);
    int next = 0, lit = 0;
    RunTimedLoop(BURN_FRAMES, [&](int) {
        FieldView& v = gView;
        v.DrawFieldBackground();
        SetTextureFilter(FILTER_BILINEAR);
        v.DrawNpcs();
        v.DrawStageObjects();
        DrawImageRotated(p.x + (left ? -TORCH_REACH : TORCH_REACH) - w.cameraX, p.y - TORCH_RISE - w.cameraY, 1.0,
                         0.0, v.firePicture, 1, left ? 1 : 0);

        RestartSlot(slots[static_cast<size_t>(next)]);
        next = (next + 1) % SPARK_SLOTS;
        if (lit < SPARK_SLOTS) ++lit;
        // Sparks show only over the middle of the obstacle.
        const StageObject& o = obstacle();
        for (int k = 0; k < lit; ++k) {
            for (Spark& s : slots[static_cast<size_t>(k)].sparks) {
                s.x += s.vx;
                s.y += s.vy;
                if (std::fabs(o.x - (fireX + s.x)) < quarterWidth && std::fabs(o.y - (fireY + s.y)) < quarterHeight)
                    DrawImageRotated(fireX + s.x - w.cameraX, fireY + s.y - w.cameraY, 1.0, 0.0, v.firePicture, 1, 0);
            }
        }

        v.DrawFieldEnemies();
        v.DrawPartner(PARTNER_POSE_IDLE, w.facing, 0, 0, 0, 0);
        v.DrawPlayer(w.facing, 0, 0, 0, 0);
        SetTextureFilter(FILTER_NEAREST);
    });

    if (flag >= 0 && flag < OBJECT_FLAG_COUNT) w.objectFlags[flag] = 1;
    LeaveBurntObstacle(obstacle());
    if (flag == DOOR_BEHIND_FLAG) w.stageObjects.push_back(MakeHiddenDoor());
    // The sound stops with the burning, unless another has taken its slot.
    if (gSoundBank.oneShot == sound) StopSoundFile();
}
