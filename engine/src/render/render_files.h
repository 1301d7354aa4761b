// Internal: reading a whole file by plain path, for the PNG codec's file functions (which, unlike
// FileUtils, take any path: tools, tests and the runners use them).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace petal::render_files {

/// The whole file at `path`, or nothing (with `reason` set) when it cannot be read.
std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path, std::string& reason);

}  // namespace petal::render_files
