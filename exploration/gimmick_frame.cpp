// The field frame every gimmick animation draws, the dust puff of the
// thrown doll, and the checked stage edits the gimmicks share.
#include "exploration/gimmick_frame.h"

#include <algorithm>
#include <cstddef>

#include "exploration/exploration.h"
#include "field/field_battle.h"
#include "field/field_seams.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/stage_data.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

// The thrown doll after it struck something.
constexpr uint8_t DOLL_COMING_BACK = 2;
// It turns this far above the view and has landed this far below the
// player's centre.
constexpr double DOLL_TURN_ABOVE_VIEW = 400;
constexpr double DOLL_LANDING_BELOW_PLAYER = 13;
constexpr int DOLL_LANDED_PICTURE = 4;

// The puff's nine pictures; it fades by 8 a frame and sinks a pixel every
// two frames.
constexpr int DUST_LAST_PICTURE = 8;
constexpr int DUST_FADE_STEP = 8;

}  // namespace

void DrawDustPuff(int x, int y, int step) {
    const GameWorld& w = gWorld;
    const int picture = FramePicture(gView.explosionFrames, std::min(step, DUST_LAST_PICTURE));
    const int opacity = std::max(0, 255 - DUST_FADE_STEP * step);
    SetBlendMode(BLEND_ALPHA, opacity);
    DrawImageRotated(x - w.cameraX, y + step / 2 - w.cameraY, 1.0, 0.0, picture, 1, 0);
    SetBlendMode(BLEND_OPAQUE, 255);
}

void StepReturningDoll(DollTurn turn) {
    GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    w.partnerY += w.partnerVY;
    if (w.partnerY < w.cameraY - DOLL_TURN_ABOVE_VIEW) {
        if (turn == DollTurn::ALWAYS || w.partnerVY < 0) w.partnerVY = -w.partnerVY;
        w.partnerX = p.x;
    }
    if (w.partnerY > p.y + DOLL_LANDING_BELOW_PLAYER && w.partnerVY > 0) {
        w.partnerVY = 0;
        w.partnerAbilityState = 0;
        w.dustFrame = 0;
    }
    gView.DrawPartnerPose(PARTNER_POSE_ABILITY, w.partnerFacing, DOLL_LANDED_PICTURE);
    DrawDustPuff(w.dustX, w.dustY, w.dustFrame);
    w.dustFrame += 1;
}

// The layers are drawn one by one rather than through DrawFieldScene: the
// party is drawn standing still (no walk, dash or turn), the partner's
// place may hold the coming-back doll, and the stage objects go over the
// actors.
void DrawGimmickScene(bool withBoomerang, DollTurn turn) {
    GameWorld& w = gWorld;
    FieldView& v = gView;
    v.DrawFieldBackground();
    SetTextureFilter(FILTER_BILINEAR);
    v.DrawNpcs();
    v.DrawFieldEnemies();
    if (w.partnerAbilityState != DOLL_COMING_BACK) v.DrawPartner(PARTNER_POSE_IDLE, w.facing, 0, 0, 0, 0);
    else if (gPlayerState.currentPartner == PARTNER_LORRIM) StepReturningDoll(turn);
    v.DrawPlayer(w.facing, 0, 0, 0, 0);
    v.DrawStageObjects();
    if (withBoomerang && w.boomerangActive) UpdateBoomerang();
}

void FinishGimmickScene() { SetTextureFilter(FILTER_NEAREST); }

void DrawGimmickFrame(bool withBoomerang) {
    DrawGimmickScene(withBoomerang);
    FinishGimmickScene();
    FlipScreen();
}

void CameraShake::Apply() {
    gWorld.cameraX += step_;
    step_ = -step_;
}

void PanGimmickCamera(int frames, double stepX, double stepY, bool withBoomerang) {
    GameWorld& w = gWorld;
    for (int i = 0; i < frames; ++i) {
        w.cameraX = static_cast<int>(w.cameraX + stepX);
        w.cameraY = static_cast<int>(w.cameraY + stepY);
        DrawGimmickFrame(withBoomerang);
    }
}

void HoldGimmickFrames(int frames) {
    for (int i = 0; i < frames; ++i) DrawGimmickFrame(false);
}

StageObject* GimmickObject(int index) {
    std::vector<StageObject>& objects = gWorld.stageObjects;
    if (index < 0 || static_cast<size_t>(index) >= objects.size()) return nullptr;
    return &objects[static_cast<size_t>(index)];
}

void FillGridCells(int x0, int y0, int x1, int y1, uint8_t value) {
    const GameWorld& w = gWorld;
    gWorld.grid.Fill(x0, y0, std::min(x1, w.stageWidth), std::min(y1, w.stageHeight), value);
}

void FillObjectBox(const StageObject& o, uint8_t value) {
    const int x = static_cast<int>(o.x), y = static_cast<int>(o.y);
    FillGridCells(x - o.halfWidth, y - o.halfHeight, x + o.halfWidth, y + o.halfHeight, value);
}

void WriteObjectFlag(int flagIndex, uint8_t value) {
    if (flagIndex >= 0 && flagIndex < OBJECT_FLAG_COUNT) gWorld.objectFlags[flagIndex] = value;
}

void ReplaceShownPicture(StageObject& o, const char* file) {
    const int picture = LoadGraphic(file);
    if (o.pictures.empty()) {
        o.pictures.push_back(picture);
        return;
    }
    ReplaceStagePicture(o.pictures[0], picture);
}
