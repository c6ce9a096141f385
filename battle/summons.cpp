// The summoner's call for help.  Every hit on it calls SummonEnemy for that
// frame; a hit after a pause of more than half a second starts a new
// summon, and the hits of one attack (closer together) carry the summon
// under way on: the new enemy flies in from slot 3 while its picture grows,
// and it takes part from the twelfth call.  What a summon remembers between
// calls lives in gBossState.
#include "battle/summons.h"

#include <algorithm>
#include <cstdio>

#include "battle/battle_slots.h"
#include "battle/battle_types.h"
#include "battle/battle_sprites.h"
#include "battle/battle_view.h"
#include "battle/enemy_list.h"
#include "field/field_view.h"
#include "platform/platform.h"
#include "shell/globals.h"

namespace {

constexpr int SUMMONED_KIND = 48;
// Slots 0..SUMMON_SLOTS - 1 take part in summons; slot 3 is where the new
// enemy flies in from.
constexpr int SUMMON_SLOTS = 4;
constexpr int FLY_FROM_SLOT = 3;
// Calls closer together than this carry on the same summon.
constexpr int NEW_SUMMON_AFTER_MS = 500;
// The calls the flight takes; the enemy joins on the call that passes
// SUMMON_JOIN_STEP - 1, and its picture is drawn up to this step.
constexpr int SUMMON_JOIN_STEP = 12;
// A summon that could not start: nothing flies, nothing joins.
constexpr int SUMMON_NONE_STEP = SUMMON_JOIN_STEP + 1;
constexpr float SLOT_0_HOME_X = 317;
constexpr int SUMMON_GAP = 20;
constexpr int HIGH_AIR_SUMMON_LIFT = 100;
constexpr int LOW_AIR_SUMMON_LIFT = 20;

// Living and in the battle: a slot at or past gEnemyCount holds nothing
// that takes part, whatever an earlier battle left in it.
bool TakesPart(int slot) { return slot < EnemySlotsInUse() && gEnemies[slot].alive != 0; }

int CountTakingPart() {
    int n = 0;
    for (int slot = 0; slot < SUMMON_SLOTS; ++slot) n += TakesPart(slot);
    return n;
}

int FirstFreeSlot() {
    for (int slot = 0; slot < SUMMON_SLOTS; ++slot)
        if (!TakesPart(slot)) return slot;
    return -1;
}

// The home of the new enemy in `slot`: right of its left-hand neighbour
// (slot 0 at a fixed place), standing on the ground line.
void PlaceHome(int slot) {
    EnemySlot& e = gEnemies[slot];
    int w = 0, h = 0;
    GetEnemyImageSize(slot, &w, &h);
    if (slot > 0) {
        int leftW = 0, leftH = 0;
        GetEnemyImageSize(slot - 1, &leftW, &leftH);
        e.homeX = gEnemies[slot - 1].x + static_cast<float>(leftW / 2 + w / 2 + SUMMON_GAP);
    } else {
        e.homeX = SLOT_0_HOME_X;
    }
    int lift = 0;
    if (e.altitude == ALTITUDE_HIGH_AIR) lift = HIGH_AIR_SUMMON_LIFT;
    if (e.altitude == ALTITUDE_LOW_AIR) lift = LOW_AIR_SUMMON_LIFT;
    e.homeY = static_cast<float>(BATTLE_GROUND_Y - h / 2 - lift);
}

// A fresh enemy in `slot`, not taking part until its flight ends.  False
// (the slot untouched) when its enemy-list row cannot be read.
bool StartSummon(int slot) {
    EnemySlot read = gEnemies[slot];
    read.kind = SUMMONED_KIND;
    if (!ReadEnemyListRow(SUMMONED_KIND, read)) {
        std::fprintf(stderr, "warning: the summoned enemy of kind %d cannot be read; nobody comes\n", SUMMONED_KIND);
        return false;
    }
    EnemySlot& e = gEnemies[slot];
    e = std::move(read);
    // The charge, the reward flag and the bonuses stay as the slot had them.
    e.alive = 0;
    e.defeatShown = 0;
    gPendingDamage[slot] = 0;
    e.pose = 0;
    e.hp = e.maxHp;
    e.statuses.clear();
    e.baseDefence = e.defence;
    e.bShotSchedule.clear();
    e.cShotSchedule.clear();
    PlaceHome(slot);
    const EnemySlot& from = gEnemies[FLY_FROM_SLOT];
    e.x = from.x;
    e.y = from.y;
    e.vx = (e.homeX - e.x) / SUMMON_JOIN_STEP;
    e.vy = (e.homeY - e.y) / SUMMON_JOIN_STEP;
    return true;
}

// One step toward home; once past it in the direction of motion, on it.
float StepToward(float at, float velocity, float home) {
    at += velocity;
    if ((velocity > 0 && at > home) || (velocity < 0 && at < home)) at = home;
    return at;
}

}  // namespace

void SummonEnemy(int) {
    if (CountTakingPart() >= SUMMON_SLOTS) return;
    BossState& s = gBossState;
    const int now = GetMillisecondClock();
    if (now - s.summonClock > NEW_SUMMON_AFTER_MS) {
        s.summonStep = 0;
        if (s.summonSlot >= 0 && s.summonSlot < ENEMY_SLOT_COUNT) {
            EnemySlot& last = gEnemies[s.summonSlot];
            last.x = last.homeX;
            last.y = last.homeY;
        }
        const int slot = FirstFreeSlot();
        if (!StartSummon(slot)) {
            s.summonStep = SUMMON_NONE_STEP;
            s.summonClock = now;
            return;
        }
        s.summonSlot = static_cast<int8_t>(slot);
    }
    if (s.summonSlot < 0 || s.summonSlot >= ENEMY_SLOT_COUNT) s.summonSlot = 0;
    const int slot = s.summonSlot;
    EnemySlot& e = gEnemies[slot];
    e.x = StepToward(e.x, e.vx, e.homeX);
    e.y = StepToward(e.y, e.vy, e.homeY);
    if (s.summonStep <= SUMMON_JOIN_STEP) {
        const int picture = FirstPicture(EnemyFrames(SUMMONED_KIND, ENEMY_FRAMES_MOVING));
        const double scale = std::min(1.0, static_cast<double>(s.summonStep) / SUMMON_JOIN_STEP);
        if (picture > 0) DrawImageRotated(e.x, e.y, scale, 0.0, picture, 1, 0);
    }
    s.summonClock = now;
    ++s.summonStep;
    // Only on the call that passes the last flight step: a later hit of the
    // same attack must not bring back an enemy beaten since.
    if (s.summonStep == SUMMON_JOIN_STEP) JoinSummonedEnemy(slot);
}
