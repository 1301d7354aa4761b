// Zip archive reader: any bytes open or are refused without a crash; every entry the index
// holds lies inside the archive, and reading it (whole or its start) stays within its declared
// size, succeeds only with the bytes its CRC-32 names, and never reads outside the file.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "petal/zip_archive.h"
#include "quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    std::string reason;
    const auto archive =
        petal::ZipArchive::openBytes(std::vector<uint8_t>(data, data + size), "fuzz.zip", &reason);
    if (!archive) {
        if (reason.empty()) {
            std::abort();  // a refusal always says why
        }
        return 0;
    }
    const std::vector<petal::ZipEntry>& entries = archive->entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const petal::ZipEntry& entry = entries[i];
        if (i > 0 && !(entries[i - 1].name < entry.name)) {
            std::abort();  // sorted, no two alike
        }
        if (archive->find(entry.name) != &entry || entry.dataOffset + entry.compressedSize > size ||
            (entry.fault.empty() && entry.size > entry.compressedSize * uint64_t{1000})) {
            std::abort();
        }
        std::vector<uint8_t> bytes;
        const bool read = archive->readBytes(entry.name, bytes);
        if (!read && !bytes.empty()) {
            std::abort();  // a failed read leaves nothing behind
        }
        if (read && (bytes.size() != entry.size || !entry.fault.empty() ||
                     crc32_z(0, bytes.data(), bytes.size()) != entry.crc32)) {
            std::abort();
        }
        std::vector<uint8_t> start(std::min<size_t>(entry.size, 16));
        if (archive->readEntryStart(entry, start) && read &&
            !std::equal(start.begin(), start.end(), bytes.begin())) {
            std::abort();  // the start of an entry is the start of its whole
        }
    }
    (void)archive->contains("assets/asset_manifest.txt");
    (void)archive->hasFolder("assets");
    return 0;
}
