// Sprites: 1,000 and 10,000 sprites from 8 textures, random positions, rotations and tints, drawn
// into a 768 x 1024 frame by our renderer and by SDL2's own 2-D renderer on its OpenGL ES 2
// backend (SDL's offscreen video driver, so no display is needed). Each side has a GL context of
// its own, made current before each of its frames, so the two may run in any order or
// interleaved; each frame ends with glFinish so that both are timed to the last pixel.
//
// Our side loads its 8 pictures the way the game does, from PNG files through the texture cache,
// so they are drawn from the cache's atlas pages. After timing, the last frame a side drew is read
// back and compared with the same scene drawn by the other side (see kTolerance); a mismatch
// fails the case. Counters: frames per second,
// draw calls per frame, the texture runs of the drawing order (the least a batcher drawing each
// picture from its own texture can do) and the atlas-page runs (the least with atlases).
#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "petal/autorelease_pool.h"
#include "petal/file_utils.h"
#include "petal/image.h"
#include "petal/png_codec.h"
#include "petal/ref_ptr.h"
#include "petal/sprite.h"
#include "petal/texture.h"
#include "petal/texture_cache.h"

namespace {

using namespace petal;

constexpr int kTextures = 8;
constexpr int kTextureSide = 48;
constexpr int kFrameWide = 768;
constexpr int kFrameHigh = 1024;
constexpr Color4B kBackground{26, 26, 51, 255};

// Both sides rasterise the same triangles with the same sampler on the same llvmpipe, but the
// corners come from different arithmetic (our affine transform in float, SDL's rotation of the
// rectangle), so a pixel centre lying on a sprite's edge can fall inside on one side and outside
// on the other, and a texture coordinate can differ in its last bits. So: a channel may differ
// by at most kTolerance anywhere except on such edge pixels, and at most kEdgeShare of all
// pixels may differ by more.
constexpr int kTolerance = 2;
constexpr double kEdgeShare = 0.01;

struct SpriteSpec {
    int texture;
    float x, y, degrees;
    Color3B tint;
};

// The same scene for both renderers: a fixed seed, textures in random order.
std::vector<SpriteSpec> makeScene(int count) {
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> x(0.0f, kFrameWide);
    std::uniform_real_distribution<float> y(0.0f, kFrameHigh);
    std::uniform_real_distribution<float> degrees(0.0f, 360.0f);
    std::uniform_int_distribution<int> texture(0, kTextures - 1);
    std::uniform_int_distribution<int> channel(64, 255);
    std::vector<SpriteSpec> scene(static_cast<size_t>(count));
    for (SpriteSpec& s : scene) {
        s = {texture(random),
             x(random),
             y(random),
             degrees(random),
             {static_cast<uint8_t>(channel(random)), static_cast<uint8_t>(channel(random)),
              static_cast<uint8_t>(channel(random))}};
    }
    return scene;
}

template <class Key>
int runsOf(const std::vector<SpriteSpec>& scene, Key key) {
    int runs = 0;
    for (size_t i = 0; i < scene.size(); ++i) {
        runs += (i == 0 || key(scene[i]) != key(scene[i - 1])) ? 1 : 0;
    }
    return runs;
}

// A soft disc with a coloured ring: straight alpha, different per texture.
Image discImage(int index) {
    Image image = Image::blank(kTextureSide, kTextureSide);
    const float r = kTextureSide / 2.0f;
    for (int y = 0; y < kTextureSide; ++y) {
        for (int x = 0; x < kTextureSide; ++x) {
            const float dx = x + 0.5f - r;
            const float dy = y + 0.5f - r;
            const float d = std::sqrt(dx * dx + dy * dy) / r;
            const float alpha = d >= 1.0f ? 0.0f : 1.0f - d * d;
            image.setPixel(
                x, y,
                {static_cast<uint8_t>(40 * index), static_cast<uint8_t>(255 - 30 * index),
                 static_cast<uint8_t>(d * 255), static_cast<uint8_t>(alpha * 255)});
        }
    }
    return image;
}

// What the two frames' pixels differ by.
struct FrameDifference {
    int64_t pixelsOff = 0;  // pixels with a channel more than kTolerance away
    int largest = 0;        // largest channel difference
    bool acceptable() const {
        return static_cast<double>(pixelsOff) <= kEdgeShare * kFrameWide * kFrameHigh;
    }
};

FrameDifference compareFrames(const Image& ours, const Image& theirs) {
    FrameDifference difference;
    if (ours.width() != theirs.width() || ours.height() != theirs.height()) {
        difference.pixelsOff = int64_t{kFrameWide} * kFrameHigh;
        difference.largest = 255;
        return difference;
    }
    const std::vector<uint8_t>& a = ours.pixels();
    const std::vector<uint8_t>& b = theirs.pixels();
    for (size_t i = 0; i < a.size(); i += 4) {
        int worst = 0;
        for (size_t c = 0; c < 4; ++c) {
            worst = std::max(worst, std::abs(int{a[i + c]} - int{b[i + c]}));
        }
        difference.largest = std::max(difference.largest, worst);
        difference.pixelsOff += worst > kTolerance ? 1 : 0;
    }
    return difference;
}

struct OurSide {
    bench::BenchGl gl;
    std::vector<RefPtr<Texture>> textures;

    static OurSide& get() {
        static OurSide side = [] {
            OurSide made;
            made.gl = bench::BenchGl::make();
            if (!made.gl.renderer) {
                return made;
            }
            // The pictures as PNG files, loaded by the cache as a game screen loads its own.
            const std::filesystem::path folder =
                std::filesystem::temp_directory_path() / "nailart-sprites-bench";
            std::filesystem::create_directories(folder);
            FileUtils::shared().setAssetRoot(folder.string());
            for (int i = 0; i < kTextures; ++i) {
                const std::string name = "disc" + std::to_string(i) + ".png";
                savePngFile(discImage(i), (folder / name).string());
                made.textures.emplace_back(TextureCache::shared().load(name));
            }
            AutoreleasePool::shared().drain();
            return made;
        }();
        return side;
    }

    bool makeCurrent() const { return gl.renderer && gl.context->makeCurrent(); }

    void drawFrame(Node& root) const {
        Renderer& renderer = *gl.renderer;
        renderer.beginFrame();
        renderer.clear({kBackground.r / 255.0f, kBackground.g / 255.0f, kBackground.b / 255.0f,
                        kBackground.a / 255.0f});
        root.visit(renderer, Affine::identity());
        renderer.endFrame();
    }
};

struct SdlSide {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::vector<SDL_Texture*> textures;

    static SdlSide& get() {
        static SdlSide side = [] {
            SdlSide made;
            ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
            SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
            // The same sampling as ours: smooth (SDL's default would be nearest-pixel).
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
            if (SDL_Init(SDL_INIT_VIDEO) != 0) {
                return made;
            }
            made.window = SDL_CreateWindow("bench", 0, 0, kFrameWide, kFrameHigh,
                                           SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            if (made.window == nullptr) {
                return made;
            }
            made.renderer = SDL_CreateRenderer(made.window, -1, SDL_RENDERER_ACCELERATED);
            made.context = SDL_GL_GetCurrentContext();
            // Our pixels and blending: premultiplied alpha, so both sides compute the same.
            const SDL_BlendMode premultiplied = SDL_ComposeCustomBlendMode(
                SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
            for (int i = 0; made.renderer != nullptr && i < kTextures; ++i) {
                Image image = discImage(i);
                uint8_t* p = image.mutableData();
                for (size_t b = 0; b < image.pixels().size(); b += 4) {
                    for (size_t c = 0; c < 3; ++c) {
                        p[b + c] = static_cast<uint8_t>((p[b + c] * p[b + 3] + 127u) / 255u);
                    }
                }
                SDL_Texture* texture =
                    SDL_CreateTexture(made.renderer, SDL_PIXELFORMAT_ABGR8888,
                                      SDL_TEXTUREACCESS_STATIC, kTextureSide, kTextureSide);
                SDL_UpdateTexture(texture, nullptr, image.pixels().data(),
                                  static_cast<int>(image.rowBytes()));
                SDL_SetTextureBlendMode(texture, premultiplied);
                made.textures.push_back(texture);
            }
            return made;
        }();
        return side;
    }

    // SDL takes its context for current when it made it current last, whoever came since:
    // letting go first makes it call EGL again.
    bool makeCurrent() const {
        if (renderer == nullptr) {
            return false;
        }
        SDL_GL_MakeCurrent(nullptr, nullptr);
        return SDL_GL_MakeCurrent(window, context) == 0;
    }

    void drawFrame(const std::vector<SpriteSpec>& scene) const {
        constexpr float kHalf = kTextureSide / 2.0f;
        SDL_SetRenderDrawColor(renderer, kBackground.r, kBackground.g, kBackground.b,
                               kBackground.a);
        SDL_RenderClear(renderer);
        for (const SpriteSpec& s : scene) {
            SDL_Texture* texture = textures[static_cast<size_t>(s.texture)];
            SDL_SetTextureColorMod(texture, s.tint.r, s.tint.g, s.tint.b);
            // SDL's y runs down, ours up; both turn clockwise on screen.
            const SDL_FRect rect{s.x - kHalf, kFrameHigh - s.y - kHalf, kTextureSide, kTextureSide};
            SDL_RenderCopyExF(renderer, texture, nullptr, &rect, s.degrees, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderFlush(renderer);
    }

    Image readFrame() const {
        Image image = Image::blank(kFrameWide, kFrameHigh);
        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, image.mutableData(),
                             static_cast<int>(image.rowBytes()));
        return image;
    }
};

RefPtr<Node> ourScene(const OurSide& side, const std::vector<SpriteSpec>& scene) {
    RefPtr<Node> root(Node::create());
    for (const SpriteSpec& s : scene) {
        Sprite* sprite = Sprite::createWithTexture(side.textures[s.texture].get());
        sprite->setPosition({s.x, s.y});
        sprite->setRotation(s.degrees);
        sprite->setColor(s.tint);
        root->addChild(sprite);
    }
    AutoreleasePool::shared().drain();
    return root;
}

// The last frame our side drew, read back.
Image ourLastFrame(const OurSide& side) {
    if (!side.makeCurrent()) {
        return Image();
    }
    Renderer& renderer = *side.gl.renderer;
    renderer.beginFrame();
    Image frame = renderer.readPixels();
    renderer.endFrame();
    return frame;
}

// The last frame SDL drew, read back.
Image sdlLastFrame(const SdlSide& side) {
    return side.makeCurrent() ? side.readFrame() : Image();
}

// Checks the frame a side drew last against one the other side draws now, so that what was
// timed is known to be the picture asked for.
void reportDifference(benchmark::State& state, const Image& ours, const Image& theirs) {
    const FrameDifference difference = compareFrames(ours, theirs);
    state.counters["pixels_off"] = static_cast<double>(difference.pixelsOff);
    state.counters["largest_diff"] = difference.largest;
    if (!difference.acceptable()) {
        state.SkipWithError("the two sides' frames differ");
    }
}

void BM_SpritesOurs(benchmark::State& state) {
    const OurSide& side = OurSide::get();
    if (!side.makeCurrent()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    const std::vector<SpriteSpec> scene = makeScene(static_cast<int>(state.range(0)));
    const RefPtr<Node> root = ourScene(side, scene);
    Renderer& renderer = *side.gl.renderer;
    int drawCalls = 0;
    for (auto _ : state) {
        side.makeCurrent();
        side.drawFrame(*root);
        glFinish();
        drawCalls = renderer.stats().drawCalls;
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = drawCalls;
    state.counters["texture_runs"] = runsOf(scene, [](const SpriteSpec& s) { return s.texture; });
    state.counters["page_runs"] = runsOf(scene, [&side](const SpriteSpec& s) {
        return side.textures[static_cast<size_t>(s.texture)]->bindableName();
    });
    const Image ours = ourLastFrame(side);
    const SdlSide& sdl = SdlSide::get();
    if (sdl.makeCurrent()) {
        sdl.drawFrame(scene);
    }
    reportDifference(state, ours, sdlLastFrame(sdl));
}

void BM_SpritesSdl(benchmark::State& state) {
    const SdlSide& side = SdlSide::get();
    if (!side.makeCurrent()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const std::vector<SpriteSpec> scene = makeScene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        side.makeCurrent();
        side.drawFrame(scene);
        glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["texture_runs"] = runsOf(scene, [](const SpriteSpec& s) { return s.texture; });
    const Image theirs = sdlLastFrame(side);
    const OurSide& ours = OurSide::get();
    if (ours.makeCurrent()) {
        const RefPtr<Node> root = ourScene(ours, scene);
        ours.drawFrame(*root);
    }
    reportDifference(state, ourLastFrame(ours), theirs);
}

BENCHMARK(BM_SpritesOurs)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpritesSdl)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    const int result = bench::runBenchmarks(argc, argv);
    SdlSide& sdl = SdlSide::get();
    if (sdl.renderer != nullptr) {
        SDL_DestroyRenderer(sdl.renderer);
        SDL_DestroyWindow(sdl.window);
    }
    SDL_Quit();
    return result;
}
