// Stamping: a stroke of 1,000 units stamped one unit apart into a window-sized render texture
// between one begin and one end, as the drawing screens do per touch event. Counters: draw calls
// for the stroke (goal: 1) and stamps per second; the same with a colour change on every stamp
// (the rainbow pen), which must still be one draw call because colours travel in the vertices.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "bench_support.h"
#include "petal/autorelease_pool.h"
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

constexpr int kStrokeUnits = 1000;

// The context and renderer, and what the benchmark draws with them.
struct Stage : bench::BenchGl {
    RefPtr<RenderTexture> canvas;
    RefPtr<Sprite> brush;

    static Stage& get() {
        static Stage stage = [] {
            Stage made;
            static_cast<bench::BenchGl&>(made) = bench::BenchGl::make();
            if (!made.renderer) {
                return made;
            }
            made.canvas.reset(RenderTexture::create(768, 1024));
            // A 32-pixel soft round brush, as the pens use.
            const Image disc = bench::softDiscImage(32);
            made.brush.reset(Sprite::createWithTexture(Texture::createWithImage(disc)));
            made.brush->setScale(1.2f);
            made.brush->setColor({248, 190, 204});
            AutoreleasePool::shared().drain();
            return made;
        }();
        return stage;
    }
};

void stamp(benchmark::State& state, bool colourEveryStamp) {
    Stage& stage = Stage::get();
    if (!stage.renderer || !stage.context->makeCurrent()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    Renderer& renderer = *stage.renderer;
    Sprite& brush = *stage.brush;
    int drawCalls = 0;
    for (auto _ : state) {
        renderer.resetStats();
        stage.canvas->begin();
        // A diagonal stroke from (100, 100), one stamp per unit, as the touch handlers lay it.
        for (int n = 0; n < kStrokeUnits; ++n) {
            const float t = static_cast<float>(n);
            brush.setPosition({100.0f + t * 0.6f, 100.0f + t * 0.8f});
            if (colourEveryStamp) {
                brush.setColor({static_cast<uint8_t>(n), 0, static_cast<uint8_t>(255 - n % 256)});
            }
            brush.visit(renderer, Affine::identity());
        }
        stage.canvas->end();
        glFinish();
        drawCalls = renderer.stats().drawCalls;
    }
    state.counters["draw_calls"] = drawCalls;
    state.counters["stamps_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kStrokeUnits, benchmark::Counter::kIsRate);
}

void BM_StrokeOneColour(benchmark::State& state) {
    stamp(state, false);
}
void BM_StrokeColourPerStamp(benchmark::State& state) {
    stamp(state, true);
}

BENCHMARK(BM_StrokeOneColour)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StrokeColourPerStamp)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv);
}
