// The pieces every field gimmick's animation is made of: its one field
// frame (with the thrown doll coming back and, if wanted, the thrown hammer
// flying on), the camera's shake and pans, and the checked edits of stage
// objects and collision cells.  The gimmicks look their objects up by
// position on every frame, since the thrown hammer may press another
// switch inside an animation and that switch may add objects.
#pragma once

#include <cstdint>

#include "field/stage_records.h"

// What the coming-back doll does when it rises out of sight, 400 px above
// the view: the usual turn only while it still rises, or a turn whatever
// way it flies (the sliding walls' and the rotating platforms' frames).
enum class DollTurn : uint8_t { WHILE_RISING, ALWAYS };

// The gimmick frame without its flip, for an animation that draws more of
// its own over it before flipping: the field background, the villagers and
// the field enemies (bilinear), the partner standing, or the thrown doll
// coming back, the player standing, the stage objects, and, when
// `withBoomerang`, one step of the thrown hammer (which may press another
// switch, whose animation then runs inside this one).  Leaves the texture
// filter bilinear; FinishGimmickScene sets it back.
void DrawGimmickScene(bool withBoomerang, DollTurn turn = DollTurn::WHILE_RISING);
void FinishGimmickScene();

// One step of the doll coming back after it struck something (partner 1,
// GameWorld.partnerAbilityState 2): it flies on by its speed, turns above
// the view and lands beside the player, and is drawn with its dust puff.
// Also moves the game on: the landing ends the ability.
void StepReturningDoll(DollTurn turn);

// The camera's shake: +2 px on the first frame, the sign changing every
// frame, so an even number of frames ends where it began.
constexpr int GIMMICK_SHAKE = 2;
class CameraShake {
public:
    void Apply();

private:
    int step_ = GIMMICK_SHAKE;
};

// Every gimmick animation runs this many frames.
constexpr int GIMMICK_FRAMES = 60;

// A camera pan of `frames` frames by a step worked out once: each frame the
// camera moves to the truncation of camera + step, then a gimmick frame is
// drawn and flipped.  The pan reads no window messages: a close asked for
// during it ends the animation's next pumped loop.
void PanGimmickCamera(int frames, double stepX, double stepY, bool withBoomerang);
// `frames` gimmick frames with nothing moving (no window messages read).
void HoldGimmickFrames(int frames);

// Stage object `index`, or nullptr when the stage has no such object.
StageObject* GimmickObject(int index);

// Sets the cells [x0, x1) x [y0, y1) of the collision grid to `value`;
// cells outside the stage are skipped.
void FillGridCells(int x0, int y0, int x1, int y1, uint8_t value);
// The object's box, its truncated position give or take its half sizes.
void FillObjectBox(const StageObject& o, uint8_t value);

// Writes objectFlags[flagIndex]; an index outside the flags is ignored.
void WriteObjectFlag(int flagIndex, uint8_t value);

// Releases the object's shown picture (element 0) and loads `file`
// (".\Graphic\" name) in its place; an object without pictures gets one.
void ReplaceShownPicture(StageObject& o, const char* file);

// The sounds the gimmicks share.
constexpr const char* SWITCH_SOUND = ".\\SE\\Switch.wav";
constexpr const char* RUMBLE_SOUND = ".\\SE\\Goro.wav";
