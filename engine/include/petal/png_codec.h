// petal/png_codec.h - reading and writing PNG files (through libpng).
//
// Decoding accepts every PNG colour type and bit depth (gray, gray + alpha, RGB, RGBA, palettes,
// tRNS transparency, Adam7 interlacing) and always yields 8-bit RGBA with straight alpha, rows
// top-down. 16-bit samples are rounded to 8 bits; gamma and background chunks are ignored (the
// stored samples are taken as they are). Damaged or truncated input is refused with one Warning
// line under the tag "petal.png" ("<name>: <reason>") and gives an empty image; it never crashes.
//
// Encoding writes 8-bit RGBA, or 8-bit RGB without alpha, in which case each pixel is flattened
// onto black (as it would show over an empty black frame). Saving to a file writes a temporary
// file beside the target and renames it over the target, so a failed save leaves the old file.
#pragma once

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
    /// Deflate at level 6 trying only the "sub" and "up" row filters: about twice as fast as
    /// libpng's defaults for files of about the same size (see bench/README.md).
    Fast,
    /// Deflate at level 9 with every row filter tried: the smallest files, the slowest.
    Compact,
    /// Stored, not compressed (tests, throwaway files).
    None,
};

/// How to encode. A default-built value gives RGBA, compressed fast.
struct PngEncodeOptions {
    PngFormat format = PngFormat::Rgba;
    PngCompression compression = PngCompression::Fast;
};

/// Decodes PNG bytes into RGBA8; `name` names the source in log lines. Empty image on failure.
Image decodePng(std::span<const uint8_t> bytes, std::string_view name);
/// Encodes `image`; an empty vector (logged) when the image is empty or encoding fails.
std::vector<uint8_t> encodePng(const Image& image, const PngEncodeOptions& options = {});

/// Reads and decodes the file at `path`; empty image (logged) when missing or damaged.
Image loadPngFile(const std::string& path);
/// Encodes `image` and writes it to `path` atomically; false (logged) on failure, leaving any
/// earlier file at `path` as it was.
bool savePngFile(const Image& image, const std::string& path, const PngEncodeOptions& options = {});

}  // namespace petal
