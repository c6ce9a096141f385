// The partners' frame lists: the current partner's field and battle
// pictures, and one standing picture at the end of every partner's idle
// list, which the menus draw as that partner's portrait.
#include <algorithm>
#include <cstdint>
#include <string>

#include "field/field_view.h"
#include "field/game_world.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

// Rebuilds the partners' picture lists for whoever is in the party's partner slot, and draws the
// victory pose from them. LoadPartnerSprites empties the lists of all partners, lets one loader
// fill those of the current partner, then adds the portraits. The loaders only append, so the
// emptying has to come first and the order of their calls is the order of the pictures.
// DrawPartnerVictoryPose reads the same lists, so a change of gPlayerState.currentPartner needs a
// new load before the pose can show.
struct PartnerLists {
    FrameList* poses;     // ten pose lists
    FrameList* attacks;   // five action lists
    FrameList& victory;
};

// "<name>-<part><n>.png" for each n.
void AppendRun(FrameList& list, const std::string& stem, std::initializer_list<int> numbers) {
    // The numbers give the order in the list and may repeat: "Pilka-A" with {1, 2} appends
    // Pilka-A1.png, then Pilka-A2.png.
    for (int n : numbers) AppendGraphic(list, stem + std::to_string(n) + ".png");
}

void LoadOmra(PartnerLists l) {
    AppendRun(l.poses[PARTNER_POSE_IDLE], "Omra-Default", {2, 3, 4, 5, 4, 3, 2});
    AppendGraphic(l.poses[PARTNER_POSE_DAMAGE], "Omra-Damage.png");
    AppendGraphic(l.poses[PARTNER_POSE_WALK], "Omra-Default1.png");
    // Only the body pose belongs here; SwingToSleeveBar loads the sleeve and the arm itself and
    // releases them after the swing.
    AppendGraphic(l.poses[PARTNER_POSE_ABILITY], "Omra-Sode.png");
    AppendRun(l.attacks[0], "Omra-Attack", {1, 2, 3, 4, 5});
    AppendGraphic(l.victory, "Omra-Victory1.png", 3);
    AppendRun(l.victory, "Omra-Victory", {2, 3, 4});
}

void LoadLorrim(PartnerLists l) {
    AppendRun(l.poses[PARTNER_POSE_IDLE], "Lorrim-Default", {2, 3, 4, 3, 2});
    AppendGraphic(l.poses[PARTNER_POSE_DAMAGE], "Lorrim-Damage.png");
    AppendGraphic(l.poses[PARTNER_POSE_WALK], "Lorrim-Default1.png");
    AppendRun(l.poses[PARTNER_POSE_ABILITY], "Lorrim-Walk", {1, 2, 3, 2});
    AppendGraphic(l.poses[PARTNER_POSE_ABILITY], "Lorrim-Damage.png");
    // The silhouette's handle goes into a pose list like the others, so the next load releases it
    // too. The path is written with its folder here, unlike the names given to AppendGraphic.
    l.poses[PARTNER_POSE_SILHOUETTE].push_back(gView.MakeWhiteSilhouette(".\\Graphic\\Lorrim-Damage.png"));
    AppendRun(l.attacks[0], "Lorrim-Walk", {1, 2, 3, 2});
    AppendGraphic(l.attacks[1], "Lorrim-CShot.png");
    AppendRun(l.victory, "Lorrim-Victory", {1, 2});
}

void LoadPilka(PartnerLists l) {
    // The follow step sizes a walker's collision box from the first picture of this idle list, so
    // a different first entry changes how Pilka collides, not just how she looks.
    AppendGraphic(l.poses[PARTNER_POSE_IDLE], "Pilka-Default1.png", 4);
    AppendRun(l.poses[PARTNER_POSE_IDLE], "Pilka-Default", {2, 3, 4, 3, 2});
    AppendGraphic(l.poses[PARTNER_POSE_DAMAGE], "Pilka-Damage.png");
    AppendGraphic(l.poses[PARTNER_POSE_WALK], "Pilka-Default1.png");
    AppendRun(l.poses[PARTNER_POSE_WALK], "Pilka-Walk", {1, 2, 3, 4, 5, 4, 3, 2});
    AppendGraphic(l.poses[PARTNER_POSE_ABILITY], "Pilka-Ability.png");
    AppendGraphic(l.poses[PARTNER_POSE_JUMP], "Pilka-Jump1.png");
    AppendRun(l.attacks[0], "Pilka-A", {1, 2});
    AppendGraphic(l.victory, "Pilka-Victory1.png", 2);
    AppendGraphic(l.victory, "Pilka-Victory2.png", 2);
}

// No ability, jump or attack pictures are added for Grenn, so those lists stay empty and code that
// reads them has to cope with that.
void LoadGrenn(PartnerLists l) {
    AppendRun(l.poses[PARTNER_POSE_IDLE], "Grenn-Default", {1, 2, 3, 2, 1});
    AppendGraphic(l.poses[PARTNER_POSE_DAMAGE], "Grenn-Damage.png");
    AppendGraphic(l.poses[PARTNER_POSE_WALK], "Grenn-Default0.png");
    AppendRun(l.victory, "Grenn-Victory", {1, 2, 3, 2});
}

void LoadDakka(PartnerLists l) {
    AppendGraphic(l.poses[PARTNER_POSE_IDLE], "Dakka-Default1.png", 4);
    AppendRun(l.poses[PARTNER_POSE_IDLE], "Dakka-Default", {2, 3});
    AppendGraphic(l.poses[PARTNER_POSE_IDLE], "Dakka-Default4.png", 4);
    AppendRun(l.poses[PARTNER_POSE_IDLE], "Dakka-Default", {3, 2});
    AppendGraphic(l.poses[PARTNER_POSE_DAMAGE], "Dakka-Damage.png");
    AppendGraphic(l.poses[PARTNER_POSE_WALK], "Dakka-Default1.png");
    AppendRun(l.poses[PARTNER_POSE_WALK], "Dakka-Walk", {1, 2, 3, 4, 3, 2});
    AppendRun(l.poses[PARTNER_POSE_ABILITY], "Dakka-Ability", {1, 2, 3, 2});
    AppendRun(l.poses[PARTNER_POSE_JUMP], "Dakka-Jump", {1, 2});
    AppendRun(l.victory, "Dakka-Victory", {1, 2});
}

void LoadSorrel(PartnerLists l) {
    AppendGraphic(l.poses[PARTNER_POSE_IDLE], "Sorrel-Default1.png", 4);
    AppendRun(l.poses[PARTNER_POSE_IDLE], "Sorrel-Default", {2, 3});
    AppendGraphic(l.poses[PARTNER_POSE_IDLE], "Sorrel-Default4.png", 4);
    AppendRun(l.poses[PARTNER_POSE_IDLE], "Sorrel-Default", {3, 2});
    AppendGraphic(l.poses[PARTNER_POSE_DAMAGE], "Sorrel-Damage.png");
    AppendGraphic(l.poses[PARTNER_POSE_WALK], "Sorrel-Default1.png");
    AppendRun(l.poses[PARTNER_POSE_WALK], "Sorrel-Walk", {1, 2, 3, 4, 3, 4, 3, 2});
    AppendGraphic(l.poses[PARTNER_POSE_JUMP], "Sorrel-Jump.png");
    // The order matters: PlaceSunflowerLift passes pose 0 while aiming and pose 1 while planting.
    AppendRun(l.poses[PARTNER_POSE_ABILITY], "Sorrel-Ability", {1, 2});
    AppendRun(l.victory, "Sorrel-Victory", {1, 2});
}

// Every partner's standing picture, the portrait at the end of its idle list.
const char* const STANDING_PICTURES[PARTNER_COUNT] = {
    "Omra-Default1.png", "Lorrim-Default1.png", "Pilka-Default1.png",
    "Grenn-Default0.png", "Dakka-Default1.png", "Sorrel-Default1.png",
};

}  // namespace

void FieldView::LoadPartnerSprites() {
    // Nothing else holds the old pictures; without this every partner
    // change would keep thirty more until the next bank load.
    auto empty = [](FrameList& list) {
        // The list holds plain integers, so clear() alone would lose the handles without freeing
        // the pictures.
        for (int handle : list) ReleaseHandle(handle);
        list.clear();
    };
    // The lists of all partners are emptied, not just the current one's, because each idle list
    // got a portrait at the last load.
    for (FrameList& list : partnerPoses) empty(list);
    for (FrameList& list : partnerActionFrames) empty(list);
    for (FrameList& list : partnerVictoryFrames) empty(list);
    SetColorKey(KEY_R, KEY_G, KEY_B);

    const int partner = gPlayerState.currentPartner;
    // An index outside the table skips the loader, but the portraits below are still loaded.
    if (partner >= 0 && partner < PARTNER_COUNT) {
        PartnerLists lists{&partnerPoses[partner * PARTNER_POSES_EACH],
                           &partnerActionFrames[partner * PARTNER_ACTIONS_EACH], partnerVictoryFrames[partner]};
        // Indexed by partner, so the order must match STANDING_PICTURES and the rows of
        // FOLLOW_STYLES.
        static void (*const LOADERS[PARTNER_COUNT])(PartnerLists) = {LoadOmra, LoadLorrim, LoadPilka,
                                                                      LoadGrenn, LoadDakka, LoadSorrel};
        LOADERS[partner](lists);
    }
    // This must follow the loader, or the current partner's portrait would not be the last entry
    // of the idle list.
    for (int p = 0; p < PARTNER_COUNT; ++p)
        AppendGraphic(partnerPoses[p * PARTNER_POSES_EACH + PARTNER_POSE_IDLE], STANDING_PICTURES[p]);
}

void FieldView::DrawPartnerVictoryPose(int frame, uint8_t mirror) {
    const int partner = gPlayerState.currentPartner;
    if (partner < 0 || partner >= PARTNER_COUNT) return;
    const FrameList& list = partnerVictoryFrames[partner];
    const int n = static_cast<int>(list.size());
    // Partners other than the loaded one have an empty list here; going on with n = 0 would make
    // Omra's cap below -3.
    if (n == 0) return;
    int picture = 0;
    double y = gWorld.partnerY;
    switch (partner) {
        case PARTNER_OMRA: {
            // Omra's pose runs once and holds its last picture.
            int f = static_cast<int8_t>(frame);
            // Each picture lasts three frames. With six entries the cap is 15: frames 12 to 14
            // give index 4, and from 15 on the index stays at 5, the last.
            f = std::min(f, 3 * n - 3);
            picture = CyclePicture(list, f / 3);
            // Omra's height comes from the player, 14 pixels above his y, while x still comes from
            // the partner's own position.
            y = gPlayerState.y + 46 - 60;
            break;
        }
        case PARTNER_LORRIM: picture = CyclePicture(list, frame); break;
        // The divisor sets the pace: at frame 7 Pilka is at step 2 and Grenn, with a divisor of 2,
        // at step 3, while Lorrim moves on with every count.
        case PARTNER_PILKA: picture = CyclePicture(list, frame / 3); break;
        case PARTNER_GRENN: picture = CyclePicture(list, frame / 2); break;
        default: picture = FramePicture(list, frame); break;   // the caller counts Dakka's and Sorrel's
    }
    // Leaving before the filter is switched means there is nothing to restore.
    if (picture <= 0) return;
    SetTextureFilter(FILTER_BILINEAR);
    DrawImageRotated(static_cast<int>(gWorld.partnerX - gWorld.cameraX), static_cast<int>(y - gWorld.cameraY), 1.0,
                     0.0, picture, 1, mirror == 1 ? 1 : 0);
    SetTextureFilter(FILTER_NEAREST);
}
