// The inn's and the shop's counters do nothing until the village services
// are written.
#include "exploration/exploration.h"

void VisitInn() {}
void VisitShop() {}
