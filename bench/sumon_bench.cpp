// Sum On's frame: a pit of 16 boxes (the largest grid) from the asset pack, in play, drawn at
// 768 x 1024 on a headless GL context with and without the physics debug view. One iteration is
// one frame of the fixed clock: the world's step, the sprites following their bodies, the scene
// drawn and finished with glFinish. A second benchmark times the world's step alone. Counters:
// draw calls and sprites drawn per frame, and the debug view's share of the draw calls.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_support.h"
#include "minigames/MiniGameState.h"
#include "minigames/PhysicsWorld.h"
#include "minigames/SumOn_Playarea.h"
#include "petal/autorelease_pool.h"
#include "petal/director.h"
#include "petal/renderer.h"
#include "petal/runner/gl_context.h"
#include "petal/scene.h"
#include "petal/settings_store.h"
#include "state/StoredKeys.h"

namespace {

constexpr int kFrameWide = 768;
constexpr int kFrameHigh = 1024;
constexpr int kSettleFrames = 240;  // the boxes land and come to rest first

struct Stage : bench::BenchGl {
    SumOn_Playarea* game = nullptr;
};

// The director drawing a fresh 16-box pit in play.
Stage& stage(bool debugView) {
    static Stage made = [] {
        Stage s;
        static_cast<bench::BenchGl&>(s) =
            bench::makeGameBenchGl(NAILART_BENCH_ASSETS, "sumon-bench");
        return s;
    }();
    if (!made.renderer) {
        return made;
    }
    petal::Director& director = petal::Director::shared();
    director.reset();
    director.view().setFrameSize({kFrameWide, kFrameHigh});
    director.view().setDesignResolutionSize({768.0f, 1024.0f}, petal::ResolutionPolicy::ExactFit);
    director.setRenderer(made.renderer.get());
    petal::SettingsStore::shared().setBool(StoredKey::kSumOnHelp, false);
    var_timer = 1000000;  // the clock must not end the game during the run
    SumOn_Playarea::setNextPit(
        SumOnPitRecipe{.layout = 2, .values = {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5, 6, 7}});
    director.runWithScene(SumOn_Playarea::scene());
    made.game = dynamic_cast<SumOn_Playarea*>(director.runningScene()->children().front());
    if (made.game != nullptr) {
        made.game->setDebugViewShown(debugView);
    }
    director.runFrames(kSettleFrames);
    return made;
}

void BM_SumOnFrame(benchmark::State& state) {
    const bool debugView = state.range(0) != 0;
    Stage& s = stage(debugView);
    if (!s.renderer || s.game == nullptr) {
        state.SkipWithError("no GL context or no game");
        return;
    }
    petal::Director& director = petal::Director::shared();
    for (auto _ : state) {
        director.mainLoopStep();
        s.renderer->finish();
    }
    const petal::RenderStats& stats = director.frameStats().render;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["sprites_drawn"] = stats.spritesDrawn;
    state.counters["boxes"] = static_cast<double>(s.game->boxes().size());
    director.reset();
    petal::AutoreleasePool::shared().drain();
}
BENCHMARK(BM_SumOnFrame)->ArgName("debug_view")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SumOnPhysicsStep(benchmark::State& state) {
    Stage& s = stage(true);
    if (!s.renderer || s.game == nullptr) {
        state.SkipWithError("no GL context or no game");
        return;
    }
    PhysicsWorld& world = s.game->world();
    for (auto _ : state) {
        world.step(1.0f / 60.0f);
    }
    state.counters["bodies"] = world.bodyCount();
    petal::Director::shared().reset();
    petal::AutoreleasePool::shared().drain();
}
BENCHMARK(BM_SumOnPhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
