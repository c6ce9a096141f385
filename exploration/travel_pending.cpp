// The travel menu does nothing until it is written.
#include "exploration/exploration.h"

void RunTravelMenu() {}
