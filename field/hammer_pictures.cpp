#include "field/hammer_pictures.h"

#include "field/field_view.h"
#include "platform/platform.h"
#include "shell/globals.h"

namespace {

// Level 0 swings the plain hammer and has none to throw (its thrown-hammer
// handle is 0: one kept from an earlier bank would have been released with
// it).  The throw starts with the level's own picture; the plain and the
// super hammer end it with the super hammer's, the ultra hammer with its
// own, as the harvest sisters' scene hands it over: a bank reloaded later
// shows the same throw.
struct HammerSet {
    const char* swingStart;
    const char* swingEnd;     // shown twice
    const char* landing;      // nullptr: none
    const char* throwStart;   // nullptr: none
    const char* throwEnd;     // shown twice
    const char* thrown;       // nullptr: no thrown hammer
};

constexpr HammerSet HAMMER_SETS[] = {
    {"Velka-NAttack1.png", "Velka-NAttack2.png", nullptr, nullptr, "Velka-SHammer2.png", nullptr},
    {"Velka-NAttack1S.png", "Velka-NAttack2S.png", "Velka-DokanS.png", "Velka-SHammer1.png", "Velka-SHammer2.png",
     "Velka-SHammer.png"},
    {"Velka-NAttack1U.png", "Velka-NAttack2U.png", "Velka-DokanU.png", "Velka-UHammer1.png", "Velka-UHammer2.png",
     "Velka-UHammer.png"},
};
constexpr int LEVELS = static_cast<int>(sizeof HAMMER_SETS / sizeof HAMMER_SETS[0]);

// A level past the table is the strongest hammer's, one below it none.
const HammerSet& SetOf(int level) { return HAMMER_SETS[level < 0 ? 0 : level >= LEVELS ? LEVELS - 1 : level]; }

// The swing and the throw of `level` into the view's emptied lists.
void LoadHammerPoses(FieldView& view, int level) {
    const HammerSet& set = SetOf(level);
    FrameList& swing = view.playerPoses[PLAYER_POSE_HAMMER];
    AppendGraphic(swing, set.swingStart);
    AppendGraphic(swing, set.swingEnd, 2);
    if (set.landing) AppendGraphic(swing, set.landing);
    FrameList& thrown = view.playerPoses[PLAYER_POSE_HAMMER_THROW];
    if (set.throwStart) AppendGraphic(thrown, set.throwStart);
    AppendGraphic(thrown, set.throwEnd, 2);
}

}  // namespace

void LoadHammerPictures(FieldView& view, int level) {
    LoadHammerPoses(view, level);
    view.hammerPicture = SetOf(level).thrown ? LoadGraphic(SetOf(level).thrown) : 0;
}

void ChangeHammerPoses(int level) {
    FieldView& v = gView;
    for (FrameList* list : {&v.playerPoses[PLAYER_POSE_HAMMER], &v.playerPoses[PLAYER_POSE_HAMMER_THROW]}) {
        for (int picture : *list) ReleaseHandle(picture);
        list->clear();
    }
    LoadHammerPoses(v, level);
}

void ChangeHammerPictures(int level) {
    ChangeHammerPoses(level);
    ReleaseHandle(gView.hammerPicture);
    gView.hammerPicture = SetOf(level).thrown ? LoadGraphic(SetOf(level).thrown) : 0;
}
