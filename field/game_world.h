// The field and world state: input, the player's control and physics
// state, the current stage, the story counters, the save slot, the camera,
// the collision grid, the stage vectors, the saved flag arrays and the
// partner's field position.
#pragma once

#include <cstdint>
#include <set>
#include <tuple>
#include <vector>

#include "field/collision_grid.h"
#include "field/places.h"
#include "field/stage_records.h"

constexpr int ITEM_FLAG_COUNT = 192;
constexpr int OBJECT_FLAG_COUNT = 256;
constexpr int BADGE_TRADE_SLOTS = 16;
constexpr int ITEM_ID_SLOTS = 10;
constexpr int PARTNER_TRAIL_LENGTH = 100;

// The field enemies beaten in this game, by world, area and the enemy's
// line in its area's table, so that however many enemies an area holds no
// two share an entry.  Beaten enemies load inactive; the record is not
// saved, and a new game clears it.
class DefeatRecord {
public:
    bool Has(int world, int area, int enemy) const { return beaten_.count({world, area, enemy}) != 0; }
    void Add(int world, int area, int enemy) { beaten_.insert({world, area, enemy}); }
    void Clear() { beaten_.clear(); }

private:
    std::set<std::tuple<int, int, int>> beaten_;
};

struct GameWorld {
    uint32_t pad = 0;
    uint32_t prevPad = 0;
    uint8_t dashing = 0;
    int walkCounter = 0;
    int playerMargin = 0;
    int pickupHalfWidth = 0;
    float gravity = 0;
    int invincibleTimer = 0;
    uint8_t falling = 0;
    uint8_t airborne = 0;
    uint8_t hudShown = 0;
    uint8_t blockFragmentsFlying = 0;
    int waveTimer = 0;
    int hudOffset = 0;
    int hudSlideStep = 0;
    int pushCounter = 0;
    uint8_t itemTakenFlags[ITEM_FLAG_COUNT] = {};
    uint8_t objectFlags[OBJECT_FLAG_COUNT] = {};
    uint8_t badgeTradeSold[BADGE_TRADE_SLOTS] = {};
    DefeatRecord defeatedEnemies;
    uint8_t itemBuyCount[ITEM_ID_SLOTS] = {};
    double partnerX = 0, partnerY = 0;
    double partnerVX = 0, partnerVY = 0;
    double partnerBobSpeed = 0;
    uint8_t partnerAirborne = 0;
    std::vector<FieldEnemy> fieldEnemies;
    std::vector<LyingItem> lyingItems;
    std::vector<FieldEnemy> npcs;
    CollisionGrid grid;
    int stageWidth = 0, stageHeight = 0;
    int maskImage = 0;
    uint8_t fieldEnemyCount = 0;
    int cameraX = 0, cameraY = 0;
    int16_t respawnX = 0, respawnY = 0;
    int16_t world = 0, area = 0;
    int16_t storyProgress = 0;
    int16_t sideProgress = 0;
    uint8_t saveSlot = 0;
    uint8_t continueFromSave = 0;
    int musicFadeIn = 0;
    uint8_t houseInterior = 0;   // 0 none, 1 inn, 2 shop, 3 hut
    Facing facing = FACING_RIGHT;
    Facing prevFacing = FACING_RIGHT;
    Facing partnerFacing = FACING_RIGHT;   // during an ability
    int16_t turnTimer = 0;
    uint8_t partnerAbilityState = 0;
    int dustFrame = 0;
    int dustX = 0, dustY = 0;
    Facing boomerangFacing = FACING_RIGHT;   // the player's, when the hammer was thrown
    uint8_t boomerangActive = 0;
    double boomerangX = 0, boomerangY = 0;
    double boomerangVX = 0, boomerangVY = 0;
    double boomerangAngle = 0;
    uint8_t torchLit = 0;
    int16_t actionTimer = 0;
    uint8_t pushedBlock = 0;     // index + 1 of the push block held, 0 none
    uint8_t darkRoom = 0;
    uint8_t waterRaised = 0;
    double lastLiftY = 0;        // y of the last sunflower lift placed; -100 after a stage load
    std::vector<StageObject> stageObjects;
    std::vector<Hazard> hazards;
    DebrisParticle sparkles[4];
    std::vector<DebrisGroup> effects;
    double partnerTrailX[PARTNER_TRAIL_LENGTH] = {};
    double partnerTrailY[PARTNER_TRAIL_LENGTH] = {};
    int partnerTrailIndex = 0;

    // A new game's state, then the chosen save file, then the stage.  A
    // damaged file clears continueFromSave: the game starts new.
    void StartGame();

    // The stage the party stands in.
    Place Here() const { return {world, area}; }
    bool IsAt(Place p) const { return Here() == p; }
};
