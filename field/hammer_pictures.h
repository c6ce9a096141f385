// The player's hammer pictures, one set per hammer level: the swing (pose
// list PLAYER_POSE_HAMMER), the throw (pose list PLAYER_POSE_HAMMER_THROW)
// and the thrown hammer (FieldView.hammerPicture).  The graphics bank
// loads the set of the current level, and a new hammer (a chest's, a key
// item's or the harvest sisters') changes to its own at once, so that
// both show the same.
#pragma once

struct FieldView;

// Loads `level`'s set into the view's hammer lists, which the caller has
// emptied (the bank, after releasing every picture).
void LoadHammerPictures(FieldView& view, int level);

// The field's hammer pictures become `level`'s: the old ones are released
// first.
void ChangeHammerPictures(int level);

// The same for the swing and the throw only, the thrown hammer left as it
// is (a scene that hands the hammer over sets that one at its end).
void ChangeHammerPoses(int level);
