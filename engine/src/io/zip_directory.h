// Internal: the central directory of a zip archive, read and checked against the local headers
// into the index that petal/zip_archive.h keeps (its header lists what is refused and why).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "petal/zip_archive.h"

namespace petal::detail {

/// Fills `out` from the archive's bytes at `offset`; false when they cannot be read.
using ZipReadAt = std::function<bool(uint64_t offset, std::span<uint8_t> out)>;

/// What the central directory holds once checked.
struct ZipDirectory {
    std::vector<ZipEntry> entries;   ///< sorted by name; refused ones carry their fault
    std::vector<std::string> notes;  ///< one line per entry refused or left out
};

/// Reads the directory of an archive of `fileSize` bytes. False, with `reason`, when the
/// archive's structure is refused.
bool readZipDirectory(uint64_t fileSize, const ZipReadAt& readAt, ZipDirectory& out,
                      std::string& reason);

/// Why `name` cannot be an entry's name (a ".." or "." component, an empty one, a leading '/'
/// or drive letter, a backslash, a NUL); empty when it can. Directory names (a trailing '/')
/// are judged without that slash.
std::string zipNameFault(std::string_view name);

}  // namespace petal::detail
