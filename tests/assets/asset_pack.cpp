/*
 * Turns bare file names into paths under NAILART_ASSET_DIR and loads pack files for the tests.
 * Text and PNG reads go through pathOf, and sizeOf builds on decodePng. Two function-local statics
 * last for the whole run: the manifest's name list and the table of known sizes, so later changes
 * on disk go unseen there.
 */
#include "asset_pack.h"

#include <png.h>

#include <fstream>
#include <map>
#include <sstream>

namespace assets_test {

std::string pathOf(std::string_view name) {
    return std::string(NAILART_ASSET_DIR) + "/" + std::string(name);
}

const std::vector<std::string>& manifest() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        std::ifstream in(pathOf("asset_manifest.txt"));
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty()) {
                out.push_back(line);
            }
        }
        return out;
    }();
    return names;
}

std::vector<std::string> namesEndingWith(std::string_view suffix) {
    std::vector<std::string> out;
    for (const std::string& n : manifest()) {
        // The length check comes first because the subtraction is unsigned and would wrap for a
        // name shorter than the suffix.
        if (n.size() >= suffix.size() &&
            n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0) {
            out.push_back(n);
        }
    }
    return out;
}

std::optional<std::string> readFile(std::string_view name) {
    std::ifstream in(pathOf(name), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<Picture> decodePng(std::string_view name, std::string* error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const std::string path = pathOf(name);
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        if (error != nullptr) {
            *error = image.message;
        }
        return std::nullopt;
    }
    // The format must be set between the two libpng calls: PNG_IMAGE_SIZE derives the buffer
    // length from it.
    image.format = PNG_FORMAT_RGBA;
    Picture picture;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) == 0) {
        if (error != nullptr) {
            *error = image.message;
        }
        png_image_free(&image);
        return std::nullopt;
    }
    return picture;
}

Size sizeOf(std::string_view name) {
    static std::map<std::string, Size, std::less<>> known;
    if (auto it = known.find(name); it != known.end()) {
        return it->second;
    }
    Size size;
    if (const auto picture = decodePng(name)) {
        size = {picture->width, picture->height};
    }
    // Failures are remembered too, as 0 x 0, so a missing picture is tried only once.
    known.emplace(std::string(name), size);
    return size;
}

std::string numbered(std::string_view pattern, int n) {
    std::string out(pattern);
    // Only the first %d is replaced, and a pattern without one comes back unchanged.
    const size_t at = out.find("%d");
    if (at != std::string::npos) {
        out.replace(at, 2, std::to_string(n));
    }
    return out;
}

}  // namespace assets_test
