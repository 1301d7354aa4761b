// PNG: saving a 768 x 1024 RGBA picture and loading it again. Ours (petal/png_codec.h with its
// default options) against libpng at its default settings, and libspng for the record. Counters:
// bytes of the encoded file. Run the whole program: the ratios are read off one run.
#include <benchmark/benchmark.h>
#include <png.h>
#include <spng.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "petal/image.h"
#include "petal/png_codec.h"

namespace {

using namespace petal;

constexpr int kWide = 768;
constexpr int kHigh = 1024;

// A picture like the game's: a soft gradient background with a few hundred soft-edged dabs of
// colour, mostly opaque, some translucent.
const Image& picture() {
    static const Image image = [] {
        Image made = Image::blank(kWide, kHigh);
        for (int y = 0; y < kHigh; ++y) {
            for (int x = 0; x < kWide; ++x) {
                made.setPixel(x, y,
                              {static_cast<uint8_t>(200 + x * 55 / kWide),
                               static_cast<uint8_t>(150 + y * 100 / kHigh), 220, 255});
            }
        }
        std::mt19937 random(7);
        std::uniform_int_distribution<int> px(0, kWide - 1), py(0, kHigh - 1), c(0, 255),
            radius(6, 40);
        for (int dab = 0; dab < 400; ++dab) {
            const int cx = px(random), cy = py(random), r = radius(random);
            const Color4B color{static_cast<uint8_t>(c(random)), static_cast<uint8_t>(c(random)),
                                static_cast<uint8_t>(c(random)), 255};
            for (int y = std::max(0, cy - r); y < std::min(kHigh, cy + r); ++y) {
                for (int x = std::max(0, cx - r); x < std::min(kWide, cx + r); ++x) {
                    const float d =
                        std::hypot(static_cast<float>(x - cx), static_cast<float>(y - cy));
                    if (d < r) {
                        const float t = 1.0f - d / r;
                        const Color4B under = made.pixelAt(x, y);
                        auto mix = [t](uint8_t a, uint8_t b) {
                            return static_cast<uint8_t>(a + (b - a) * std::fmin(1.0f, t * 2.0f));
                        };
                        made.setPixel(
                            x, y,
                            {mix(under.r, color.r), mix(under.g, color.g), mix(under.b, color.b),
                             static_cast<uint8_t>(x < 100 ? 128 : 255)});
                    }
                }
            }
        }
        return made;
    }();
    return image;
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

void BM_SaveOurs(benchmark::State& state) {
    const Image& image = picture();
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = encodePng(image).size();
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

void BM_SaveLibpngDefault(benchmark::State& state) {
    const Image& image = picture();
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = encodeLibpngDefault(image).size();
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

void BM_SaveSpng(benchmark::State& state) {
    const Image& image = picture();
    size_t bytes = 0;
    for (auto _ : state) {
        spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
        spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
        spng_ihdr ihdr{};
        ihdr.width = kWide;
        ihdr.height = kHigh;
        ihdr.bit_depth = 8;
        ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
        spng_set_ihdr(ctx, &ihdr);
        spng_encode_image(ctx, image.pixels().data(), image.pixels().size(), SPNG_FMT_PNG,
                          SPNG_ENCODE_FINALIZE);
        size_t size = 0;
        int error = 0;
        void* png = spng_get_png_buffer(ctx, &size, &error);
        bytes = size;
        std::free(png);
        spng_ctx_free(ctx);
    }
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

void BM_LoadOurs(benchmark::State& state) {
    const std::vector<uint8_t> file = encodePng(picture());
    for (auto _ : state) {
        benchmark::DoNotOptimize(decodePng(file, "bench").pixels().data());
    }
}

void BM_LoadLibpngOfItsOwnFile(benchmark::State& state) {
    const std::vector<uint8_t> file = encodeLibpngDefault(picture());
    for (auto _ : state) {
        benchmark::DoNotOptimize(decodePng(file, "bench").pixels().data());
    }
}

void BM_LoadSpng(benchmark::State& state) {
    const std::vector<uint8_t> file = encodePng(picture());
    std::vector<uint8_t> out(static_cast<size_t>(kWide) * kHigh * 4);
    for (auto _ : state) {
        spng_ctx* ctx = spng_ctx_new(0);
        spng_set_png_buffer(ctx, file.data(), file.size());
        spng_decode_image(ctx, out.data(), out.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
        spng_ctx_free(ctx);
        benchmark::DoNotOptimize(out.data());
    }
}

BENCHMARK(BM_SaveOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveLibpngDefault)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveSpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLibpngOfItsOwnFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSpng)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
