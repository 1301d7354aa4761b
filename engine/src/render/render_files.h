// Internal: the file access of the render module, kept behind two functions so that it can move
// to the shared file utilities without touching the codec or the caches.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace petal::render_files {

/// The whole file at `path`, or nothing (with `reason` set) when it cannot be read.
std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path, std::string& reason);

/// Writes `bytes` to a temporary name beside `path`, syncs it and renames it over `path`.
/// False (with `reason` set, temporary removed) on any failure.
bool writeFileAtomically(const std::string& path, std::span<const uint8_t> bytes,
                         std::string& reason);

}  // namespace petal::render_files
