// What a player waits for when a game starts or a world changes: the whole
// graphics bank for the world (every picture, frame list and font, ending
// with the stage's own pictures and collision mask), and a stage's tables.
// BM_GraphicsBankAndFirstStage is the two together, as a new game pays them
// on its first stage; the others split it.  The generated game folder is the
// one the busy stage uses (bench/busy_stage.h), run headless.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/busy_stage.h"
#include "field/field_view.h"
#include "field/game_world.h"
#include "field/places.h"
#include "field/stage_data.h"
#include "platform/platform.h"
#include "platform/seams.h"
#include "shell/globals.h"
#include "shell/player_state.h"

namespace {

// The first stage of a new game.
constexpr Place FIRST_STAGE = PLACE_HOME;

bool StartHeadless() {
    static const bool started = [] {
        if (!StartHeadlessPlatform()) return false;
        gWorld.StartGame();
        return true;
    }();
    return started;
}

void EnterStage(Place place) {
    gWorld.world = place.world;
    gWorld.area = place.area;
    gPlayerState.x = 320;
    gPlayerState.y = 300;
}

void BM_GraphicsBankAndFirstStage(benchmark::State& state) {
    if (!StartHeadless()) return state.SkipWithError("no game folder or no window");
    for (auto _ : state) {
        EnterStage(FIRST_STAGE);
        LoadStageData(false);
        gView.LoadGraphicsBank();
        benchmark::DoNotOptimize(gView.hammerPicture);
    }
}
BENCHMARK(BM_GraphicsBankAndFirstStage)->Unit(benchmark::kMillisecond);

// A crossing inside one world: the stage's tables and its own pictures.
void BM_StageCrossing(benchmark::State& state) {
    if (!StartHeadless()) return state.SkipWithError("no game folder or no window");
    EnterStage(FIRST_STAGE);
    LoadStageData(false);
    gView.LoadGraphicsBank();
    for (auto _ : state) {
        EnterStage(FIRST_STAGE);
        LoadStageData(false);
        gView.LoadStageGraphics();
        benchmark::DoNotOptimize(gWorld.stageObjects.data());
    }
}
BENCHMARK(BM_StageCrossing)->Unit(benchmark::kMillisecond);

// The stage's tables alone (objects, enemies, lying items, exits).
void BM_StageTables(benchmark::State& state) {
    if (!StartHeadless()) return state.SkipWithError("no game folder or no window");
    for (auto _ : state) {
        EnterStage(FIRST_STAGE);
        LoadStageData(false);
        benchmark::DoNotOptimize(gWorld.stageObjects.data());
    }
}
BENCHMARK(BM_StageTables)->Unit(benchmark::kMillisecond);

}  // namespace
