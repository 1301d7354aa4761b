/*
 * Turns PNG bytes into RGBA images and back, and wraps both in file loading and saving. A decode
 * checks the signature, then lets libpng pull bytes from the caller's span through callbacks that
 * share one state struct, and the finished pixels are moved into the image. The loading path ends
 * in the same in-memory decode, and saving encodes fully in memory before the disk is touched.
 * Failures come back as empty results or false, and the outer functions log the reason. Reading
 * just the dimensions bypasses libpng's decoder and parses the header bytes directly.
 */
#include "petal/png_codec.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <new>

#include "io/file_read.h"
#include "petal/atomic_write.h"
#include "petal/log.h"
#include "png/png_encoder.h"

// Decoding goes through libpng, encoding through our own writer (png/png_encoder.h).
// libpng reports errors by longjmp back to the setjmp in the function that drives it. Everything
// those functions touch lives in a state struct owned by the caller, so the jump skips no C++
// destructor and no local is read after being changed between setjmp and longjmp.

namespace petal {
namespace {

constexpr size_t kSignatureBytes = 8;

// One decode's working set. libpng hands its address back to the callbacks as both error pointer
// and I/O pointer, so it must stay in place until the read struct is destroyed.
struct ReadState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    const uint8_t* data = nullptr;
    size_t size = 0;
    // Never exceeds size, which keeps the subtraction in readFromMemory from wrapping.
    size_t offset = 0;
    char error[200] = {};
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    // One pointer per row into pixels, so pixels must not be resized once these are set.
    std::vector<png_bytep> rows;
};

void copyMessage(char* to, size_t capacity, const char* message) {
    // Overlong messages are cut to fit and still end in a null byte.
    std::snprintf(to, capacity, "%s", message != nullptr ? message : "unknown libpng error");
}

// libpng requires an error handler that does not return. The text is copied first because it is
// read after the png struct is gone.
[[noreturn]] void onReadError(png_structp png, png_const_charp message) {
    auto* state = static_cast<ReadState*>(png_get_error_ptr(png));
    copyMessage(state->error, sizeof state->error, message);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {
    // Ancillary-chunk complaints (bad gamma, unknown profiles) do not affect the pixels we keep.
}

void readFromMemory(png_structp png, png_bytep to, png_size_t count) {
    auto* state = static_cast<ReadState*>(png_get_io_ptr(png));
    if (count > state->size - state->offset) {
        png_error(png, "file is truncated");
    }
    std::memcpy(to, state->data + state->offset, count);
    state->offset += count;
}

// Drives libpng through one decode. Returns false with state.error set on failure.
bool runDecode(ReadState& state) {
    // Must be armed before the libpng calls below: any error in them lands here a second time with
    // a nonzero value.
    if (setjmp(png_jmpbuf(state.png))) {
        return false;
    }
    // Set before png_read_info so that oversized dimensions are rejected while the header is being
    // read.
    png_set_user_limits(state.png, kMaxImageSide, kMaxImageSide);
    png_set_read_fn(state.png, &state, readFromMemory);
    png_read_info(state.png, state.info);

    const png_uint_32 width = png_get_image_width(state.png, state.info);
    const png_uint_32 height = png_get_image_height(state.png, state.info);
    // Multiplied in 64 bits: 65536 x 65536 is 4294967296, which would wrap to 0 in 32 bits and
    // pass.
    if (int64_t{width} * int64_t{height} > kMaxImagePixels) {
        png_error(state.png, "image has too many pixels");
    }
    const int colorType = png_get_color_type(state.png, state.info);
    const int bitDepth = png_get_bit_depth(state.png, state.info);

    // Everything becomes 8-bit RGBA: palettes and low gray depths expand, tRNS becomes alpha,
    // 16-bit samples are rounded (not truncated), missing alpha is filled opaque.
    png_set_expand(state.png);
    if (bitDepth == 16) {
        png_set_scale_16(state.png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(state.png);
    }
    // colorType is the file's own, so palette and tRNS images come here too. libpng adds the
    // filler just to rows that still lack alpha after expansion, so transparency from tRNS
    // survives.
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0) {
        png_set_add_alpha(state.png, 0xff, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(state.png);
    // Applies the transforms requested above to info, so they must all be set by now. From here
    // the row size is the converted one: a 100-pixel palette row reports 400 bytes.
    png_read_update_info(state.png, state.info);
    // The row pointers below are spaced width * 4 bytes apart, so a longer row would overrun its
    // neighbour or the buffer's end.
    if (png_get_rowbytes(state.png, state.info) != size_t{width} * 4) {
        png_error(state.png, "unexpected row layout after conversion");
    }

    state.width = static_cast<int>(width);
    state.height = static_cast<int>(height);
    try {
        state.pixels.resize(size_t{width} * height * 4);
        state.rows.resize(height);
    } catch (const std::bad_alloc&) {
        png_error(state.png, "out of memory");
    }
    for (png_uint_32 y = 0; y < height; ++y) {
        state.rows[y] = state.pixels.data() + size_t{y} * width * 4;
    }
    png_read_image(state.png, state.rows.data());
    // Reads on through IEND, so a file cut off after its last pixel row still fails.
    png_read_end(state.png, nullptr);
    return true;
}

std::string displayName(std::string_view name) {
    return name.empty() ? std::string("(memory)") : std::string(name);
}

}  // namespace

// Logs nothing. On success error is left as it was, so pass it in empty if it is to tell success
// from failure.
Image decodePngQuietly(std::span<const uint8_t> bytes, std::string& error) {
    // The length test comes first because png_sig_cmp reads all eight bytes.
    if (bytes.size() < kSignatureBytes || png_sig_cmp(bytes.data(), 0, kSignatureBytes) != 0) {
        error = "not a PNG file (bad signature)";
        return {};
    }
    ReadState state;
    state.data = bytes.data();
    state.size = bytes.size();
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, onReadError, onWarning);
    if (state.png != nullptr) {
        state.info = png_create_info_struct(state.png);
    }
    if (state.png == nullptr || state.info == nullptr) {
        // Accepts null pointers, so this covers failure of either creation call.
        png_destroy_read_struct(&state.png, &state.info, nullptr);
        error = "cannot start the decoder";
        return {};
    }
    const bool ok = runDecode(state);
    // Runs on success and failure alike; pixels and error belong to state and outlive it.
    png_destroy_read_struct(&state.png, &state.info, nullptr);
    if (!ok) {
        error = state.error;
        return {};
    }
    return Image::fromPixels(state.width, state.height, std::move(state.pixels));
}

Image decodePng(std::span<const uint8_t> bytes, std::string_view name) {
    std::string error;
    Image image = decodePngQuietly(bytes, error);
    if (!error.empty()) {
        logWarning("petal.png", "%s: %s", displayName(name).c_str(), error.c_str());
    }
    return image;
}

std::vector<uint8_t> encodePng(const Image& image, const PngEncodeOptions& options) {
    // An empty vector is the failure signal here, and savePngFile relies on it.
    if (image.isEmpty()) {
        logWarning("petal.png", "cannot encode an empty image");
        return {};
    }
    std::string error;
    std::vector<uint8_t> bytes = png_encoder::encode(image, options, error);
    if (bytes.empty()) {
        logWarning("petal.png", "encoding failed: %s", error.c_str());
    }
    return bytes;
}

bool readPngSize(std::span<const uint8_t> bytes, int& width, int& height) {
    // The signature, then the first chunk, which must be IHDR: length 13, type, width, height.
    constexpr size_t kHeaderBytes = kSignatureBytes + 16;
    if (bytes.size() < kHeaderBytes || png_sig_cmp(bytes.data(), 0, kSignatureBytes) != 0 ||
        std::memcmp(bytes.data() + kSignatureBytes + 4, "IHDR", 4) != 0) {
        return false;
    }
    // Assembles four bytes, highest first: 00 00 02 80 gives 2 * 256 + 128 = 640.
    const auto bigEndian = [&](size_t at) {
        return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 |
               uint32_t{bytes[at + 2]} << 8 | uint32_t{bytes[at + 3]};
    };
    const uint32_t wide = bigEndian(kSignatureBytes + 8);
    const uint32_t high = bigEndian(kSignatureBytes + 12);
    // PNG limits each side to 2^31 - 1; zero is no picture.
    if (wide == 0 || high == 0 || wide > 0x7fffffffu || high > 0x7fffffffu) {
        return false;
    }
    // Written on success alone, so a false return leaves the caller's values untouched. The
    // decoder's side and pixel limits are not applied, so a size reported here can still be
    // refused by decodePng.
    width = static_cast<int>(wide);
    height = static_cast<int>(high);
    return true;
}

Image loadPngFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string reason;
    bool opened = false;
    if (detail::readWholeFileBytes(path, bytes, &reason, &opened) != detail::ReadStatus::Ok) {
        logWarning("petal.png", "%s: %s: %s", path.c_str(), opened ? "cannot read" : "cannot open",
                   reason.c_str());
        return {};
    }
    // decodePng logs its own failures under this path, so nothing more is reported here.
    return decodePng(bytes, path);
}

bool savePngFile(const Image& image, const std::string& path, const PngEncodeOptions& options) {
    if (path.empty()) {
        logWarning("petal.png", "cannot save to an empty path");
        return false;
    }
    const std::vector<uint8_t> bytes = encodePng(image, options);
    // Returning before the write means a failed encode leaves any existing file at path alone.
    // encodePng has already logged the cause; this line adds which file it was for.
    if (bytes.empty()) {
        logWarning("petal.png", "%s: nothing written (encoding failed)", path.c_str());
        return false;
    }
    if (!writeFileAtomic(path, bytes)) {
        logWarning("petal.png", "%s: not written", path.c_str());
        return false;
    }
    return true;
}

}  // namespace petal
