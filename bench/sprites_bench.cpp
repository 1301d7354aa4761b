// Sprites: 1,000 and 10,000 sprites from 8 textures, random positions, rotations and tints, drawn
// into a 768 x 1024 frame by our renderer and, in the same run, by SDL2's own 2-D renderer on its
// OpenGL ES 2 backend (SDL's offscreen video driver, so no display is needed). Each frame ends
// with glFinish so that both are timed to the last pixel. Counters: frames per second, draw calls
// per frame and the number of texture runs in the drawing order (the least a batcher can do).
#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "petal/autorelease_pool.h"
#include "petal/image.h"
#include "petal/log.h"
#include "petal/ref_ptr.h"
#include "petal/renderer.h"
#include "petal/runner/gl_context.h"
#include "petal/sprite.h"
#include "petal/texture.h"

namespace {

using namespace petal;

constexpr int kTextures = 8;
constexpr int kTextureSide = 48;
constexpr int kFrameWide = 768;
constexpr int kFrameHigh = 1024;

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

int textureRuns(const std::vector<SpriteSpec>& scene) {
    int runs = 0;
    for (size_t i = 0; i < scene.size(); ++i) {
        runs += (i == 0 || scene[i].texture != scene[i - 1].texture) ? 1 : 0;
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

struct OurSide {
    std::unique_ptr<GlContext> context;
    std::unique_ptr<Renderer> renderer;
    std::vector<RefPtr<Texture>> textures;

    static OurSide& get() {
        static OurSide side = [] {
            OurSide made;
            made.context = createHeadlessGlContext({kFrameWide, kFrameHigh});
            if (made.context) {
                made.renderer = Renderer::create(*made.context);
                for (int i = 0; i < kTextures; ++i) {
                    made.textures.emplace_back(Texture::createWithImage(discImage(i)));
                }
                AutoreleasePool::shared().drain();
            }
            return made;
        }();
        return side;
    }
};

void BM_SpritesOurs(benchmark::State& state) {
    OurSide& side = OurSide::get();
    if (!side.renderer || !side.context->makeCurrent()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    const std::vector<SpriteSpec> scene = makeScene(static_cast<int>(state.range(0)));
    RefPtr<Node> root(Node::create());
    for (const SpriteSpec& s : scene) {
        Sprite* sprite = Sprite::createWithTexture(side.textures[s.texture].get());
        sprite->setPosition({s.x, s.y});
        sprite->setRotation(s.degrees);
        sprite->setColor(s.tint);
        root->addChild(sprite);
    }
    AutoreleasePool::shared().drain();
    Renderer& renderer = *side.renderer;
    int drawCalls = 0;
    for (auto _ : state) {
        renderer.beginFrame();
        renderer.clear({0.1f, 0.1f, 0.2f, 1.0f});
        root->visit(renderer, Affine::identity());
        renderer.endFrame();
        glFinish();
        drawCalls = renderer.stats().drawCalls;
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = drawCalls;
    state.counters["texture_runs"] = textureRuns(scene);
}

struct SdlSide {
    SDL_Window* window = nullptr;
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
            for (int i = 0; made.renderer != nullptr && i < kTextures; ++i) {
                const Image image = discImage(i);
                SDL_Texture* texture =
                    SDL_CreateTexture(made.renderer, SDL_PIXELFORMAT_ABGR8888,
                                      SDL_TEXTUREACCESS_STATIC, kTextureSide, kTextureSide);
                SDL_UpdateTexture(texture, nullptr, image.pixels().data(),
                                  static_cast<int>(image.rowBytes()));
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                made.textures.push_back(texture);
            }
            return made;
        }();
        return side;
    }
};

void BM_SpritesSdl(benchmark::State& state) {
    SdlSide& side = SdlSide::get();
    if (side.renderer == nullptr) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const std::vector<SpriteSpec> scene = makeScene(static_cast<int>(state.range(0)));
    constexpr float kHalf = kTextureSide / 2.0f;
    for (auto _ : state) {
        SDL_SetRenderDrawColor(side.renderer, 26, 26, 51, 255);
        SDL_RenderClear(side.renderer);
        for (const SpriteSpec& s : scene) {
            SDL_Texture* texture = side.textures[static_cast<size_t>(s.texture)];
            SDL_SetTextureColorMod(texture, s.tint.r, s.tint.g, s.tint.b);
            // SDL's y runs down; the scene is the same picture mirrored, the same work.
            const SDL_FRect rect{s.x - kHalf, s.y - kHalf, kTextureSide, kTextureSide};
            SDL_RenderCopyExF(side.renderer, texture, nullptr, &rect, s.degrees, nullptr,
                              SDL_FLIP_NONE);
        }
        SDL_RenderFlush(side.renderer);
        glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["texture_runs"] = textureRuns(scene);
}

BENCHMARK(BM_SpritesOurs)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SpritesSdl)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    petal::setLogLevel(petal::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SdlSide& sdl = SdlSide::get();
    if (sdl.renderer != nullptr) {
        SDL_DestroyRenderer(sdl.renderer);
        SDL_DestroyWindow(sdl.window);
    }
    SDL_Quit();
    return 0;
}
