// One painting move on the second design screen: the real screen built from the asset pack on a
// headless GL context, and one touch-moved event of 10, 100 and 1,000 units, which stamps the
// brush once a unit into the paint canvas. Counters: draw calls for the move (goal: 1, whatever
// its length) and stamps; the time is one move, against a 16.7 ms frame.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include "bench_support.h"
#include "design/Phase2.h"
#include "petal/autorelease_pool.h"
#include "petal/director.h"
#include "petal/ref_ptr.h"
#include "petal/renderer.h"
#include "petal/runner/gl_context.h"
#include "petal/touch.h"
#include "petal/view.h"
#include "state/NailDesignState.h"

namespace {

using namespace petal;

struct Stage : bench::BenchGl {
    RefPtr<Phase2> screen;

    static Stage& get() {
        static Stage stage = [] {
            Stage made;
            static_cast<bench::BenchGl&>(made) =
                bench::makeGameBenchGl(NAILART_ASSET_DIR, "phase2_stroke_bench");
            if (!made.renderer) {
                return made;
            }
            Director::shared().view().setFrameSize({768.0f, 1024.0f});
            Director::shared().view().setDesignResolutionSize({768.0f, 1024.0f},
                                                              ResolutionPolicy::ExactFit);
            selected_finger_for_paint = 1;
            made.screen.reset(Phase2::create());
            AutoreleasePool::shared().drain();
            return made;
        }();
        return stage;
    }
};

// A move of `state.range(0)` units, diagonally (3, 4) across the window and back.
void BM_PaintingMove(benchmark::State& state) {
    Stage& stage = Stage::get();
    if (!stage.renderer || !stage.screen || !stage.context->makeCurrent()) {
        state.SkipWithError("no headless GL context or no screen");
        return;
    }
    const auto units = static_cast<float>(state.range(0));
    const Vec2 from{50.0f, 60.0f};
    const Vec2 to = from + Vec2{0.6f * units, 0.8f * units};
    RefPtr<Touch> touch(Touch::create(1, from, from));
    bool forth = true;
    int drawCalls = 0;
    for (auto _ : state) {
        touch->moveTo(forth ? to : from, forth ? to : from);
        forth = !forth;
        stage.renderer->resetStats();
        stage.screen->touchesMoved({touch.get()});
        glFinish();
        drawCalls = stage.renderer->stats().drawCalls;
    }
    state.counters["draw_calls"] = drawCalls;
    state.counters["stamps"] = units;
    AutoreleasePool::shared().drain();
}

BENCHMARK(BM_PaintingMove)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv);
}
