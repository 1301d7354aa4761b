// Loading pictures: every PNG of the asset pack, (1) loaded by a fresh texture cache, which
// packs the small ones into atlas pages as it goes, and, with the files decoded beforehand,
// (2) made into textures through an atlas against (3) each on a texture of its own (the cache's
// way before atlases), so that (2) against (3) is what packing costs beside decoding. Each pass
// ends with glFinish so that the uploads are done. Counters: pictures, and for the cache its
// pages, the share of their texels the pictures fill and the megabytes the pages and the large
// pictures' own textures hold against what every picture on its own texture would.
#include <GLES2/gl2.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "petal/autorelease_pool.h"
#include "petal/file_utils.h"
#include "petal/png_codec.h"
#include "petal/texture.h"
#include "petal/texture_atlas.h"
#include "petal/texture_cache.h"

namespace {

using namespace petal;

struct Pack {
    bench::BenchGl gl = bench::makeGameBenchGl(NAILART_BENCH_ASSETS, "atlas-load");
    std::vector<std::string> paths;
    std::vector<Image> images;

    static Pack& get() {
        static Pack pack = [] {
            Pack made;
            for (const auto& entry :
                 std::filesystem::recursive_directory_iterator(NAILART_BENCH_ASSETS)) {
                if (entry.is_regular_file() && entry.path().extension() == ".png") {
                    made.paths.push_back(entry.path().string());
                }
            }
            std::sort(made.paths.begin(), made.paths.end());
            for (const std::string& path : made.paths) {
                made.images.push_back(decodePng(FileUtils::shared().readBytes(path), path));
            }
            return made;
        }();
        return pack;
    }

    bool ready() const { return gl.renderer && gl.context->makeCurrent(); }
};

void countPictures(benchmark::State& state, size_t pictures) {
    state.counters["pictures"] = static_cast<double>(pictures);
}

void BM_LoadThroughTheCache(benchmark::State& state) {
    Pack& pack = Pack::get();
    if (!pack.ready()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    AtlasStats stats;
    int64_t ownBytes = 0;
    for (auto _ : state) {
        TextureCache cache;
        ownBytes = 0;
        for (const std::string& path : pack.paths) {
            Texture* texture = cache.load(path);
            if (!texture->isInAtlas()) {
                ownBytes += int64_t{texture->pixelsWide()} * texture->pixelsHigh() * 4;
            }
        }
        glFinish();
        stats = cache.atlasStats();
        state.PauseTiming();
        cache.removeAll();
        AutoreleasePool::shared().drain();
        state.ResumeTiming();
    }
    countPictures(state, pack.paths.size());
    state.counters["pages"] = stats.pages;
    state.counters["atlased"] = stats.pictures;
    state.counters["page_fill_pct"] =
        stats.pageTexels > 0
            ? 100.0 * static_cast<double>(stats.usedTexels) / static_cast<double>(stats.pageTexels)
            : 0.0;
    state.counters["MB_held"] = static_cast<double>(stats.pageTexels * 4 + ownBytes) / 1.0e6;
    state.counters["MB_own_textures"] =
        static_cast<double>(stats.usedTexels * 4 + ownBytes) / 1.0e6;
}

// Textures of the decoded pictures, made by `make`, kept until the pass is timed.
template <class Make>
void makeTextures(benchmark::State& state, Make make) {
    Pack& pack = Pack::get();
    if (!pack.ready()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    for (auto _ : state) {
        TextureAtlas atlas;
        std::vector<RefPtr<Texture>> textures;
        for (const Image& image : pack.images) {
            textures.emplace_back(make(atlas, image));
        }
        glFinish();
        state.PauseTiming();
        textures.clear();
        AutoreleasePool::shared().drain();
        state.ResumeTiming();
    }
    countPictures(state, pack.images.size());
}

void BM_DecodedIntoPages(benchmark::State& state) {
    makeTextures(state, [](TextureAtlas& atlas, const Image& image) {
        Texture* texture = atlas.add(image);
        return texture != nullptr ? texture : Texture::createWithImage(image);
    });
}

void BM_DecodedOnOwnTextures(benchmark::State& state) {
    makeTextures(state,
                 [](TextureAtlas&, const Image& image) { return Texture::createWithImage(image); });
}

BENCHMARK(BM_LoadThroughTheCache)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodedIntoPages)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodedOnOwnTextures)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv);
}
