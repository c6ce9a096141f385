// One frame of the field: every actor's movement, contacts, battles and
// the services that objects trigger, and the field's draw layers.  It
// never flips; the field loop does.  Every blocking screen the field opens
// runs inside this frame (or inside player control), and the frame goes on
// from where it was when that screen returns.
#pragma once

void UpdateFieldFrame();

// The field's falling rule, once gravity is added: a fall faster than `cap`
// is cut to it; GameWorld.falling is set while the player goes down and
// cleared when he has no vertical speed (rising leaves it as it was).
void CapPlayerFall(double cap);

// The torch's contact test: while the torch is lit, every burnable
// obstacle the flame reaches is burnt.  The field frame calls it once a
// frame, after the partner and the player are drawn.
void BurnObstaclesWithTorch();
