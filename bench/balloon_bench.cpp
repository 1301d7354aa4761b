// A whole balloon-shooter game from the asset pack, drawn at 768 x 1024 on a headless GL context:
// the countdown skipped, then 60 s of play on the fixed clock with a tap at the lowest balloon on
// screen three times a second, seeded. One iteration is the whole game; each frame is finished
// with glFinish and timed. Nothing the game spawns is removed, so the counters show what the
// scene holds at the end and the worst frame's draw calls and sprites drawn: parked and
// off-window sprites must cost nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "minigames/Bubblel_Shooter.h"
#include "petal/autorelease_pool.h"
#include "petal/director.h"
#include "petal/random_source.h"
#include "petal/renderer.h"
#include "petal/runner/gl_context.h"
#include "petal/scene.h"
#include "petal/settings_store.h"
#include "petal/touch.h"
#include "state/StoredKeys.h"

namespace {

constexpr int kFrameWide = 768;
constexpr int kFrameHigh = 1024;
constexpr int kFramesPerTap = 20;
constexpr int kCountdownFrames = 4 * 60 + 2;

bench::BenchGl& stage() {
    static bench::BenchGl made = bench::makeGameBenchGl(NAILART_BENCH_ASSETS, "balloon-bench");
    return made;
}

// Where a child would tap: the lowest hit zone on screen, or the middle of the sky.
petal::Vec2 lowestBalloon(const Bubblel_Shooter& game) {
    petal::Vec2 aim{450.0f, 600.0f};
    for (int k = 0; k < game.balloonCount(); ++k) {
        const petal::Node* zone = game.childByTag(Bubblel_Shooter::kFirstHitZoneTag + k);
        if (zone->position().y > 100.0f && zone->position().y < aim.y) {
            aim = zone->position();
        }
    }
    return aim;
}

void tapAt(petal::Director& director, petal::Vec2 design) {
    const petal::Vec2 view{design.x, static_cast<float>(kFrameHigh) - design.y};
    director.queueTouch(petal::TouchPhase::Began, 1, view);
    director.queueTouch(petal::TouchPhase::Ended, 1, view);
}

void BM_BalloonFullGame(benchmark::State& state) {
    bench::BenchGl& s = stage();
    if (!s.renderer) {
        state.SkipWithError("no GL context");
        return;
    }
    petal::Director& director = petal::Director::shared();
    for (auto _ : state) {
        state.PauseTiming();
        director.reset();
        director.view().setFrameSize({kFrameWide, kFrameHigh});
        director.view().setDesignResolutionSize({768.0f, 1024.0f},
                                                petal::ResolutionPolicy::ExactFit);
        director.setRenderer(s.renderer.get());
        petal::SettingsStore::shared().setBool(StoredKey::kBubbleHelp, false);
        petal::RandomSource::shared().seed(2024);
        director.runWithScene(Bubblel_Shooter::scene());
        auto* game = dynamic_cast<Bubblel_Shooter*>(director.runningScene()->children().front());
        if (game == nullptr) {
            state.SkipWithError("no game");
            return;
        }
        director.runFrames(kCountdownFrames);
        const size_t childrenAtStart = game->children().size();
        state.ResumeTiming();

        int maxDrawCalls = 0;
        int maxSpritesDrawn = 0;
        int frames = 0;
        double worstMs = 0.0;
        double totalMs = 0.0;
        // The first and the last ten seconds, to show whether the kept objects slow frames down.
        constexpr int kTenSeconds = 600;
        double firstMs = 0.0;
        std::vector<double> lastMs(kTenSeconds, 0.0);
        while (!game->isGameOver()) {
            if (frames % kFramesPerTap == 0) {
                tapAt(director, lowestBalloon(*game));
            }
            const auto begin = std::chrono::steady_clock::now();
            director.mainLoopStep();
            s.renderer->finish();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                    .count();
            worstMs = std::max(worstMs, ms);
            totalMs += ms;
            firstMs += frames < kTenSeconds ? ms : 0.0;
            lastMs[static_cast<size_t>(frames % kTenSeconds)] = ms;
            const petal::RenderStats& stats = director.frameStats().render;
            maxDrawCalls = std::max(maxDrawCalls, stats.drawCalls);
            maxSpritesDrawn = std::max(maxSpritesDrawn, stats.spritesDrawn);
            ++frames;
        }
        state.counters["frames"] = frames;
        state.counters["max_draw_calls"] = maxDrawCalls;
        state.counters["max_sprites_drawn"] = maxSpritesDrawn;
        state.counters["last_sprites_visited"] = director.frameStats().render.spritesVisited;
        state.counters["mean_frame_ms"] = totalMs / frames;
        state.counters["worst_frame_ms"] = worstMs;
        state.counters["first_10s_mean_ms"] = firstMs / kTenSeconds;
        double lastTotal = 0.0;
        for (double ms : lastMs) {
            lastTotal += ms;
        }
        state.counters["last_10s_mean_ms"] = lastTotal / kTenSeconds;
        state.counters["children_start"] = static_cast<double>(childrenAtStart);
        state.counters["children_end"] = static_cast<double>(game->children().size());
        state.counters["balloons"] = game->balloonCount();
        state.counters["shots"] = game->shotCount();
        state.counters["popped"] = game->score();
    }
    director.reset();
    petal::AutoreleasePool::shared().drain();
}
BENCHMARK(BM_BalloonFullGame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
