// The switches, gates and timers do nothing until they are written; the
// field engine relies only on their documented results.
#include "exploration/exploration.h"

void ToggleColorSwitch(int) {}
void PressPushSwitch(int) {}
void StartTimerSwitch(int) {}
void CloseTimedGate(int) {}
void OpenGate(int) {}
void ToggleWaterFlow() {}
