// A whole jelly-shooter game from the asset pack, drawn at 768 x 1024 on a headless GL context:
// the countdown, then the finger in the firing zone (lifted and put down again every 4 s) until the
// clock runs out or a jelly reaches the losing line. One iteration is one game of the fixed clock,
// each frame finished with glFinish. Jellies and shots are never removed, so the late frames carry
// every sprite of the game. Counters: frames played, the slowest frame of play and the game-over
// frame, the most draw calls and sprites drawn in one frame, and the layer's children at the end
// and per minute of play. The finger follows the lowest jelly in the firing zone and sweeps when
// there is none.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "bench_support.h"
#include "minigames/ShootTheJelly_Playarea.h"
#include "petal/autorelease_pool.h"
#include "petal/director.h"
#include "petal/random_source.h"
#include "petal/renderer.h"
#include "petal/runner/gl_context.h"
#include "petal/scene.h"
#include "petal/settings_store.h"
#include "petal/sprite.h"
#include "state/StoredKeys.h"

namespace {

constexpr int kFrameWide = 768;
constexpr int kFrameHigh = 1024;
constexpr int kCountdownFrames = 4 * 60 + 6;
constexpr int kMostFrames = 61 * 60;
constexpr int kSweepFrames = 240;

bench::BenchGl& stage() {
    static bench::BenchGl made = bench::makeGameBenchGl(NAILART_BENCH_ASSETS, "jelly-bench");
    return made;
}

// Design point to the view's pixels (y down); the view is the design size.
petal::Vec2 viewPoint(petal::Vec2 design) {
    return {design.x, static_cast<float>(kFrameHigh) - design.y};
}

// Where the finger is in frame `frame`: on the lowest jelly in the firing zone, else sweeping.
petal::Vec2 fingerFor(const ShootTheJelly_Playarea& game, int frame) {
    const petal::Sprite* lowest = nullptr;
    for (const petal::Sprite* jelly : game.jellies()) {
        if (jelly->isVisible() && jelly->position().y < 860.0f &&
            (lowest == nullptr || jelly->position().y < lowest->position().y)) {
            lowest = jelly;
        }
    }
    if (lowest != nullptr) {
        return {lowest->position().x, std::max(lowest->position().y, 400.0f)};
    }
    const float phase = static_cast<float>(frame % kSweepFrames) / kSweepFrames;
    return {150.0f + 470.0f * std::abs(2.0f * phase - 1.0f), 650.0f};
}

void BM_JellyWholeGame(benchmark::State& state) {
    bench::BenchGl& s = stage();
    if (!s.renderer) {
        state.SkipWithError("no GL context");
        return;
    }
    petal::Director& director = petal::Director::shared();
    int frames = 0;
    double slowestMs = 0.0;
    double gameOverMs = 0.0;
    int mostDrawCalls = 0;
    int mostDrawn = 0;
    size_t childrenAtStart = 0;
    size_t childrenAtEnd = 0;
    size_t jellies = 0;
    size_t shots = 0;
    int score = 0;
    for (auto _ : state) {
        director.reset();
        director.view().setFrameSize({kFrameWide, kFrameHigh});
        director.view().setDesignResolutionSize({768.0f, 1024.0f},
                                                petal::ResolutionPolicy::ExactFit);
        director.setRenderer(s.renderer.get());
        petal::SettingsStore::shared().setBool(StoredKey::kShootJellyHelp, false);
        petal::RandomSource::shared().seed(17);
        director.runWithScene(ShootTheJelly_Playarea::scene());
        auto* game =
            dynamic_cast<ShootTheJelly_Playarea*>(director.runningScene()->children().front());
        if (game == nullptr) {
            state.SkipWithError("no game");
            return;
        }
        director.runFrames(kCountdownFrames);
        childrenAtStart = game->children().size();
        director.queueTouch(petal::TouchPhase::Began, 1, viewPoint({150.0f, 650.0f}));
        frames = 0;
        // Each game is measured alone; the first one also loads the pictures.
        slowestMs = 0.0;
        for (; frames < kMostFrames && !game->isGameOver(); ++frames) {
            const petal::Vec2 at = fingerFor(*game, frames);
            if (frames % kSweepFrames == kSweepFrames - 1) {
                director.queueTouch(petal::TouchPhase::Ended, 1, viewPoint(at));
                director.queueTouch(petal::TouchPhase::Began, 1, viewPoint(at));
            } else {
                director.queueTouch(petal::TouchPhase::Moved, 1, viewPoint(at));
            }
            const auto begin = std::chrono::steady_clock::now();
            director.mainLoopStep();
            s.renderer->finish();
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - begin;
            if (game->isGameOver()) {
                gameOverMs = took.count();  // the panel's captions are made in this frame
            } else {
                slowestMs = std::max(slowestMs, took.count());
            }
            const petal::RenderStats& stats = director.frameStats().render;
            mostDrawCalls = std::max(mostDrawCalls, stats.drawCalls);
            mostDrawn = std::max(mostDrawn, stats.spritesDrawn);
        }
        childrenAtEnd = game->children().size();
        jellies = game->jellies().size();
        shots = game->shots().size();
        score = game->score();
    }
    state.counters["frames"] = frames;
    state.counters["slowest_frame_ms"] = slowestMs;
    state.counters["game_over_frame_ms"] = gameOverMs;
    state.counters["most_draw_calls"] = mostDrawCalls;
    state.counters["most_sprites_drawn"] = mostDrawn;
    state.counters["jellies"] = static_cast<double>(jellies);
    state.counters["shots"] = static_cast<double>(shots);
    state.counters["score"] = score;
    state.counters["children_end"] = static_cast<double>(childrenAtEnd);
    state.counters["children_per_minute"] =
        static_cast<double>(childrenAtEnd - childrenAtStart) * 3600.0 / std::max(frames, 1);
    director.reset();
    petal::AutoreleasePool::shared().drain();
}
BENCHMARK(BM_JellyWholeGame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
