// Shared by the PNG tests: pictures of each kind of content, what an RGB file holds for a
// picture, and a second decoder (libspng) to check that the files ours writes are standard.
#pragma once

#include <spng.h>

#include <cstdint>
#include <random>
#include <vector>

#include "petal/image.h"

namespace petal::test {

enum class Content { Flat, Speckled, Noisy, Translucent };

// Flat: a few large blocks of colour with hard edges (nearly every filtered sample zero).
// Speckled: the same with one pixel in twenty random (a few filtered samples in ten non-zero, as
// in soft paint). Noisy: every sample random, opaque. Translucent: random colours with every kind
// of alpha, 0 and 255 too. The fast encoder deflates each of the first three its own way.
inline Image pictureOf(Content content, int width, int height) {
    Image image = Image::blank(width, height);
    std::mt19937 random(static_cast<unsigned>(width * 7919 + height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto any = [&] { return static_cast<uint8_t>(random() & 0xffu); };
            switch (content) {
                case Content::Flat:
                case Content::Speckled:
                    image.setPixel(x, y,
                                   {static_cast<uint8_t>(x / 16 * 40), 90,
                                    static_cast<uint8_t>(y / 8 * 30), 255});
                    if (content == Content::Speckled && random() % 20 == 0) {
                        image.setPixel(x, y, {any(), any(), any(), 255});
                    }
                    break;
                case Content::Noisy:
                    image.setPixel(x, y, {any(), any(), any(), 255});
                    break;
                case Content::Translucent: {
                    const uint8_t alphas[] = {0, 1, 127, 128, 254, 255, any(), any()};
                    image.setPixel(x, y, {any(), any(), any(), alphas[random() % 8]});
                    break;
                }
            }
        }
    }
    return image;
}

// What an RGB file holds for `image`: each pixel flattened onto black, alpha full.
inline Image flattenedOntoBlack(const Image& image) {
    Image flat = image;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const Color4B c = image.pixelAt(x, y);
            auto times = [&](uint8_t v) { return static_cast<uint8_t>((v * c.a + 127) / 255); };
            flat.setPixel(x, y, {times(c.r), times(c.g), times(c.b), 255});
        }
    }
    return flat;
}

// libspng's reading of `bytes` (checksums checked) as 8-bit RGBA; empty when it refuses them.
inline Image decodeWithSpng(const std::vector<uint8_t>& bytes) {
    spng_ctx* ctx = spng_ctx_new(0);
    spng_ihdr header{};
    size_t size = 0;
    std::vector<uint8_t> pixels;
    bool ok = spng_set_png_buffer(ctx, bytes.data(), bytes.size()) == 0 &&
              spng_get_ihdr(ctx, &header) == 0 &&
              spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) == 0;
    if (ok) {
        pixels.resize(size);
        ok = spng_decode_image(ctx, pixels.data(), size, SPNG_FMT_RGBA8, 0) == 0;
    }
    spng_ctx_free(ctx);
    if (!ok) {
        return {};
    }
    return Image::fromPixels(static_cast<int>(header.width), static_cast<int>(header.height),
                             std::move(pixels));
}

}  // namespace petal::test
