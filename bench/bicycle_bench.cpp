// The bicycle ride from the asset pack, drawn at 768 x 1024 on a headless GL context, on a clock
// lengthened to 120 s as if by watches. The ride is played on the fixed clock to a point (the
// argument, seconds of ride) and then timed frame by frame: the movers' steps, the checks over
// every spawned thing, the scene drawn and finished with glFinish. Nothing spawned is ever
// removed, so the figures at 115 s are the ride's worst. Counters: the most draw calls of any
// frame so far, sprites visited and drawn in the timed frames, and the layer's children.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "bench_support.h"
#include "minigames/Bicycle_Playarea.h"
#include "petal/autorelease_pool.h"
#include "petal/director.h"
#include "petal/random_source.h"
#include "petal/renderer.h"
#include "petal/runner/gl_context.h"
#include "petal/scene.h"
#include "petal/settings_store.h"
#include "state/StoredKeys.h"

namespace {

constexpr int kFrameWide = 768;
constexpr int kFrameHigh = 1024;
constexpr int kCountdownFrames = 246;  // 4.1 s: the help is off, so the countdown runs at once
constexpr int kExtraSeconds = 60;      // 60 s on the clock plus these: a 120 s ride

struct Stage : bench::BenchGl {
    Bicycle_Playarea* game = nullptr;
    int mostDrawCalls = 0;
};

Stage& stage() {
    static Stage made = [] {
        Stage s;
        static_cast<bench::BenchGl&>(s) =
            bench::makeGameBenchGl(NAILART_BENCH_ASSETS, "bicycle-bench");
        return s;
    }();
    return made;
}

// A fresh ride, seeded, played on the fixed clock for `seconds` after the countdown.
Stage& rideFor(int seconds) {
    Stage& s = stage();
    if (!s.renderer) {
        return s;
    }
    petal::Director& director = petal::Director::shared();
    director.reset();
    director.view().setFrameSize({kFrameWide, kFrameHigh});
    director.view().setDesignResolutionSize({768.0f, 1024.0f}, petal::ResolutionPolicy::ExactFit);
    director.setRenderer(s.renderer.get());
    petal::SettingsStore::shared().setBool(StoredKey::kBicycleHelp, false);
    petal::RandomSource::shared().seed(7);
    director.runWithScene(Bicycle_Playarea::scene());
    s.game = dynamic_cast<Bicycle_Playarea*>(director.runningScene()->children().front());
    s.mostDrawCalls = 0;
    if (s.game == nullptr) {
        return s;
    }
    s.game->addSeconds(kExtraSeconds);
    for (int frame = 0; frame < kCountdownFrames + seconds * 60; ++frame) {
        director.mainLoopStep();
        s.mostDrawCalls = std::max(s.mostDrawCalls, director.frameStats().render.drawCalls);
    }
    return s;
}

void BM_BicycleFrame(benchmark::State& state) {
    Stage& s = rideFor(static_cast<int>(state.range(0)));
    if (!s.renderer || s.game == nullptr) {
        state.SkipWithError("no GL context or no game");
        return;
    }
    petal::Director& director = petal::Director::shared();
    int visited = 0;
    int drawn = 0;
    for (auto _ : state) {
        director.mainLoopStep();
        s.renderer->finish();
        const petal::RenderStats& stats = director.frameStats().render;
        s.mostDrawCalls = std::max(s.mostDrawCalls, stats.drawCalls);
        visited = std::max(visited, stats.spritesVisited);
        drawn = std::max(drawn, stats.spritesDrawn);
    }
    state.counters["most_draw_calls"] = s.mostDrawCalls;
    state.counters["sprites_visited"] = visited;
    state.counters["sprites_drawn"] = drawn;
    state.counters["children"] = static_cast<double>(s.game->children().size());
    state.counters["hurdles"] = static_cast<double>(s.game->hurdles().size());
    state.counters["clock"] = s.game->remainingSeconds();
    director.reset();
    petal::AutoreleasePool::shared().drain();
}
BENCHMARK(BM_BicycleFrame)
    ->ArgName("ride_s")
    ->Arg(10)
    ->Arg(60)
    ->Arg(115)
    ->Iterations(120)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
