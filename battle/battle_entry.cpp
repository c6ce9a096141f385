#include "battle/battle_entry.h"

#include "battle/battle_types.h"
#include "shell/globals.h"

int SelectDefaultTarget() {
    for (int i = 0; i < gEnemyCount && i < ENEMY_SLOT_COUNT; ++i) {
        const EnemySlot& e = gEnemies[i];
        if (e.alive && IsReachableAltitude(e.altitude)) {
            gTarget = static_cast<uint8_t>(i);
            return i;
        }
    }
    gTarget = NO_TARGET;
    return gEnemyCount;
}
