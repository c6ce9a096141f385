// The cost of a presented frame of the game standing in the field: the busy
// stage (bench/busy_stage.h) in the real window with frame pacing on, the
// field loop run for a while, its CPU time and frame rate measured.
// scripts/measure_pacing.sh runs it beside bare_sprites under the same
// renderer.
//
//   stand_in_field [seconds]   (10 by default)
//
// Prints one line: the renderer, frames, wall seconds, frames a second and
// the CPU seconds (user + system, every thread) of the measured run; the
// loading and the warm-up before it are not counted.
#include <sys/resource.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "bench/busy_stage.h"
#include "field/field_frame.h"
#include "platform/platform.h"
#include "shell/globals.h"
#include "platform/seams.h"

namespace {

constexpr int WARM_UP_FRAMES = 60;

double WallSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    if (!StartBusyStage(BusyWindow::Real, WARM_UP_FRAMES)) {
        std::fprintf(stderr, "no generated game or no window\n");
        return 1;
    }
    const int startFlips = GetFlipCount();
    const double startWall = WallSeconds(), startCpu = CpuSeconds();
    while (WallSeconds() - startWall < seconds && PumpWindowMessages() == 0) {
        UpdateFieldFrame();
        FlipScreen();
    }
    const double wall = WallSeconds() - startWall, cpu = CpuSeconds() - startCpu;
    const int frames = GetFlipCount() - startFlips;
    std::printf("field renderer=%s frames=%d wall=%.3f fps=%.3f cpu=%.3f cpu_per_frame_ms=%.3f\n",
                RendererName().c_str(), frames, wall, frames / wall, cpu, frames > 0 ? cpu * 1000 / frames : 0.0);
    ShutdownPlatform();
    return 0;
}
