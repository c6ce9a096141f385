// The gates: the camera pans to the gate, which rises (or sinks) 120 px in
// a rumbling shake, and the view jumps back to where it was.  An opened
// gate's object flag is saved, and the stage load places a flagged lattice
// raised, so a gate stays open.
#include <optional>

#include "exploration/exploration.h"
#include "exploration/gimmick_frame.h"
#include "field/game_world.h"
#include "field/places.h"
#include "platform/platform.h"
#include "shell/frame_loop.h"
#include "shell/globals.h"
#include "shell/sound_bank.h"

namespace {

// The gate the won battles of the battle-gate room open, while object flag
// 61 is clear.
constexpr int BATTLE_GATE = 2;
constexpr int BATTLE_GATE_DONE_FLAG = 61;
constexpr int GATE_STEP = 2;   // px a frame, 120 px in all

constexpr int VIEW_WIDTH = 640, VIEW_HEIGHT = 480;
constexpr int VIEW_CENTRE_X = 320, VIEW_CENTRE_Y = 240;

std::optional<int> BattleRoomGate() {
    const GameWorld& w = gWorld;
    if (w.IsAt(PLACE_BATTLE_GATE) && w.objectFlags[BATTLE_GATE_DONE_FLAG] == 0) return BATTLE_GATE;
    return std::nullopt;
}

// A negative index asks for the current area's gate.  Only the battle-gate
// room has one; everywhere else, the worlds with timer switches included,
// nothing opens, so a won battle never names a gate that is not there.
std::optional<int> GateToOpen(int index) {
    if (index >= 0) return index;
    return BattleRoomGate();
}

std::optional<int> GateToClose(int index) {
    switch (gWorld.world) {
        case WORLD_UNDER_VILLAGE: return BattleRoomGate();
        case WORLD_UNFINISHED:
        case WORLD_TIMED_GATES: return index;
        default: return std::nullopt;
    }
}

// The view that centres the gate, kept inside the stage.
int PanTarget(double at, int centre, int stageSize, int viewSize) {
    int target = static_cast<int>(at - centre);
    if (target > stageSize - viewSize) target = stageSize - viewSize;
    if (target < 0) target = 0;
    return target;
}

void PanToGate(const StageObject& gate) {
    const GameWorld& w = gWorld;
    const int tx = PanTarget(gate.x, VIEW_CENTRE_X, w.stageWidth, VIEW_WIDTH);
    const int ty = PanTarget(gate.y, VIEW_CENTRE_Y, w.stageHeight, VIEW_HEIGHT);
    PanGimmickCamera(GIMMICK_FRAMES, (tx - w.cameraX) / static_cast<double>(GIMMICK_FRAMES),
                     (ty - w.cameraY) / static_cast<double>(GIMMICK_FRAMES), true);
}

// The rumble and the gate's move; a closed window ends it early.
void MoveGate(int gate, int stepY) {
    PlaySoundFile(RUMBLE_SOUND);
    CameraShake shake;
    RunTimedLoop(GIMMICK_FRAMES, [&](int) {
        shake.Apply();
        if (StageObject* g = GimmickObject(gate)) g->y += stepY;
        DrawGimmickScene(false);
        FinishGimmickScene();
    });
}

// The view as it was before the pan; the gate's animation jumps back to it.
struct KeptCamera {
    int x = gWorld.cameraX, y = gWorld.cameraY;
    void Restore() const {
        gWorld.cameraX = x;
        gWorld.cameraY = y;
    }
};

}  // namespace

void OpenGate(int index) {
    const KeptCamera kept;
    const std::optional<int> gate = GateToOpen(index);
    if (!gate) return;
    StageObject* g = GimmickObject(*gate);
    if (!g) return;
    FillObjectBox(*g, 0);
    PanToGate(*g);
    MoveGate(*gate, -GATE_STEP);
    kept.Restore();
    if (const StageObject* opened = GimmickObject(*gate)) WriteObjectFlag(opened->flagIndex, 1);
}

void CloseTimedGate(int index) {
    const KeptCamera kept;
    const std::optional<int> gate = GateToClose(index);
    if (!gate) return;
    const StageObject* g = GimmickObject(*gate);
    if (!g) return;
    PanToGate(*g);
    MoveGate(*gate, GATE_STEP);
    const StageObject* closed = GimmickObject(*gate);
    if (closed) FillObjectBox(*closed, 1);
    kept.Restore();
    if (closed) WriteObjectFlag(closed->flagIndex, 0);
}
