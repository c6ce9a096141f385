// The field frame draws what the field engine has so far: the stage and
// the frame-rate readout.  Player control, actors and contacts come next.
#include "field/field_frame.h"

#include "field/field_view.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"

void UpdateFieldFrame() {
    ClearDrawTarget();
    gView.DrawFieldBackground();
    gView.DrawStageObjects();
    DrawFrameRate();
}
