// The portrait's undo stack full: the real screen built from the asset pack on a headless GL
// context, the two-colour pen (it draws into both window-sized canvases), and twenty strokes that
// each cross the whole window (corner to corner both ways, and waves across it and up it, over
// the paint of the strokes before), each touch event 20 units on, then twenty undos. Counters:
// the bytes the twenty steps keep (goal: at most 20 MB; nothing else is kept between strokes),
// the largest stroke-start read-back held while a stroke is under way, and the steps kept; the
// time is the twenty strokes and the twenty undos. Beside it, the read-back a stroke's start makes
// at most: a window-sized canvas painted all over.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "bench_support.h"
#include "design/Design_Portrait.h"
#include "petal/autorelease_pool.h"
#include "petal/director.h"
#include "petal/menu_item.h"
#include "petal/ref_ptr.h"
#include "petal/render_texture.h"
#include "petal/renderer.h"
#include "petal/runner/gl_context.h"
#include "petal/touch.h"
#include "petal/view.h"

namespace {

using namespace petal;

constexpr int kStrokes = 20;
constexpr float kEventUnits = 20.0f;
constexpr int kPointsAlong = 400;

struct Stage : bench::BenchGl {
    static Stage& get() {
        static Stage stage = [] {
            Stage made;
            static_cast<bench::BenchGl&>(made) =
                bench::makeGameBenchGl(NAILART_ASSET_DIR, "undo_memory_bench");
            if (made.renderer) {
                Director::shared().view().setFrameSize({768.0f, 1024.0f});
                Director::shared().view().setDesignResolutionSize({768.0f, 1024.0f},
                                                                  ResolutionPolicy::ExactFit);
            }
            return made;
        }();
        return stage;
    }
};

// Point `t` (0..1) of stroke `k`: the window's two diagonals, a wave across it and one up it.
Vec2 strokePoint(int k, float t) {
    const float wave = std::sin(t * 6.0f * std::numbers::pi_v<float>);
    switch (k % 4) {
        case 0:
            return {768.0f * t, 1024.0f * t};
        case 1:
            return {768.0f * (1.0f - t), 1024.0f * t};
        case 2:
            return {768.0f * t, 512.0f + 480.0f * wave};
        default:
            return {384.0f + 360.0f * wave, 1024.0f * t};
    }
}

// One stroke as the touch handlers see it: landing, moves of about 20 units, lifting. Returns the
// bytes the screen held for it while it was under way, beyond its steps.
size_t drawStroke(Design_Portrait& screen, int k) {
    Vec2 at = strokePoint(k, 0.0f);
    RefPtr<Touch> touch(Touch::create(1, at, at));
    screen.touchesBegan({touch.get()});
    const size_t held = screen.undoBytes() - screen.undoSteps().bytes();
    for (int i = 1; i <= kPointsAlong; ++i) {
        const Vec2 next = strokePoint(k, static_cast<float>(i) / kPointsAlong);
        const Vec2 step = next - at;
        if (std::hypot(step.x, step.y) < kEventUnits && i < kPointsAlong) {
            continue;
        }
        at = next;
        touch->moveTo(at, at);
        screen.touchesMoved({touch.get()});
    }
    screen.touchesEnded({touch.get()});
    return held;
}

void BM_TwentyPortraitStrokesUndone(benchmark::State& state) {
    Stage& stage = Stage::get();
    if (!stage.renderer || !stage.context->makeCurrent()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    double stepBytes = 0;
    double readBackBytes = 0;
    int steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RefPtr<Design_Portrait> screen(Design_Portrait::create());
        AutoreleasePool::shared().drain();
        screen->Main_Button_Method(screen->penButton(Design_Portrait::Pen::TwoColour));
        state.ResumeTiming();
        size_t held = 0;
        for (int k = 0; k < kStrokes; ++k) {
            held = std::max(held, drawStroke(*screen, k));
        }
        glFinish();
        steps = screen->undoSteps().size();
        readBackBytes = static_cast<double>(held);
        stepBytes = static_cast<double>(screen->undoBytes());
        for (int k = 0; k < kStrokes; ++k) {
            screen->undoAction(nullptr);
        }
        glFinish();
        state.PauseTiming();
        screen.reset();
        AutoreleasePool::shared().drain();
        state.ResumeTiming();
    }
    constexpr double kMB = 1e6;
    state.counters["steps"] = steps;
    state.counters["steps_MB"] = stepBytes / kMB;
    state.counters["stroke_read_back_MB"] = readBackBytes / kMB;
}

// What a stroke's start costs at most: the read-back of a window-sized canvas painted all over.
void BM_StrokeStartReadBack(benchmark::State& state) {
    Stage& stage = Stage::get();
    if (!stage.renderer || !stage.context->makeCurrent()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    RefPtr<RenderTexture> canvas(RenderTexture::create(768, 1024));
    canvas->clear(0.2f, 0.4f, 0.1f, 0.5f);
    std::vector<uint8_t> held;
    for (auto _ : state) {
        canvas->readPixelsIn({0, 0, 768, 1024}, held);
    }
    state.counters["MB"] = static_cast<double>(held.size()) / 1e6;
}

BENCHMARK(BM_StrokeStartReadBack)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(BM_TwentyPortraitStrokesUndone)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv);
}
