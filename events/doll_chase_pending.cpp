// The scripted doll chase does nothing until it is written.
#include "events/story_events.h"

void RunScriptedFieldSequence() {}
