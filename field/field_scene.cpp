/*
 * Draws the field behind other screens as a list of layers. DrawFieldScene passes each listed
 * layer, in order, to DrawLayer, which reads the shared gWorld state and calls the matching draw
 * method of gView. Several layers are conditional and draw nothing when the house, place, blink or
 * torch state rules them out. Nothing here changes gWorld, so a screen can redraw the same scene
 * as often as it likes.
 */
#include "field/field_scene.h"

#include "field/field_view.h"
#include "field/places.h"
#include "platform/platform.h"
#include "shell/globals.h"

// Halving the timer holds each state for two counts: 2 and 3 leave him out, 4 and 5 show him. At 0
// the result is false.
bool PlayerBlinkedOut() { return (gWorld.invincibleTimer / 2) % 2 == 1; }

namespace {

void DrawPlayerOrSwing() {
    const GameWorld& w = gWorld;
    // Six counts share one picture: actionTimer 1 to 5 gives index 0, 6 to 11 gives index 1.
    if (w.actionTimer > 0) gView.DrawPlayerPose(PLAYER_POSE_HAMMER, static_cast<int16_t>(w.actionTimer / 6), w.facing);
    else gView.DrawPlayer(w.facing, w.dashing, w.airborne, w.walkCounter, w.turnTimer);
}

void DrawLayer(FieldLayer layer, const std::function<void()>& own) {
    const GameWorld& w = gWorld;
    FieldView& v = gView;
    switch (layer) {
        case LAYER_BACKGROUND: v.DrawFieldBackground(); break;
        case LAYER_STAGE_OBJECTS: v.DrawStageObjects(); break;
        case LAYER_OBJECTS_OR_HOUSE:
            if (w.houseInterior != 0) v.DrawDoorsAndPipes(0);
            else v.DrawStageObjects();
            break;
        case LAYER_HOUSE_DOORS_SEEN_THROUGH:
            if (w.houseInterior == 0) break;
            SetBlendMode(BLEND_ALPHA, 128);
            v.DrawDoorsAndPipes(1);
            // Opaque must come back here, or the layers listed after this one would be half seen
            // too.
            SetBlendMode(BLEND_OPAQUE, 255);
            break;
        case LAYER_NPCS: v.DrawNpcs(); break;
        case LAYER_NPCS_IN_VILLAGE_SQUARE:
            if (w.IsAt(PLACE_VILLAGE_SQUARE)) v.DrawNpcs();
            break;
        case LAYER_FIELD_ENEMIES: v.DrawFieldEnemies(); break;
        case LAYER_PARTNER:
            v.DrawPartner(PARTNER_POSE_IDLE, w.facing, w.dashing, w.partnerAirborne, w.walkCounter, w.turnTimer);
            break;
        case LAYER_PLAYER: v.DrawPlayer(w.facing, w.dashing, w.airborne, w.walkCounter, w.turnTimer); break;
        case LAYER_PLAYER_OR_SWING: DrawPlayerOrSwing(); break;
        case LAYER_PLAYER_BLINKING:
            // A running swing is drawn even on blinked-out frames.
            if (w.actionTimer > 0 || !PlayerBlinkedOut()) DrawPlayerOrSwing();
            break;
        case LAYER_STAGE_FOREGROUND: v.DrawStageForeground(); break;
        case LAYER_WATER: v.DrawWaterLayer(); break;
        case LAYER_DARKNESS:
            if (w.darkRoom && !w.torchLit) v.DrawDarkness();
            break;
        case LAYER_VILLAGE_FOREGROUND: v.DrawVillageForeground(); break;
        case LAYER_STATUS_BAR: v.DrawFieldStatusBar(0); break;
        case LAYER_OWN:
            if (own) own();
            break;
    }
}

}  // namespace

void DrawFieldScene(std::initializer_list<FieldLayer> layers, const std::function<void()>& own) {
    for (FieldLayer layer : layers) DrawLayer(layer, own);
}

void DrawBlackOver(int alpha) {
    SetBlendMode(BLEND_ALPHA, alpha);
    DrawRectShape(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, MakeColor(0, 0, 0), 1);
    SetBlendMode(BLEND_OPAQUE, 255);
}
