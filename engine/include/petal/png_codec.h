// petal/png_codec.h - reading PNG files (through libpng) and writing them (our own writer).
//
// Decoding accepts every PNG colour type and bit depth (gray, gray + alpha, RGB, RGBA, palettes,
// tRNS transparency, Adam7 interlacing) and always yields 8-bit RGBA with straight alpha, rows
// top-down. 16-bit samples are rounded to 8 bits; gamma and background chunks are ignored (the
// stored samples are taken as they are). Damaged or truncated input is refused with one Warning
// line under the tag "petal.png" ("<name>: <reason>") and gives an empty image; it never crashes.
//
// Encoding writes 8-bit RGBA, or 8-bit RGB without alpha, in which case each pixel is flattened
// onto black (as it would show over an empty black frame). The rows are deflated in bands on a
// few threads at once (up to the cores the process may use, at most 8), joined into the one zlib
// stream a standard PNG holds; the file's bytes do not depend on the thread count. Saving to a file
// writes a temporary file beside the target and renames it over the target, so a failed save leaves
// the old file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "petal/image.h"

namespace petal {

/// The channels an encoded file holds.
enum class PngFormat {
    Rgba,  ///< red, green, blue and straight alpha
    Rgb,   ///< red, green, blue; pixels flattened onto black
};

/// How hard to compress.
enum class PngCompression {
    /// Each row's filter picked from all five; flat bands deflated at level 4 with matching,
    /// textured ones run-length coded: within a few percent of libpng's default file size,
    /// several times faster (see bench/README.md).
    Fast,
    /// Deflate at level 9 with each row's filter picked from all five: the smallest files.
    Compact,
    /// Stored, not compressed (tests, throwaway files).
    None,
};

/// How to encode. A default-built value gives RGBA, compressed fast, on as many threads as pay.
struct PngEncodeOptions {
    PngFormat format = PngFormat::Rgba;
    PngCompression compression = PngCompression::Fast;
    /// Rows deflated as one band (each band is one task for the threads); 0 picks about 128 KiB
    /// of rows. Smaller bands spread better and compress a little worse.
    int bandRows = 0;
    /// Threads that filter and deflate, the caller's included; 0 uses the cores this process may
    /// run on (at most 8). The file's bytes are the same for every thread count.
    int threads = 0;
};

/// Decodes PNG bytes into RGBA8; `name` names the source in log lines. Empty image on failure.
Image decodePng(std::span<const uint8_t> bytes, std::string_view name);
/// decodePng without logging, for any thread: the image, or an empty one and why in `error`.
Image decodePngQuietly(std::span<const uint8_t> bytes, std::string& error);
/// Encodes `image`; an empty vector (logged) when the image is empty or encoding fails.
std::vector<uint8_t> encodePng(const Image& image, const PngEncodeOptions& options = {});

/// Bytes of a PNG's start that readPngSize needs: the signature and the IHDR chunk's head.
constexpr size_t kPngSizeBytes = 24;
/// The width and height the header of PNG `bytes` gives (only the first kPngSizeBytes are
/// looked at), without decoding anything; false, the sizes unchanged, when they do not start
/// like a PNG (signature, then IHDR) or give a side of 0 or past 2^31 - 1.
bool readPngSize(std::span<const uint8_t> bytes, int& width, int& height);

/// Reads and decodes the file at `path`; empty image (logged) when missing or damaged.
Image loadPngFile(const std::string& path);
/// Encodes `image` and writes it to `path` atomically; false (logged) on failure, leaving any
/// earlier file at `path` as it was.
bool savePngFile(const Image& image, const std::string& path, const PngEncodeOptions& options = {});

}  // namespace petal
