// PNG: saving 768 x 1024 pictures. Ours (petal/png_codec.h with its default options, and the
// same on one thread) against libpng at its default settings and libspng at its defaults, on
// three pictures: a game screen (the second design screen drawn headless and read back), a
// painted portrait (soft strokes of colour over the pack's portrait picture, some translucent)
// and a noisy photograph-like picture. Counters: bytes of the file. Then one photograph as the
// game takes it: read back from a 768 x 1024 render texture and encoded, and the whole save.
// Run the whole program: the ratios are read off one run.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>
#include <png.h>
#include <spng.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "design/Phase2.h"
#include "helpers/ScreenPhotograph.h"
#include "petal/autorelease_pool.h"
#include "petal/director.h"
#include "petal/image.h"
#include "petal/png_codec.h"
#include "petal/ref_ptr.h"
#include "petal/render_texture.h"
#include "petal/view.h"
#include "state/NailDesignState.h"

namespace {

using namespace petal;

constexpr int kWide = 768;
constexpr int kHigh = 1024;

// The second design screen on a headless context, drawn into a render texture the size of the
// window, as the game photographs it.
struct Stage {
    bench::BenchGl gl;
    RefPtr<Phase2> screen;
    RefPtr<RenderTexture> target;

    static Stage& get() {
        static Stage stage = [] {
            Stage made;
            made.gl = bench::makeGameBenchGl(NAILART_ASSET_DIR, "png_bench");
            if (!made.gl.renderer) {
                return made;
            }
            Director::shared().view().setFrameSize({kWide, kHigh});
            Director::shared().view().setDesignResolutionSize({kWide, kHigh},
                                                              ResolutionPolicy::ExactFit);
            selected_finger_for_paint = 1;
            made.screen.reset(Phase2::create());
            made.target.reset(RenderTexture::create(kWide, kHigh));
            AutoreleasePool::shared().drain();
            if (made.screen && made.target && made.target->begin()) {
                made.screen->visit(*made.gl.renderer, Affine::identity());
                made.target->end();
                glFinish();
            }
            return made;
        }();
        return stage;
    }
    bool ready() const { return gl.renderer && screen && target && gl.context->makeCurrent(); }
};

Image gameScreen() {
    return Stage::get().ready() ? Stage::get().target->readImage() : Image();
}

// Soft round brush strokes, each a chain of dabs along a wandering line, over a picture.
Image paintedPortrait() {
    Image made = loadPngFile(std::string(NAILART_ASSET_DIR) + "/splash_zorbly_portarit.png");
    if (made.isEmpty()) {
        return made;
    }
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int stroke = 0; stroke < 60; ++stroke) {
        const Color4B color{static_cast<uint8_t>(random() % 256),
                            static_cast<uint8_t>(random() % 256),
                            static_cast<uint8_t>(random() % 256), 255};
        const float radius = 4.0f + 20.0f * unit(random);
        const float opacity = stroke % 3 == 0 ? 0.5f : 1.0f;
        float x = unit(random) * kWide, y = unit(random) * kHigh, heading = unit(random) * 6.3f;
        for (int dab = 0; dab < 120; ++dab) {
            heading += (unit(random) - 0.5f) * 0.4f;
            x += std::cos(heading) * radius * 0.4f;
            y += std::sin(heading) * radius * 0.4f;
            const int r = static_cast<int>(radius);
            for (int py = std::max(0, static_cast<int>(y) - r);
                 py < std::min(kHigh, static_cast<int>(y) + r); ++py) {
                for (int px = std::max(0, static_cast<int>(x) - r);
                     px < std::min(kWide, static_cast<int>(x) + r); ++px) {
                    const float d = std::hypot(px - x, py - y) / radius;
                    if (d >= 1.0f) {
                        continue;
                    }
                    const float t = std::fmin(1.0f, (1.0f - d) * 3.0f) * opacity;
                    const Color4B under = made.pixelAt(px, py);
                    auto mix = [t](uint8_t a, uint8_t b) {
                        return static_cast<uint8_t>(std::lround(a + (b - a) * t));
                    };
                    made.setPixel(
                        px, py,
                        {mix(under.r, color.r), mix(under.g, color.g), mix(under.b, color.b),
                         std::max(under.a, static_cast<uint8_t>(255 * t))});
                }
            }
        }
    }
    return made;
}

// Smooth light and shade with sensor-like noise on every sample: what a camera photograph is
// to a deflater.
Image noisyPhotograph() {
    Image made = Image::blank(kWide, kHigh);
    std::mt19937 random(5);
    std::normal_distribution<float> noise(0.0f, 6.0f);
    for (int y = 0; y < kHigh; ++y) {
        for (int x = 0; x < kWide; ++x) {
            const float shade = 0.5f + 0.5f * std::sin(x * 0.011f) * std::cos(y * 0.007f);
            auto sample = [&](float base) {
                return static_cast<uint8_t>(std::clamp(base + noise(random), 0.0f, 255.0f));
            };
            made.setPixel(x, y,
                          {sample(60 + 150 * shade), sample(90 + 100 * shade),
                           sample(140 - 80 * shade), 255});
        }
    }
    return made;
}

const Image& picture(int which) {
    static const Image pictures[] = {gameScreen(), paintedPortrait(), noisyPhotograph()};
    return pictures[which];
}

const char* pictureName(int which) {
    static const char* const names[] = {"game screen", "painted portrait", "noisy photograph"};
    return names[which];
}

// libpng with every setting left at its default, the reference.
void writeToVector(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}
void noFlush(png_structp) {}

std::vector<uint8_t> encodeLibpngDefault(const Image& image) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, writeToVector, noFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()),
                 static_cast<png_uint_32>(image.height()), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height(); ++y) {
        png_write_row(png, image.pixels().data() + static_cast<size_t>(y) * image.rowBytes());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

size_t encodeSpngDefault(const Image& image) {
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(image.width());
    ihdr.height = static_cast<uint32_t>(image.height());
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(ctx, &ihdr);
    spng_encode_image(ctx, image.pixels().data(), image.pixels().size(), SPNG_FMT_PNG,
                      SPNG_ENCODE_FINALIZE);
    size_t size = 0;
    int error = 0;
    void* png = spng_get_png_buffer(ctx, &size, &error);
    std::free(png);
    spng_ctx_free(ctx);
    return size;
}

// One save of picture state.range(0) by `encode`, which gives the file's size.
template <typename Encode>
void measureSave(benchmark::State& state, Encode encode) {
    const auto which = static_cast<int>(state.range(0));
    const Image& image = picture(which);
    if (image.isEmpty()) {
        state.SkipWithError("picture not made (no GL context or no asset pack)");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = encode(image);
    }
    state.SetLabel(pictureName(which));
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

void BM_SaveOurs(benchmark::State& state) {
    measureSave(state, [](const Image& image) { return encodePng(image).size(); });
}

void BM_SaveOursOneThread(benchmark::State& state) {
    measureSave(state, [](const Image& image) { return encodePng(image, {.threads = 1}).size(); });
}

void BM_SaveLibpngDefault(benchmark::State& state) {
    measureSave(state, [](const Image& image) { return encodeLibpngDefault(image).size(); });
}

void BM_SaveSpngDefault(benchmark::State& state) {
    measureSave(state, [](const Image& image) { return encodeSpngDefault(image); });
}

// A photograph of the screen as the design screens take it (RGB), from the pixels already drawn
// into the render texture: glReadPixels, the flip and unpremultiply, then encoding.
void BM_PhotographReadBackAndEncode(benchmark::State& state) {
    Stage& stage = Stage::get();
    if (!stage.ready()) {
        state.SkipWithError("no headless GL context or no screen");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        const Image image = stage.target->readImage();
        bytes = encodePng(image, {.format = PngFormat::Rgb}).size();
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

// The whole of savePhotographOfScene: a new render texture, the screen drawn into it, read back,
// encoded and written atomically to the writable directory.
void BM_PhotographWholeSave(benchmark::State& state) {
    Stage& stage = Stage::get();
    if (!stage.ready()) {
        state.SkipWithError("no headless GL context or no screen");
        return;
    }
    bool saved = true;
    for (auto _ : state) {
        saved = savePhotographOfScene(stage.screen.get(), "png_bench.png", PngFormat::Rgb) && saved;
        AutoreleasePool::shared().drain();
    }
    if (!saved) {
        state.SkipWithError("a save failed");
    }
}

BENCHMARK(BM_SaveOurs)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveOursOneThread)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLibpngDefault)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveSpngDefault)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhotographReadBackAndEncode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhotographWholeSave)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runBenchmarks(argc, argv);
}
