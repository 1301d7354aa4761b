// A small zip writer for tests: archives built in memory, good ones and ones whose headers lie,
// with the offsets of every record so that a test can damage one field.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace petal::test {

/// One entry to write. Sizes and CRC are those of `data` unless overridden (the override goes
/// into both the local header and the central directory).
struct ZipFile {
    std::string name = {};
    std::string data = {};
    uint16_t method = 8;  ///< 8: `data` is deflated here; any other: written as it is
    uint16_t flags = 0;
    std::optional<uint32_t> size = {};            ///< declared uncompressed size
    std::optional<uint32_t> compressedSize = {};  ///< declared compressed size
    std::optional<uint32_t> crc = {};             ///< declared CRC-32
    /// When set, no local header is written: the directory record points at this offset.
    std::optional<uint32_t> localOffset = {};
};

/// Where the records of a written archive lie.
struct ZipLayout {
    std::vector<size_t> local;    ///< each file's local header (npos for localOffset ones)
    std::vector<size_t> central;  ///< each file's central directory record
    size_t directory = 0;         ///< the central directory
    size_t end = 0;               ///< the end-of-central-directory record
};

inline void putU16(std::string& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xff);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

inline void putU32(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

/// Raw deflate (no zlib header) of `data` at the best level.
inline std::string rawDeflate(std::string data) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

/// The archive holding `files` in order, then `comment` after the end record.
inline std::string makeZip(const std::vector<ZipFile>& files, ZipLayout* layout = nullptr,
                           const std::string& comment = "") {
    struct Written {
        uint32_t crc, compressed, size, offset;
    };
    std::string bytes;
    std::vector<Written> written;
    ZipLayout where;
    const auto header = [](uint32_t signature, size_t length) {
        std::string record(length, '\0');
        putU32(record, 0, signature);
        return record;
    };
    for (const ZipFile& file : files) {
        const std::string payload = file.method == 8 ? rawDeflate(file.data) : file.data;
        Written w{};
        w.crc = file.crc.value_or(
            static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(file.data.data()),
                                        static_cast<uInt>(file.data.size()))));
        w.compressed = file.compressedSize.value_or(static_cast<uint32_t>(payload.size()));
        w.size = file.size.value_or(static_cast<uint32_t>(file.data.size()));
        if (file.localOffset) {
            w.offset = *file.localOffset;
            where.local.push_back(std::string::npos);
        } else {
            w.offset = static_cast<uint32_t>(bytes.size());
            where.local.push_back(bytes.size());
            std::string local = header(0x04034b50, 30);
            putU16(local, 4, 20);
            putU16(local, 6, file.flags);
            putU16(local, 8, file.method);
            // With a data descriptor (flag bit 3) the sizes and CRC follow the data instead.
            const bool described = (file.flags & 8) != 0;
            putU32(local, 14, described ? 0 : w.crc);
            putU32(local, 18, described ? 0 : w.compressed);
            putU32(local, 22, described ? 0 : w.size);
            putU16(local, 26, static_cast<uint16_t>(file.name.size()));
            bytes += local + file.name + payload;
            if (described) {
                std::string descriptor = header(0x08074b50, 16);
                putU32(descriptor, 4, w.crc);
                putU32(descriptor, 8, w.compressed);
                putU32(descriptor, 12, w.size);
                bytes += descriptor;
            }
        }
        written.push_back(w);
    }
    where.directory = bytes.size();
    for (size_t i = 0; i < files.size(); ++i) {
        const ZipFile& file = files[i];
        where.central.push_back(bytes.size());
        std::string central = header(0x02014b50, 46);
        putU16(central, 4, 20);
        putU16(central, 6, 20);
        putU16(central, 8, file.flags);
        putU16(central, 10, file.method);
        putU32(central, 16, written[i].crc);
        putU32(central, 20, written[i].compressed);
        putU32(central, 24, written[i].size);
        putU16(central, 28, static_cast<uint16_t>(file.name.size()));
        putU32(central, 42, written[i].offset);
        bytes += central + file.name;
    }
    where.end = bytes.size();
    std::string end = header(0x06054b50, 22);
    putU16(end, 8, static_cast<uint16_t>(files.size()));
    putU16(end, 10, static_cast<uint16_t>(files.size()));
    putU32(end, 12, static_cast<uint32_t>(where.end - where.directory));
    putU32(end, 16, static_cast<uint32_t>(where.directory));
    putU16(end, 20, static_cast<uint16_t>(comment.size()));
    bytes += end + comment;
    if (layout != nullptr) {
        *layout = where;
    }
    return bytes;
}

}  // namespace petal::test
