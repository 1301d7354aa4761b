// Access to the generated asset pack for its tests: the folder, the manifest, decoded pictures.
//
// The pack is built by the `assets` target into NAILART_ASSET_DIR; the manifest
// "asset_manifest.txt" lists every file of it, one name a line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace assets_test {

/// Full path of a file of the pack.
std::string pathOf(std::string_view name);

/// Every name the manifest lists, in its order; empty when the manifest cannot be read.
const std::vector<std::string>& manifest();

/// Manifest names ending with `suffix` (".png", ".ogg", ...).
std::vector<std::string> namesEndingWith(std::string_view suffix);

/// Whole content of a file of the pack; nothing when it cannot be read.
std::optional<std::string> readFile(std::string_view name);

/// A decoded picture: straight RGBA, 8 bits a channel, rows top-down.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    /// Alpha of pixel (x, y), 0..255.
    int alphaAt(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
};

/// Decodes a PNG of the pack with libpng; on failure nothing, with `error` saying why.
std::optional<Picture> decodePng(std::string_view name, std::string* error = nullptr);

/// Width and height of a picture of the pack (decoded once and remembered); 0 x 0 when it is
/// missing or does not decode.
struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};
Size sizeOf(std::string_view name);

/// "name%d.png" with %d replaced by n.
std::string numbered(std::string_view pattern, int n);

}  // namespace assets_test
