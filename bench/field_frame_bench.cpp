// One field frame (update and draw, then the flip that presents it) on a
// busy stage of the generated game, against the floor under it: the same
// pictures at the same places issued straight to the platform, with the
// same flip.  The ratio of the two is what the frame's own work costs on
// top of the drawing it cannot avoid.
//
// The floor is a list of platform calls made from the stage's state the
// way the layers draw it: two full-screen copies for the far background
// and the stage, every decor item, lying item, stage object, the partner,
// the player, every field enemy and hazard, the status bar and the
// frame-rate readout, each with the primitive its layer uses (turning
// sprites and spinning coins as quadrilaterals, negative-width on their
// mirrored side; the rest rotated or copied).  The platform cannot record
// the calls a frame makes, so the list is made from the state instead;
// what it leaves out (number panels, balloons, the check mark) the busy
// stage does not show.  BM_BareDrawList issues the list made once after
// the warm-up; BM_FieldFrameOverBareDrawList makes it afresh after every
// frame (untimed), so each floor holds exactly the sprites that frame drew
// the same way round, and reports the ratio.
//
// The stage is the busy stage of bench/busy_stage.h, run headless.
#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "bench/busy_stage.h"
#include "field/field_draw.h"
#include "field/field_frame.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

constexpr int WARM_UP_FRAMES = 120;

struct Size {
    int w = 0, h = 0;
};
Size PictureSize(int picture) {
    Size s;
    GetImageSize(picture, &s.w, &s.h);
    return s;
}

// One platform call of the floor list.
struct DrawOp {
    enum Kind { PART, ROTATED, QUAD, IMAGE, RECT, TEXT } kind = ROTATED;
    int picture = 0;
    double x = 0, y = 0, scale = 1, widthFactor = 1, heightFactor = 1;
    int sx = 0, sy = 0;
    bool mirror = false;
    std::string text;
    int font = 0;
};

void Issue(const std::vector<DrawOp>& list) {
    ClearDrawTarget();
    for (const DrawOp& op : list) {
        switch (op.kind) {
            case DrawOp::PART:
                DrawImagePart(0, 0, op.sx, op.sy, SCREEN_WIDTH, SCREEN_HEIGHT, op.picture, 1);
                break;
            case DrawOp::ROTATED:
                DrawImageRotated(op.x, op.y, op.scale, 0.0, op.picture, 1, op.mirror ? 1 : 0);
                break;
            case DrawOp::QUAD: {
                const Size s = PictureSize(op.picture);
                const double half = s.w * op.widthFactor / 2, top = op.y - s.h * op.heightFactor / 2,
                             bottom = op.y + s.h * op.heightFactor / 2;
                SetTextureFilter(FILTER_BILINEAR);
                DrawImageQuad(op.x - half, top, op.x + half, top, op.x + half, bottom, op.x - half, bottom, op.picture, 1);
                break;
            }
            case DrawOp::IMAGE:
                DrawImage(static_cast<int>(op.x), static_cast<int>(op.y), op.picture, 1);
                break;
            case DrawOp::RECT:
                SetBlendMode(BLEND_ALPHA, 200);
                DrawRectShape(0, 0, SCREEN_WIDTH, 48, MakeColor(255, 150, 50), 1);
                SetBlendMode(BLEND_OPAQUE, 255);
                break;
            case DrawOp::TEXT:
                if (op.font != 0) DrawTextWithFont(static_cast<int>(op.x), static_cast<int>(op.y), op.text.c_str(), 0xFFFFFF, op.font);
                else DrawTextDefaultFont(static_cast<int>(op.x), static_cast<int>(op.y), op.text.c_str(), 0xFFFFFF);
                break;
        }
    }
    SetTextureFilter(FILTER_NEAREST);
}

// The floor list for the stage as it stands.
std::vector<DrawOp> BuildDrawList() {
    const GameWorld& w = gWorld;
    const PlayerState& p = gPlayerState;
    const FieldView& v = gView;
    auto sx = [&](double x) { return static_cast<double>(static_cast<int>(x - w.cameraX)); };
    auto sy = [&](double y) { return static_cast<double>(static_cast<int>(y - w.cameraY)); };
    std::vector<DrawOp> list;
    auto rotated = [&](int picture, double x, double y, double scale = 1, bool mirror = false) {
        DrawOp op;
        op.kind = DrawOp::ROTATED;
        op.picture = picture;
        op.x = sx(x);
        op.y = sy(y);
        op.scale = scale;
        op.mirror = mirror;
        list.push_back(op);
    };
    auto quad = [&](int picture, double x, double y, double widthFactor = 1, double heightFactor = 1) {
        DrawOp op;
        op.kind = DrawOp::QUAD;
        op.picture = picture;
        op.x = sx(x);
        op.y = sy(y);
        op.widthFactor = widthFactor;
        op.heightFactor = heightFactor;
        list.push_back(op);
    };
    auto text = [&](double x, double y, const std::string& s, int font) {
        DrawOp op;
        op.kind = DrawOp::TEXT;
        op.x = x;
        op.y = y;
        op.text = s;
        op.font = font;
        list.push_back(op);
    };

    DrawOp far;
    far.kind = DrawOp::PART;
    far.picture = v.farBackground;
    far.sx = w.cameraX / 2;
    far.sy = w.cameraY / 10 + PictureSize(v.farBackground).h - (w.stageHeight - 480) / 10 - 480;
    list.push_back(far);
    DrawOp stage = far;
    stage.picture = v.stagePicture;
    stage.sx = w.cameraX;
    stage.sy = w.cameraY;
    list.push_back(stage);
    for (const DecorItem& d : v.decor) rotated(d.picture, d.x, d.y);
    for (const LyingItem& item : w.lyingItems) {
        if (item.kind > 3)   // a spinning peach coin, a quarter of its size
            quad(item.picture, item.x, item.y, std::sin(v.backgroundClock * 3.14159265358979 / 60) / 4, 0.25);
        else rotated(item.picture, item.x, item.y);
    }
    for (const StageObject& o : w.stageObjects)
        rotated(FirstPicture(o.pictures), o.x, o.y, o.type == 9 || o.type == 16 ? 1.0 : 0.5);
    // Turning sprites with their width factor: a sprite on its mirrored
    // side is a quadrilateral of negative width, as the layers draw it.
    const double turn = TurnWidthFactor(w.turnTimer, w.facing == FACING_LEFT);
    quad(FirstPicture(v.partnerPoses[p.currentPartner * PARTNER_POSES_EACH]), w.partnerX, w.partnerY, turn);
    quad(FirstPicture(v.playerFrames[PLAYER_FRAMES_STANDING]), p.x, p.y, turn);
    for (const FieldEnemy& e : w.fieldEnemies)
        if (e.state != 0 && e.kind >= 0 && e.kind < ENEMY_KIND_SLOTS)
            quad(FirstPicture(v.enemyFrames[e.kind * ENEMY_LISTS_EACH]), e.x, e.y,
                 TurnWidthFactor(e.turnTimer, e.facing == FACING_RIGHT));
    for (const Hazard& h : w.hazards) rotated(h.picture, h.x, h.y, 1, h.vx >= 0);

    DrawOp bar;
    bar.kind = DrawOp::RECT;
    list.push_back(bar);
    const Size icon = PictureSize(v.spiritIcons[SPIRIT_ICON_COUNT - 1]);
    for (int i = 0; i < p.maxSpiritPower && 190 + i * (icon.w + 2) < SCREEN_WIDTH; ++i) {
        DrawOp op;
        op.kind = DrawOp::IMAGE;
        op.picture = v.spiritIcons[SPIRIT_ICON_COUNT - 1];
        op.x = 190 + i * (icon.w + 2);
        op.y = 10;
        list.push_back(op);
    }
    text(30, 16, "HP " + std::to_string(p.hp) + "/" + std::to_string(p.maxHp), v.hudFonts[3]);
    text(380, 16, "NEXT：" + std::to_string(static_cast<int>(p.nextExp)) + " EXP", v.hudFonts[3]);
    text(540, 450, "60.00 fps", 0);
    return list;
}

struct BusyStage {
    bool ready = false;
    std::vector<DrawOp> drawList;
};

// The platform started headless, the busy stage loaded, filled and settled.
BusyStage& Busy() {
    static BusyStage busy = [] {
        BusyStage b;
        if (!StartBusyStage(BusyWindow::Headless, WARM_UP_FRAMES)) return b;
        b.drawList = BuildDrawList();
        b.ready = true;
        return b;
    }();
    return busy;
}

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

void Counters(benchmark::State& state, const BusyStage& b) {
    state.counters["sprites"] = static_cast<double>(b.drawList.size());
    state.counters["enemies"] = static_cast<double>(gWorld.fieldEnemies.size());
}

void BM_FieldFrame(benchmark::State& state) {
    BusyStage& b = Busy();
    if (!b.ready) {
        state.SkipWithError("no generated game or no platform");
        return;
    }
    for (auto _ : state) {
        UpdateFieldFrame();
        FlipScreen();
    }
    Counters(state, b);
}
BENCHMARK(BM_FieldFrame)->Unit(benchmark::kMicrosecond);

void BM_BareDrawList(benchmark::State& state) {
    BusyStage& b = Busy();
    if (!b.ready) {
        state.SkipWithError("no generated game or no platform");
        return;
    }
    for (auto _ : state) {
        Issue(b.drawList);
        FlipScreen();
    }
    Counters(state, b);
}
BENCHMARK(BM_BareDrawList)->Unit(benchmark::kMicrosecond);

// Both, frame by frame: after each field frame the floor list is rebuilt
// (untimed) from the state that frame drew, so that it holds the same
// sprites the same way round, and then issued.
void BM_FieldFrameOverBareDrawList(benchmark::State& state) {
    BusyStage& b = Busy();
    if (!b.ready) {
        state.SkipWithError("no generated game or no platform");
        return;
    }
    double frame = 0, bare = 0;
    for (auto _ : state) {
        const double t0 = CpuSeconds();
        UpdateFieldFrame();
        FlipScreen();
        frame += CpuSeconds() - t0;
        state.PauseTiming();
        const std::vector<DrawOp> list = BuildDrawList();
        state.ResumeTiming();
        const double t1 = CpuSeconds();
        Issue(list);
        FlipScreen();
        bare += CpuSeconds() - t1;
    }
    state.counters["frame_us"] = benchmark::Counter(frame * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["bare_us"] = benchmark::Counter(bare * 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = bare > 0 ? frame / bare : 0;
}
BENCHMARK(BM_FieldFrameOverBareDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
