/*
 * Turns the directory at the end of a zip file into a sorted index of entries. The end record is
 * found first and gives the place and size of the central directory, whose records are then
 * parsed, matched with their local headers and tested for overlap. A contradiction in this
 * structure fails the whole archive, while a bad name leaves out just that entry, and an entry
 * that cannot be read stays in the index with its fault. The order of the steps matters, as later
 * ones rely on bounds that earlier ones have checked.
 */
#include "io/zip_directory.h"

#include <algorithm>
#include <string_view>

namespace petal::detail {
namespace {

// Record signatures and fixed lengths.
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr size_t kEndSize = 22;
constexpr size_t kZip64LocatorSize = 20;
constexpr size_t kCentralSize = 46;
constexpr size_t kLocalSize = 30;
constexpr size_t kMaxCommentSize = 0xffff;

// General-purpose flags.
constexpr uint16_t kFlagEncrypted = 1u << 0;
constexpr uint16_t kFlagDataDescriptor = 1u << 3;
constexpr uint16_t kFlagStrongEncryption = 1u << 6;

constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kMethodDeflated = 8;

// Zip fields are little-endian; putting them together byte by byte works on any host and at any
// alignment. The caller must make sure that the bytes read lie inside the span.
uint16_t u16(std::span<const uint8_t> bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

uint32_t u32(std::span<const uint8_t> bytes, size_t at) {
    // The bytes 50 4b 01 02 give 0x02014b50. Each is widened first, so that the top byte is not
    // shifted into the sign of an int.
    return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// The end record's fields.
struct EndRecord {
    uint64_t offset = 0;  // where the record starts in the file
    uint16_t disk = 0;
    uint16_t directoryDisk = 0;
    uint16_t entriesHere = 0;
    uint16_t entries = 0;
    uint32_t directorySize = 0;
    uint32_t directoryOffset = 0;
};

// A central directory record's fields, with what the index needs.
struct CentralRecord {
    ZipEntry entry;
    uint16_t flags = 0;
    uint32_t localOffset = 0;
    // One past the entry's last compressed byte, set by checkLocalHeader and used by the overlap
    // test.
    uint64_t dataEnd = 0;
};

bool findEndRecord(uint64_t fileSize, const ZipReadAt& readAt, EndRecord& end,
                   std::string& reason) {
    if (fileSize < kEndSize) {
        reason = "too short for a zip archive (" + std::to_string(fileSize) + " bytes)";
        return false;
    }
    // The record's comment length has 16 bits, so the record starts within the last 22 + 65535 =
    // 65557 bytes, and no more than that is read.
    const uint64_t tailSize = std::min<uint64_t>(fileSize, kEndSize + kMaxCommentSize);
    std::vector<uint8_t> tail(static_cast<size_t>(tailSize));
    if (!readAt(fileSize - tailSize, tail)) {
        reason = "cannot read the end of the file";
        return false;
    }
    // The last record whose comment reaches exactly to the end of the file.
    for (size_t at = tail.size() - kEndSize + 1; at-- > 0;) {
        // Bytes inside a comment can look like a signature, so the comment length must also match:
        // in a tail of 100 bytes, a record at 70 needs a comment of exactly 8.
        if (u32(tail, at) != kEndSignature || at + kEndSize + u16(tail, at + 20) != tail.size()) {
            continue;
        }
        end.offset = fileSize - tailSize + at;
        end.disk = u16(tail, at + 4);
        end.directoryDisk = u16(tail, at + 6);
        end.entriesHere = u16(tail, at + 8);
        end.entries = u16(tail, at + 10);
        end.directorySize = u32(tail, at + 12);
        end.directoryOffset = u32(tail, at + 16);
        // A zip64 locator stands directly before the end record, so the 20 bytes ahead of it are
        // enough to tell.
        if (at >= kZip64LocatorSize &&
            u32(tail, at - kZip64LocatorSize) == kZip64LocatorSignature) {
            reason = "a zip64 archive (not supported)";
            return false;
        }
        return true;
    }
    reason = "no end-of-central-directory record (not a zip archive, or cut short)";
    return false;
}

bool checkEndRecord(const EndRecord& end, std::string& reason) {
    // A field with all bits set says that the real value is in a zip64 record, so a plain archive
    // can list at most 65534 entries here.
    if (end.entries == 0xffff || end.entriesHere == 0xffff || end.directorySize == 0xffffffff ||
        end.directoryOffset == 0xffffffff) {
        reason = "a zip64 archive (not supported)";
        return false;
    }
    if (end.disk != 0 || end.directoryDisk != 0 || end.entriesHere != end.entries) {
        reason = "an archive over several disks (not supported)";
        return false;
    }
    // A directory of 200 bytes at 1000 needs its end record at 1200, so an archive with bytes put
    // in front and offsets left as they were is refused. The sum is made in 64 bits to keep it
    // from wrapping. It also keeps directorySize within the file, which bounds the buffer that
    // readZipDirectory allocates.
    if (uint64_t{end.directoryOffset} + end.directorySize != end.offset) {
        reason = "the central directory (" + std::to_string(end.directorySize) + " bytes at " +
                 std::to_string(end.directoryOffset) +
                 ") does not end where its end record starts (" + std::to_string(end.offset) + ")";
        return false;
    }
    return true;
}

// Parses the records of the central directory; false when they disagree with its size or
// count.
bool parseCentralRecords(std::span<const uint8_t> directory, const EndRecord& end,
                         std::vector<CentralRecord>& records, std::string& reason) {
    records.reserve(end.entries);
    size_t at = 0;
    for (size_t index = 0; index < end.entries; ++index) {
        const std::string which = "central directory record " + std::to_string(index + 1);
        // `at` never passes the directory's end, because the check of the variable parts below
        // comes before each advance; the subtraction therefore cannot wrap.
        if (directory.size() - at < kCentralSize) {
            reason = which + " runs past the directory's end (the count says " +
                     std::to_string(end.entries) + " entries)";
            return false;
        }
        if (u32(directory, at) != kCentralSignature) {
            reason = which + " has a bad signature";
            return false;
        }
        const size_t nameSize = u16(directory, at + 28);
        const size_t extraSize = u16(directory, at + 30);
        const size_t commentSize = u16(directory, at + 32);
        if (directory.size() - at - kCentralSize < nameSize + extraSize + commentSize) {
            reason = which + "'s name, extra field or comment runs past the directory's end";
            return false;
        }
        CentralRecord record;
        record.flags = u16(directory, at + 8);
        record.entry.method = u16(directory, at + 10);
        record.entry.crc32 = u32(directory, at + 16);
        record.entry.compressedSize = u32(directory, at + 20);
        record.entry.size = u32(directory, at + 24);
        const uint16_t startDisk = u16(directory, at + 34);
        record.localOffset = u32(directory, at + 42);
        const auto* name = reinterpret_cast<const char*>(directory.data() + at + kCentralSize);
        record.entry.name.assign(name, nameSize);
        // As in the end record, all bits set points to a zip64 field. Refusing it here also keeps
        // both sizes below 0xffffffff, so they fit zlib's 32-bit counters when the entry is read.
        if (record.entry.compressedSize == 0xffffffff || record.entry.size == 0xffffffff ||
            record.localOffset == 0xffffffff) {
            reason = "a zip64 archive (not supported)";
            return false;
        }
        if (startDisk != 0) {
            reason = "an archive over several disks (not supported)";
            return false;
        }
        records.push_back(std::move(record));
        at += kCentralSize + nameSize + extraSize + commentSize;
    }
    // Two records with 5-byte names and no extras take 2 * (46 + 5) = 102 bytes; a longer
    // directory means that the count and the size disagree.
    if (at != directory.size()) {
        reason = "the central directory holds more than its " + std::to_string(end.entries) +
                 " entries (" + std::to_string(directory.size() - at) + " bytes left over)";
        return false;
    }
    return true;
}

// Checks a record against its local header and places its data; false when they disagree or
// the data does not fit before the central directory.
bool checkLocalHeader(CentralRecord& record, uint64_t dataLimit, const ZipReadAt& readAt,
                      std::string& reason) {
    ZipEntry& entry = record.entry;
    const std::string which = "entry '" + entry.name + "'";
    const size_t nameSize = entry.name.size();
    // dataLimit is where the central directory starts, so the header and its name must end before
    // it. The check comes before the read and the sum is 64-bit.
    if (uint64_t{record.localOffset} + kLocalSize + nameSize > dataLimit) {
        reason = which + ": its local header at " + std::to_string(record.localOffset) +
                 " lies past the entries' data";
        return false;
    }
    std::vector<uint8_t> header(kLocalSize + nameSize);
    if (!readAt(record.localOffset, header)) {
        reason = which + ": cannot read its local header";
        return false;
    }
    if (u32(header, 0) != kLocalSignature) {
        reason = which + ": no local header at " + std::to_string(record.localOffset);
        return false;
    }
    const uint16_t flags = u16(header, 6);
    const uint16_t method = u16(header, 8);
    // XOR leaves the bits in which the two flag fields differ, and the mask keeps the two that
    // change how the data is read; other differences are accepted.
    if (method != entry.method ||
        ((flags ^ record.flags) & (kFlagEncrypted | kFlagDataDescriptor)) != 0) {
        reason = which + ": its local header gives another method or flags";
        return false;
    }
    if (u16(header, 26) != nameSize ||
        !std::equal(entry.name.begin(), entry.name.end(), header.begin() + kLocalSize)) {
        reason = which + ": its local header names another file";
        return false;
    }
    // With a data descriptor, the sizes and CRC follow the data and the local header need not hold
    // them, so the central record's values stand alone.
    if ((flags & kFlagDataDescriptor) == 0 &&
        (u32(header, 14) != entry.crc32 || u32(header, 18) != entry.compressedSize ||
         u32(header, 22) != entry.size)) {
        reason = which + ": its local header gives other sizes or CRC";
        return false;
    }
    // The extra field's length must come from the local header, as it may differ from the central
    // one. A header at 100 with a 5-byte name and 4 extra bytes puts the data at 139; 50
    // compressed bytes then end at 189.
    entry.dataOffset = uint64_t{record.localOffset} + kLocalSize + nameSize + u16(header, 28);
    record.dataEnd = entry.dataOffset + entry.compressedSize;
    if (record.dataEnd > dataLimit) {
        reason = which + ": its " + std::to_string(entry.compressedSize) +
                 " bytes of data run past the entries' data (a size past the file)";
        return false;
    }
    return true;
}

// The fault of an entry's own making, empty when it can be read.
std::string entryFault(const CentralRecord& record) {
    const ZipEntry& entry = record.entry;
    if ((record.flags & (kFlagEncrypted | kFlagStrongEncryption)) != 0) {
        return "encrypted";
    }
    if (entry.method != kMethodStored && entry.method != kMethodDeflated) {
        return "compression method " + std::to_string(entry.method) + " is not supported";
    }
    // Stored data is copied as it is, so readData takes entry.size bytes from the file and relies
    // on both sizes being equal.
    if (entry.method == kMethodStored && entry.compressedSize != entry.size) {
        return "stored, yet its sizes differ (" + std::to_string(entry.compressedSize) + " and " +
               std::to_string(entry.size) + ")";
    }
    // Limits how much memory a small entry can make a reader allocate. With no compressed bytes
    // the product is 0, so any size above 0 is refused.
    if (uint64_t{entry.size} > uint64_t{entry.compressedSize} * ZipArchive::kMaxExpansion) {
        return "expands more than a thousand-fold (" + std::to_string(entry.compressedSize) +
               " bytes to " + std::to_string(entry.size) + ")";
    }
    return {};
}

}  // namespace

// Returns a phrase that fits after "left out an entry with", or an empty string for a usable name.
std::string zipNameFault(std::string_view name) {
    // Takes off a single slash, so that the folder record "img/" passes; "img//" still has an
    // empty last component and is refused below.
    if (!name.empty() && name.back() == '/') {
        name.remove_suffix(1);
    }
    if (name.empty()) {
        return "an empty name";
    }
    if (name.find('\0') != std::string_view::npos) {
        return "a NUL in its name";
    }
    // Some systems take a backslash as a separator, which the split at '/' below would not see.
    if (name.find('\\') != std::string_view::npos) {
        return "a backslash in its name";
    }
    if (name.front() == '/' ||
        (name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))) {
        return "an absolute name";
    }
    size_t start = 0;
    // `<=` lets the loop see an empty part after a final slash: for "img/" the second round starts
    // at 4, the name's size, and finds "". For "a/b" it stops once start is 4, past the size of 3.
    while (start <= name.size()) {
        const size_t slash = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, slash - start);
        if (part == "..") {
            return "a '..' component in its name";
        }
        if (part.empty() || part == ".") {
            return "an empty or '.' component in its name";
        }
        start = slash + 1;
    }
    return {};
}

// On failure `out` is left empty: it is cleared first, filled only after the structure has passed,
// and cleared again if two names clash.
bool readZipDirectory(uint64_t fileSize, const ZipReadAt& readAt, ZipDirectory& out,
                      std::string& reason) {
    out = {};
    EndRecord end;
    if (!findEndRecord(fileSize, readAt, end, reason) || !checkEndRecord(end, reason)) {
        return false;
    }
    std::vector<uint8_t> directory(end.directorySize);
    if (!readAt(end.directoryOffset, directory)) {
        reason = "cannot read the central directory";
        return false;
    }
    std::vector<CentralRecord> records;
    if (!parseCentralRecords(directory, end, records, reason)) {
        return false;
    }
    // Gives the buffer back early; the records hold their own copies of the names.
    directory = {};

    // Every entry's local header, each entry's data before the central directory, none
    // overlapping another.
    for (CentralRecord& record : records) {
        if (!checkLocalHeader(record, end.directoryOffset, readAt, reason)) {
            return false;
        }
    }
    std::vector<const CentralRecord*> byOffset;
    byOffset.reserve(records.size());
    for (const CentralRecord& record : records) {
        // These pointers lead into `records`, which must not grow or be reordered while they are
        // in use.
        byOffset.push_back(&record);
    }
    std::sort(byOffset.begin(), byOffset.end(), [](const CentralRecord* a, const CentralRecord* b) {
        return a->localOffset < b->localOffset;
    });
    for (size_t i = 1; i < byOffset.size(); ++i) {
        // Comparing neighbours is enough: once sorted, each entry that passes starts at or after
        // the end of the one before, so the ends rise too. With an end at 189, a next header at
        // 189 passes and one at 188 fails. Two records that share one local header also fail.
        if (byOffset[i]->localOffset < byOffset[i - 1]->dataEnd) {
            reason = "entries '" + byOffset[i - 1]->entry.name + "' and '" +
                     byOffset[i]->entry.name + "' overlap";
            return false;
        }
    }

    for (CentralRecord& record : records) {
        ZipEntry& entry = record.entry;
        if (const std::string fault = zipNameFault(entry.name); !fault.empty()) {
            out.notes.push_back("left out an entry with " + fault + " ('" + entry.name + "')");
            continue;
        }
        // back() needs a name that is not empty, which zipNameFault has just made sure of. Folder
        // records went through the header and overlap checks all the same.
        if (entry.name.back() == '/') {
            continue;  // a directory: nothing to read
        }
        entry.fault = entryFault(record);
        if (!entry.fault.empty()) {
            // The note is written before the move below, which takes the name out of `entry`.
            out.notes.push_back("entry '" + entry.name + "' refused: " + entry.fault);
        }
        out.entries.push_back(std::move(entry));
    }
    // ZipArchive searches this order by halves, so its comparison must stay the same as the one
    // here.
    std::sort(out.entries.begin(), out.entries.end(),
              [](const ZipEntry& a, const ZipEntry& b) { return a.name < b.name; });
    for (size_t i = 1; i < out.entries.size(); ++i) {
        // Sorting has put equal names side by side. Entries with a fault count too, while those
        // left out above do not.
        if (out.entries[i].name == out.entries[i - 1].name) {
            reason = "two entries are named '" + out.entries[i].name + "'";
            out = {};
            return false;
        }
    }
    return true;
}

}  // namespace petal::detail
