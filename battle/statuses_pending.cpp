// Statuses are not kept yet.
#include "battle/statuses.h"

// The absent answers of the two finds differ, 255 and 0, so callers see no status held.
uint8_t FindEnemyStatus(int, StatusId) { return STATUS_NOT_FOUND; }
int FindPlayerStatus(StatusId) { return 0; }
void RemoveEnemyStatus(int, int) {}
void ApplyEnemyStatus(int, StatusId, int8_t, int8_t) {}
void ApplyPlayerStatus(int, StatusId, int8_t, int8_t) {}
bool InflictStatusOnHit(int) { return false; }
void EndTurn() {}
