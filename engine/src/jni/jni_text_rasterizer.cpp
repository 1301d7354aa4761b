/*
 * Draws label text by having a static method of the host render it and turning the returned bytes
 * into a TextRaster. rasterize rounds the box up to whole pixels, finds the method in a shared
 * JniStaticMethods table, makes the call and hands the array to rasterFromAnswer. That array holds
 * the width and height as big-endian ints, then four bytes a pixel with premultiplied alpha. Its
 * header and length are checked before the pixels are copied, and a check that fails gives an
 * empty raster or one with only its box.
 */
#include "petal/runner/jni_text_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "jni/jni_static_methods.h"
#include "jni/local_ref.h"
#include "petal/log.h"
#include "petal/runner/jni_host_bridge.h"

namespace petal {
namespace {

using detail::LocalRef;

constexpr const char* kTag = "petal.label";
constexpr jsize kHeaderBytes = 8;

// rasterize passes the enumerator's plain number to Java, so renumbering the enum would silently
// change the alignment drawn.
static_assert(static_cast<int>(TextAlignment::Left) == 0 &&
                  static_cast<int>(TextAlignment::Center) == 1 &&
                  static_cast<int>(TextAlignment::Right) == 2,
              "the host is told the alignment in this order");

// The single entry is index 0, the one rasterize passes to find and describe.
constexpr detail::JniMethodSpec kDrawText[] = {
    {JniTextRasterizer::kMethodName, JniTextRasterizer::kSignature}};

detail::JniStaticMethods& hostText() {
    // Built on first use and kept, so the lookup is not repeated for each label.
    static detail::JniStaticMethods methods(JniTextRasterizer::kClassName, kDrawText, kTag,
                                            "TTF labels stay empty");
    return methods;
}

// A box dimension in whole pixels (0: the text's own), or -1 when no texture could hold it.
int wholePixels(float units) {
    // 100.2 becomes 101. The limit is compared as a double, before the cast, because converting a
    // number beyond int's range is undefined.
    const double up = std::ceil(static_cast<double>(units));
    return up > kMaxImageSide ? -1 : static_cast<int>(up);
}

int32_t bigEndianInt(const jbyte* bytes) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        // jbyte is signed, so without the cast to uint8_t a byte such as 0x80 would spread ones
        // over the higher bits. The bytes 00 00 01 2C give 300.
        value = (value << 8) | static_cast<uint8_t>(bytes[i]);
    }
    return static_cast<int32_t>(value);
}

// Premultiplied RGBA to straight alpha, in place; a transparent pixel becomes transparent black.
void unpremultiply(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned alpha = rgba[i + 3];
        if (alpha == 255) {
            continue;
        }
        for (size_t channel = i; channel < i + 3; ++channel) {
            // Adding half of alpha rounds to nearest: channel 64 at alpha 128 gives (16320 + 64) /
            // 128 = 128. A channel larger than its alpha would pass 255, hence the clamp below.
            const unsigned value = alpha == 0 ? 0 : (rgba[channel] * 255u + alpha / 2) / alpha;
            rgba[channel] = static_cast<uint8_t>(std::min(value, 255u));
        }
    }
}

// The raster the host's answer holds, checked against the box asked for (0: the text's own).
TextRaster rasterFromAnswer(JNIEnv* env, jbyteArray answer, const LabelTTFDesc& desc, int boxWidth,
                            int boxHeight) {
    const jsize length = env->GetArrayLength(answer);
    if (length < kHeaderBytes) {
        logWarning(kTag, "the host's text picture has %d bytes, less than its header; label empty",
                   static_cast<int>(length));
        return emptyTextRaster(desc);
    }
    jbyte header[kHeaderBytes] = {};
    env->GetByteArrayRegion(answer, 0, kHeaderBytes, header);
    const int32_t wide = bigEndianInt(header);
    const int32_t high = bigEndianInt(header + 4);
    // A side given as 0 leaves the size to the host, while a positive one must come back exactly.
    if (wide < 0 || high < 0 || (boxWidth > 0 && wide != boxWidth) ||
        (boxHeight > 0 && high != boxHeight)) {
        logWarning(kTag,
                   "the host drew a text picture of %d x %d for a box of %d x %d; label empty",
                   wide, high, boxWidth, boxHeight);
        return emptyTextRaster(desc);
    }
    TextRaster raster;
    raster.box = {static_cast<float>(wide), static_cast<float>(high)};
    // Widened to 64 bits before multiplying, since two sides read from the header could overflow
    // an int.
    const int64_t pixelCount = int64_t{wide} * high;
    if (wide > kMaxImageSide || high > kMaxImageSide || pixelCount > kMaxImagePixels) {
        logWarning(kTag, "text box of %d x %d pixels is too big for a texture; nothing drawn", wide,
                   high);
        return raster;
    }
    // The exact length keeps the copy below inside the array: 10 x 4 pixels need 8 + 160 = 168
    // bytes.
    if (length != kHeaderBytes + pixelCount * 4) {
        logWarning(kTag, "the host's text picture of %d x %d has %d bytes, not %lld; label empty",
                   wide, high, static_cast<int>(length),
                   static_cast<long long>(kHeaderBytes + pixelCount * 4));
        return emptyTextRaster(desc);
    }
    // A zero side leaves no pixels to copy, so the raster carries its box alone.
    if (pixelCount == 0) {
        return raster;
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(pixelCount) * 4);
    env->GetByteArrayRegion(answer, kHeaderBytes, static_cast<jsize>(rgba.size()),
                            reinterpret_cast<jbyte*>(rgba.data()));
    if (JniHostBridge::clearPendingException(env, "reading the host's text picture")) {
        return emptyTextRaster(desc);
    }
    unpremultiply(rgba);
    raster.image = Image::fromPixels(wide, high, std::move(rgba));
    return raster;
}

}  // namespace

JniTextRasterizer& JniTextRasterizer::instance() {
    static JniTextRasterizer rasterizer;
    return rasterizer;
}

TextRaster JniTextRasterizer::rasterize(const LabelTTFDesc& desc) {
    const int boxWidth = wholePixels(desc.dimensions.width);
    const int boxHeight = wholePixels(desc.dimensions.height);
    // wholePixels signals an oversized side with a negative number, so this must come before the
    // sizes reach Java.
    if (boxWidth < 0 || boxHeight < 0) {
        logWarning(kTag, "text box of %g x %g units is too big for a texture; nothing drawn",
                   static_cast<double>(desc.dimensions.width),
                   static_cast<double>(desc.dimensions.height));
        return emptyTextRaster(desc);
    }
    JNIEnv* env = JniHostBridge::envForCurrentThread();
    if (env == nullptr) {
        return emptyTextRaster(desc);
    }
    detail::JniStaticMethods& methods = hostText();
    const jmethodID drawText = methods.find(env, 0);
    if (drawText == nullptr) {
        return emptyTextRaster(desc);
    }
    // Both strings are local references held until this function returns, so they stay valid
    // throughout the call.
    const LocalRef text(env, JniHostBridge::newJavaString(env, desc.text));
    const LocalRef family(env, JniHostBridge::newJavaString(env, desc.fontFamily));
    if (text.get() == nullptr || family.get() == nullptr) {
        return emptyTextRaster(desc);
    }
    // The order and the union members must match kSignature, because the jvalue array carries no
    // types that JNI could check.
    jvalue args[7];
    args[0].l = text.get();
    args[1].l = family.get();
    args[2].f = desc.fontSize;
    args[3].i = boxWidth;
    args[4].i = boxHeight;
    args[5].i = static_cast<jint>(desc.alignment);
    args[6].i = kTextColor;
    // javaClass is non-null here only because find succeeded above.
    const LocalRef answer(env, env->CallStaticObjectMethodA(methods.javaClass(), drawText, args));
    // Cleared before the answer is looked at, since reading an array is not allowed while an
    // exception is pending.
    if (JniHostBridge::clearPendingException(env, methods.describe(0))) {
        return emptyTextRaster(desc);
    }
    if (answer.get() == nullptr) {
        return emptyTextRaster(desc);
    }
    // The cast is unchecked and relies on the Java method returning a byte array.
    return rasterFromAnswer(env, static_cast<jbyteArray>(answer.get()), desc, boxWidth, boxHeight);
}

}  // namespace petal
