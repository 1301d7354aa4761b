// What the GL benchmarks share: a headless context with its renderer, the services a game screen
// needs to be played from the asset pack, the soft round stamp the pens use, and main()'s body.
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "petal/file_utils.h"
#include "petal/image.h"
#include "petal/label_ttf.h"
#include "petal/log.h"
#include "petal/pango_text_rasterizer.h"
#include "petal/renderer.h"
#include "petal/runner/gl_context.h"
#include "petal/settings_store.h"

namespace bench {

/// A headless 768 x 1024 GL context and its renderer; both null when none can be made.
struct BenchGl {
    std::unique_ptr<petal::GlContext> context;
    std::unique_ptr<petal::Renderer> renderer;

    static BenchGl make() {
        BenchGl made;
        made.context =
            petal::createHeadlessGlContext({.framePixelsWide = 768, .framePixelsHigh = 1024});
        if (made.context) {
            made.renderer = petal::Renderer::create(*made.context);
        }
        return made;
    }
};

/// BenchGl::make() for a benchmark that plays the game's own screens: warnings only in the log
/// (the game's debug lines cost time too), the asset pack at `assets` with its font aliases, a
/// writable directory "nailart-`name`" of its own in the temporary directory, the settings store
/// opened there.
inline BenchGl makeGameBenchGl(const char* assets, const char* name) {
    petal::setLogLevel(petal::LogLevel::Warning);
    BenchGl made = BenchGl::make();
    petal::FileUtils& files = petal::FileUtils::shared();
    files.setAssetRoot(assets);
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / (std::string("nailart-") + name);
    std::filesystem::create_directories(data);
    files.setWritableDirectory(data.string());
    petal::PangoTextRasterizer::install();
    petal::PangoTextRasterizer::instance().addFontConfigFile("fonts.conf");
    petal::SettingsStore::shared().open();
    return made;
}

/// A white disc of `side` x `side` pixels whose alpha falls from 255 at the centre to 0 at the
/// rim: the soft round stamp the pens use.
inline petal::Image softDiscImage(int side) {
    petal::Image disc = petal::Image::blank(side, side);
    const float r = static_cast<float>(side) / 2.0f;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float d =
                std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r) / r;
            disc.setPixel(x, y,
                          {255, 255, 255, static_cast<uint8_t>(d >= 1.0f ? 0 : (1 - d) * 255)});
        }
    }
    return disc;
}

/// main()'s body: warnings only in the log, then every registered benchmark.
inline int runBenchmarks(int argc, char** argv) {
    petal::setLogLevel(petal::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
