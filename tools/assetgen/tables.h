// The data tables under Data/ that are not per stage: the item, badge and
// card master lists and the enemy list.
#pragma once

class Output;

void WriteTables(Output& out);
