// One frame of the field: every actor's movement, contacts, pickups and
// the field's draw layers.  It never flips; the field loop does.
#pragma once

void UpdateFieldFrame();
