// petal/zip_archive.h - reading the entries of a zip archive (an Android app's package) by name.
//
// Opening reads the end-of-central-directory record and the central directory once, checks each
// entry's local header against it and keeps an index (name -> entry); reads then go straight to
// the entry's bytes with pread (or into the bytes given to openBytes), with no scan. Entries may
// be stored (method 0) or deflated (method 8, raw deflate inflated with zlib); what a read yields
// is checked against the entry's CRC-32 and declared size.
//
// The archive is outside input: every offset and size is checked before it is used, nothing is
// read outside the file, and inflating never writes past an entry's declared size.
//
// What is refused. A fault in the archive's structure (the directory lies about the file) refuses
// the whole archive: opening fails with a Warning and the reason. A fault of one entry refuses
// that entry only: it is logged once when the archive opens, reads of it fail with a Warning,
// and the rest of the archive stays usable.
//
//   whole archive refused                            | this entry refused
//   -------------------------------------------------+-------------------------------------------
//   no end-of-central-directory record, or a comment | name with a ".." or "." component, an empty
//     length that disagrees with the file's end      |   component, a leading '/' or drive letter,
//   zip64 (a 0xFFFF / 0xFFFFFFFF field, or a zip64   |   a backslash or a NUL: left out of the
//     locator), or an archive over several disks     |   index (it cannot be named)
//   central directory not ending where the record    | encrypted (flag bit 0 or 6)
//     starts, or holding more or fewer records than  | a method other than 0 and 8
//     the count says                                 | a stored entry whose two sizes differ
//   a record or local header with a bad signature,   | a size more than 1000 times its compressed
//     or whose lengths run past its end              |   size (a thousand-fold expansion)
//   a local header that names another file, another  | at read time: data that does not inflate,
//     method, or (without a data descriptor) other   |   inflates to more or less than its size,
//     sizes or CRC than the central directory        |   or fails its CRC-32 (that read fails)
//   an entry's data running past the central         |
//     directory (a size past the file), entries that |
//     overlap, two entries with the same name        |
//
// Two entries of one name refuse the archive, not the name: two readers could each take another
// of the two, so such an archive says one thing to one of them and another to the next.
//
// Names in the index are the archive's own, '/'-separated ("assets/Button.png"). Directory
// entries (names ending in '/') hold no data and are left out.
//
// Not thread-safe for reads of one archive from several threads at once (reads share a scratch
// buffer). No exceptions; failures log under "petal.zip".
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace petal {

/// One entry of the index, as the central directory describes it.
struct ZipEntry {
    std::string name;             ///< full name inside the archive
    uint16_t method = 0;          ///< 0 stored, 8 deflated
    uint32_t crc32 = 0;           ///< CRC-32 of the uncompressed bytes
    uint32_t compressedSize = 0;  ///< bytes of data in the file
    uint32_t size = 0;            ///< bytes once read
    uint64_t dataOffset = 0;      ///< where the data starts in the file
    std::string fault;            ///< why the entry cannot be read; empty when it can
};

/// An opened archive and its index. Made by openFile or openBytes; keeps its file open.
class ZipArchive {
  public:
    /// Expansion past this many bytes out per compressed byte refuses an entry.
    static constexpr uint64_t kMaxExpansion = 1000;

    /// Opens the zip file at `path`. Null, with a Warning and `reason` set (when given), when the
    /// file cannot be read or its structure is refused (see the table above).
    static std::unique_ptr<ZipArchive> openFile(std::string_view path,
                                                std::string* reason = nullptr);
    /// An archive over `bytes` held in memory (tests, fuzzing); `shownName` names it in log lines.
    static std::unique_ptr<ZipArchive> openBytes(std::vector<uint8_t> bytes,
                                                 std::string_view shownName,
                                                 std::string* reason = nullptr);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    /// The path given to openFile (or the shown name of openBytes).
    const std::string& path() const { return path_; }
    /// Every entry of the index, readable or refused, sorted by name.
    const std::vector<ZipEntry>& entries() const { return entries_; }
    /// The entry named `name` (readable or refused); null when the index has none.
    const ZipEntry* find(std::string_view name) const;
    /// True when `name` is an entry that can be read.
    bool contains(std::string_view name) const;
    /// True when some entry's name starts with `folder` + "/" (`folder` without a trailing '/').
    bool hasFolder(std::string_view folder) const;

    /// Reads entry `name` whole into `out` (replaced). False, `out` empty, with a Warning, when
    /// there is no such entry, it is refused, or its data is damaged.
    bool readBytes(std::string_view name, std::vector<uint8_t>& out) const;
    /// readBytes into text (bytes unchanged).
    bool readText(std::string_view name, std::string& out) const;
    /// Reads `entry` (one of entries()) into `out`, which must hold exactly entry.size bytes.
    /// False with a Warning when the entry is refused or its data is damaged (`out` then holds
    /// no meaning).
    bool readEntryInto(const ZipEntry& entry, std::span<uint8_t> out) const;
    /// Reads the first out.size() bytes of `entry` (at most entry.size) into `out`, inflating
    /// no further than that. Without the whole entry its CRC-32 is not checked. False with a
    /// Warning like readEntryInto.
    bool readEntryStart(const ZipEntry& entry, std::span<uint8_t> out) const;

  private:
    ZipArchive() = default;
    static std::unique_ptr<ZipArchive> finishOpen(std::unique_ptr<ZipArchive> archive,
                                                  std::string* reason);
    bool readAt(uint64_t offset, std::span<uint8_t> out) const;
    bool readData(const ZipEntry& entry, std::span<uint8_t> out, bool whole) const;
    bool inflateInto(const ZipEntry& entry, std::span<uint8_t> out, bool whole,
                     std::string& fault) const;

    std::string path_;
    int fd_ = -1;                 ///< the file, or -1 for an archive in memory
    std::vector<uint8_t> bytes_;  ///< the archive in memory (openBytes)
    uint64_t fileSize_ = 0;
    std::vector<ZipEntry> entries_;
    mutable std::vector<uint8_t> scratch_;  ///< compressed bytes on their way to inflate
};

}  // namespace petal
