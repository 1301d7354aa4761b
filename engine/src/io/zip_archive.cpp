/*
 * Opens a zip archive from a file or from memory and reads its entries by name. Both ways of
 * opening end in one shared step that has the directory checked, logs what was refused and keeps
 * the sorted index. A read finds its entry by binary search, then copies or inflates the data,
 * taken from the descriptor or, when fd_ is negative, from the bytes held in memory. A read that
 * fails logs a warning and returns false.
 */
#include "petal/zip_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// next_in of zlib's stream points at const bytes.
#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "io/zip_directory.h"
#include "petal/log.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.zip";
// Refused entries named one a line when an archive opens; the rest are counted.
constexpr size_t kNotesLogged = 8;
// Compressed bytes read from the file at a time on their way to inflate.
constexpr size_t kInflateChunk = 256 * 1024;

bool refuse(const std::string& shown, const std::string& why, std::string* reason) {
    logWarning(kTag, "refusing archive %s: %s", shown.c_str(), why.c_str());
    if (reason != nullptr) {
        *reason = why;
    }
    return false;
}

// Orders entries and names for the index's binary search.
struct ByName {
    // lower_bound calls this with the entry first and the sought name second, so one overload is
    // enough.
    bool operator()(const ZipEntry& entry, std::string_view name) const {
        return entry.name < name;
    }
};

// Reads entry `name` of `archive` whole into `out`, a vector of bytes or a string.
template <typename Buffer>
bool readWhole(const ZipArchive& archive, std::string_view name, Buffer& out) {
    out.clear();
    const ZipEntry* entry = archive.find(name);
    if (entry == nullptr) {
        logWarning(kTag, "%s: no entry '%.*s'", archive.path().c_str(),
                   static_cast<int>(name.size()), name.data());
        return false;
    }
    // A refused entry gets no buffer, so a huge size it claims costs no memory; the read below
    // still runs, to log the entry's fault.
    out.resize(entry->fault.empty() ? entry->size : 0);
    if (!archive.readEntryInto(*entry,
                               std::span(reinterpret_cast<uint8_t*>(out.data()), out.size()))) {
        // A failed read may have filled part of the buffer; none of it reaches the caller.
        out.clear();
        return false;
    }
    return true;
}

}  // namespace

// Also closes the descriptor when opening fails after ::open, since the half-built archive is then
// destroyed.
ZipArchive::~ZipArchive() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

std::unique_ptr<ZipArchive> ZipArchive::openFile(std::string_view path, std::string* reason) {
    std::unique_ptr<ZipArchive> archive(new ZipArchive());
    archive->path_ = std::string(path);
    const std::string& shown = archive->path_;
    // A NUL inside the path would end the C string early and open a different file.
    if (path.empty() || path.find('\0') != std::string_view::npos) {
        refuse(shown, "not a usable path", reason);
        return nullptr;
    }
    archive->fd_ = ::open(shown.c_str(), O_RDONLY | O_CLOEXEC);
    if (archive->fd_ < 0) {
        refuse(shown, std::strerror(errno), reason);
        return nullptr;
    }
    struct stat info {};
    // The directory is looked for from the end of the file and data is read by offset, so the file
    // needs a known size and random access.
    if (::fstat(archive->fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        refuse(shown, "not a regular file", reason);
        return nullptr;
    }
    // Taken once: readAt checks against this size, and if the file shrinks later, pread comes up
    // short and the read fails.
    archive->fileSize_ = static_cast<uint64_t>(info.st_size);
    return finishOpen(std::move(archive), reason);
}

std::unique_ptr<ZipArchive> ZipArchive::openBytes(std::vector<uint8_t> bytes,
                                                  std::string_view shownName, std::string* reason) {
    std::unique_ptr<ZipArchive> archive(new ZipArchive());
    archive->path_ = std::string(shownName);
    archive->fileSize_ = bytes.size();
    archive->bytes_ = std::move(bytes);
    return finishOpen(std::move(archive), reason);
}

std::unique_ptr<ZipArchive> ZipArchive::finishOpen(std::unique_ptr<ZipArchive> archive,
                                                   std::string* reason) {
    detail::ZipDirectory directory;
    std::string why;
    const ZipArchive& reader = *archive;
    const auto readAt = [&reader](uint64_t offset, std::span<uint8_t> out) {
        return reader.readAt(offset, out);
    };
    if (!detail::readZipDirectory(archive->fileSize_, readAt, directory, why)) {
        refuse(archive->path_, why, reason);
        return nullptr;
    }
    // With 11 notes, 8 are logged in full and the line after the loop counts the other 3.
    for (size_t i = 0; i < directory.notes.size() && i < kNotesLogged; ++i) {
        logWarning(kTag, "%s: %s", archive->path_.c_str(), directory.notes[i].c_str());
    }
    if (directory.notes.size() > kNotesLogged) {
        logWarning(kTag, "%s: and %zu more entries refused or left out", archive->path_.c_str(),
                   directory.notes.size() - kNotesLogged);
    }
    // The entries arrive sorted by name and without duplicates, which the binary searches in find
    // and hasFolder rely on.
    archive->entries_ = std::move(directory.entries);
    return archive;
}

// Also returns entries that carry a fault, unlike contains. The pointer leads into entries_, so it
// must not outlive the archive.
const ZipEntry* ZipArchive::find(std::string_view name) const {
    const auto found = std::lower_bound(entries_.begin(), entries_.end(), name, ByName{});
    return found != entries_.end() && found->name == name ? &*found : nullptr;
}

bool ZipArchive::contains(std::string_view name) const {
    const ZipEntry* entry = find(name);
    return entry != nullptr && entry->fault.empty();
}

// Looks for the first name not below "folder/": for "img" that skips "img.png", as '.' sorts
// before '/', and lands on "img/a.png". Folder records are not in the index, so a folder without
// files is not found. An entry with a fault still counts.
bool ZipArchive::hasFolder(std::string_view folder) const {
    const std::string prefix = std::string(folder) + "/";
    const auto found = std::lower_bound(entries_.begin(), entries_.end(), prefix, ByName{});
    return found != entries_.end() && found->name.starts_with(prefix);
}

bool ZipArchive::readBytes(std::string_view name, std::vector<uint8_t>& out) const {
    return readWhole(*this, name, out);
}

bool ZipArchive::readText(std::string_view name, std::string& out) const {
    return readWhole(*this, name, out);
}

bool ZipArchive::readEntryInto(const ZipEntry& entry, std::span<uint8_t> out) const {
    return readData(entry, out, true);
}

// The start of an entry is read without a CRC check, since the stored CRC-32 covers the whole
// data.
bool ZipArchive::readEntryStart(const ZipEntry& entry, std::span<uint8_t> out) const {
    return readData(entry, out, false);
}

bool ZipArchive::readData(const ZipEntry& entry, std::span<uint8_t> out, bool whole) const {
    std::string fault = entry.fault;
    // A whole read needs a buffer of exactly the entry's size; a start may ask for less, but not
    // for more.
    if (fault.empty() && (whole ? out.size() != entry.size : out.size() > entry.size)) {
        fault =
            "asked for " + std::to_string(out.size()) + " bytes of " + std::to_string(entry.size);
    }
    if (fault.empty()) {
        if (entry.method == 0) {
            if (!readAt(entry.dataOffset, out)) {
                fault = "cannot read its data";
            }
        } else {
            inflateInto(entry, out, whole, fault);
        }
    }
    if (fault.empty() && whole && crc32_z(0, out.data(), out.size()) != entry.crc32) {
        fault = "damaged (its CRC-32 does not match)";
    }
    if (!fault.empty()) {
        logWarning(kTag, "%s: cannot read '%s': %s", path_.c_str(), entry.name.c_str(),
                   fault.c_str());
        return false;
    }
    return true;
}

bool ZipArchive::readAt(uint64_t offset, std::span<uint8_t> out) const {
    // Subtracting instead of adding keeps a huge offset from wrapping round: in a 100-byte file,
    // offset 90 leaves room for 10 bytes.
    if (offset > fileSize_ || out.size() > fileSize_ - offset) {
        return false;
    }
    if (fd_ < 0) {
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        return true;
    }
    size_t done = 0;
    // pread may deliver less than asked for, so it is repeated from where it stopped; a return of
    // 0 means the file ended early.
    while (done < out.size()) {
        const ssize_t got =
            ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        done += static_cast<size_t>(got);
    }
    return true;
}

// Inflates the entry's raw deflate data into `out`, never writing past it. For the whole entry,
// once `out` is full a one-byte probe takes the output, and a byte landing there means the data
// holds more; for its start, inflating stops once `out` is full.
bool ZipArchive::inflateInto(const ZipEntry& entry, std::span<uint8_t> out, bool whole,
                             std::string& fault) const {
    z_stream stream{};
    // Negative window bits select raw deflate, as zip entries carry no zlib header or trailer.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        fault = "zlib cannot start inflating";
        return false;
    }
    if (!whole && out.empty()) {
        inflateEnd(&stream);
        return true;
    }
    uint8_t probe = 0;
    // An empty entry starts with the probe, because zlib wants a non-null output pointer even when
    // no bytes are expected.
    bool probing = out.empty();
    stream.next_out = probing ? &probe : out.data();
    stream.avail_out = probing ? 1 : static_cast<uInt>(out.size());
    uint64_t offset = entry.dataOffset;
    uint64_t remaining = entry.compressedSize;
    for (;;) {
        if (stream.avail_in == 0 && remaining > 0) {
            const size_t chunk = static_cast<size_t>(std::min<uint64_t>(remaining, kInflateChunk));
            if (fd_ < 0) {
                // In memory: the whole of the data at once, straight from the archive's bytes.
                stream.next_in = bytes_.data() + offset;
                stream.avail_in = static_cast<uInt>(remaining);
                offset += remaining;
                remaining = 0;
            } else {
                // scratch_ is reused from call to call, so two inflating reads of one file-backed
                // archive must not run at the same time.
                scratch_.resize(chunk);
                if (!readAt(offset, scratch_)) {
                    fault = "cannot read its data";
                    break;
                }
                stream.next_in = scratch_.data();
                stream.avail_in = static_cast<uInt>(chunk);
                offset += chunk;
                remaining -= chunk;
            }
        }
        const int status = inflate(&stream, Z_NO_FLUSH);
        // For an entry of 5 bytes whose data inflates to 6, the first 5 fill `out` and the sixth
        // lands in the probe, which ends the read here.
        if (probing && stream.avail_out == 0) {
            fault = "inflates to more than its " + std::to_string(entry.size) + " bytes";
            break;
        }
        if (status == Z_STREAM_END) {
            // This also fails a start whose stream ends too soon: 10 bytes wanted of 100, but the
            // stream ends after 8.
            if (stream.total_out != entry.size) {
                fault = "inflates to " + std::to_string(stream.total_out) + " bytes, not " +
                        std::to_string(entry.size);
            }
            break;
        }
        // Input that runs out is first used up with Z_OK; the next round, with nothing left to
        // feed, makes no progress and gets here.
        if (status == Z_BUF_ERROR && stream.avail_in == 0 && remaining == 0) {
            fault = "its deflate data ends early";
            break;
        }
        if (status != Z_OK) {
            fault = std::string("not deflate data (") +
                    (stream.msg != nullptr ? stream.msg : "zlib error") + ")";
            break;
        }
        // `out` can be full while the stream's end marker is still unread, so a whole read goes on
        // with the probe until Z_STREAM_END.
        if (!probing && stream.avail_out == 0) {
            if (!whole) {
                break;
            }
            probing = true;
            stream.next_out = &probe;
            stream.avail_out = 1;
        }
    }
    inflateEnd(&stream);
    return fault.empty();
}

}  // namespace petal
