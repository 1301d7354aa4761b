// Portrait strokes: a long stroke (2,000 units) drawn as the portrait's touch handlers draw it, one
// touch event of 20 units at a time (a quick finger at 60 frames a second), by the pencil (main
// canvas only), the two-colour pen and the eraser (both window-sized canvases). Counters: draw
// calls per touch event (goal: one per canvas) and time per event, to hold against a 60 Hz frame
// (16.7 ms); glFinish is included so that the GPU's work is counted.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench_support.h"
#include "design/pens/Eraser.h"
#include "design/pens/TintedPen.h"
#include "design/pens/TwoColourPen.h"
#include "petal/autorelease_pool.h"
#include "petal/blend_func.h"
#include "petal/image.h"
#include "petal/log.h"
#include "petal/ref_ptr.h"
#include "petal/render_texture.h"
#include "petal/renderer.h"
#include "petal/runner/gl_context.h"
#include "petal/sprite.h"
#include "petal/texture.h"

namespace {

using namespace petal;

constexpr int kStrokeUnits = 2000;
constexpr float kEventUnits = 20.0f;

Sprite* softDisc(int side) {
    return Sprite::createWithTexture(Texture::createWithImage(bench::softDiscImage(side)));
}

// The context and renderer, and what the benchmark draws with them.
struct Stage : bench::BenchGl {
    RefPtr<RenderTexture> under;
    RefPtr<RenderTexture> main;
    RefPtr<Sprite> brush;
    RefPtr<Sprite> halo;
    RefPtr<Sprite> eraser;

    static Stage& get() {
        static Stage stage = [] {
            Stage made;
            static_cast<bench::BenchGl&>(made) = bench::BenchGl::make();
            if (!made.renderer) {
                return made;
            }
            made.under.reset(RenderTexture::create(768, 1024));
            made.main.reset(RenderTexture::create(768, 1024));
            // As the screen sets them up: the brush at 0.45 of its 40 pixels, the halo 0.4 larger
            // and faint, the eraser at its own 40 pixels.
            made.brush.reset(softDisc(40));
            made.brush->setScale(0.45f);
            made.brush->setColor({255, 0, 0});
            made.halo.reset(softDisc(64));
            made.halo->setScale(0.85f);
            made.halo->setOpacity(50);
            made.halo->setColor({0, 121, 255});
            made.eraser.reset(softDisc(40));
            made.eraser->setBlendFunc({kBlendZero, kBlendOneMinusSrcAlpha});
            AutoreleasePool::shared().drain();
            return made;
        }();
        return stage;
    }
    StrokeKit kit() {
        return {under.get(), main.get(), brush.get(), halo.get(), eraser.get(), nullptr, 1.0f};
    }
};

void stroke(benchmark::State& state, DrawingTool& tool) {
    Stage& stage = Stage::get();
    if (!stage.renderer || !stage.context->makeCurrent()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    StrokeKit kit = stage.kit();
    Renderer& renderer = *stage.renderer;
    const int events = static_cast<int>(kStrokeUnits / kEventUnits);
    int drawCalls = 0;
    for (auto _ : state) {
        renderer.resetStats();
        // A wave across the window, so that the stroke covers fresh pixels.
        Vec2 previous{40.0f, 512.0f};
        for (int e = 1; e <= events; ++e) {
            const float t = static_cast<float>(e) / static_cast<float>(events);
            const Vec2 current{40.0f + 680.0f * t, 512.0f + 300.0f * std::sin(t * 18.0f)};
            // Events are one unit apart at least, so rescale each step to 20 units.
            const Vec2 step = current - previous;
            const float length = std::hypot(step.x, step.y);
            const Vec2 to = previous + step * (kEventUnits / length);
            tool.stampSegment(kit, previous, to);
            previous = to;
        }
        glFinish();
        drawCalls = renderer.stats().drawCalls;
    }
    state.counters["draw_calls_per_event"] =
        static_cast<double>(drawCalls) / static_cast<double>(events);
    state.counters["events"] = events;
    // Seconds per event; against the frame budget in bench/README.md.
    state.counters["time_per_event"] = benchmark::Counter(
        events, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PencilStroke(benchmark::State& state) {
    TintedPen pencil("Pencil_Brush.png");
    stroke(state, pencil);
}
void BM_TwoColourStroke(benchmark::State& state) {
    TwoColourPen pen;
    stroke(state, pen);
}
void BM_EraserStroke(benchmark::State& state) {
    Eraser eraser;
    stroke(state, eraser);
}

BENCHMARK(BM_PencilStroke)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TwoColourStroke)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EraserStroke)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv);
}
