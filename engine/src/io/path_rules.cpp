/*
 * Judges and normalises paths as plain text. isBelowDirectory compares bytes, so both its
 * arguments should come from normalAbsolutePath first.
 */
#include "io/path_rules.h"

#include <filesystem>

namespace petal::detail {

bool isSafeRelativeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.back() == '/' ||
        name.find('\0') != std::string_view::npos) {
        return false;
    }
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) {
            end = name.size();
        }
        // Whole components are compared, so "a/..b" passes and "a/../b" fails.
        if (name.substr(start, end - start) == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::string normalAbsolutePath(std::string_view path) {
    if (path.empty() || path.front() != '/' || path.find('\0') != std::string_view::npos) {
        return {};
    }
    std::string normal = std::filesystem::path(path).lexically_normal().string();
    // lexically_normal keeps a final slash, as in "/a/b/"; it goes here, but a lone "/" stays.
    while (normal.size() > 1 && normal.back() == '/') {
        normal.pop_back();
    }
    return normal;
}

bool isBelowDirectory(std::string_view path, std::string_view directory) {
    if (directory.empty() || path.size() <= directory.size()) {
        return false;
    }
    if (directory == "/") {
        return path.front() == '/';
    }
    // The slash test keeps "/data2/x" from counting as below "/data".
    return path.substr(0, directory.size()) == directory && path[directory.size()] == '/';
}

}  // namespace petal::detail
