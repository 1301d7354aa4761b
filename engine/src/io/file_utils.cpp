/*
 * Turns a name or absolute path into one normalised path below the asset root or the writable
 * directory, then reads, measures, writes or removes what lies there. Relative names are read from
 * the asset root but written to the writable directory. The asset root is a disk folder or an
 * archive, shown as the archive's path, "!" and a folder, so one string check serves both and
 * archiveEntryFor tells them apart. Writes happen at once or wait in writes_; operations that
 * resolve a path for reading, writing or removing first wait for a queued write to it.
 */
#include "petal/file_utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "io/file_read.h"
#include "io/path_rules.h"
#include "io/write_queue.h"
#include "petal/atomic_write.h"
#include "petal/log.h"
#include "petal/zip_archive.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.files";

// Absolute, normalised form of `directory` (relative to the working directory); empty on error.
std::string absolutePath(std::string_view directory) {
    // A NUL inside the name would cut the path short once it is passed on as a C string.
    if (directory.empty() || directory.find('\0') != std::string_view::npos) {
        return {};
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(directory, error);
    if (error) {
        return {};
    }
    return detail::normalAbsolutePath(absolute.string());
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

FileUtils& FileUtils::shared() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() = default;
FileUtils::~FileUtils() = default;

bool FileUtils::setAssetRoot(std::string_view directory) {
    const std::string absolute = absolutePath(directory);
    std::error_code error;
    if (absolute.empty() || !std::filesystem::is_directory(absolute, error)) {
        logWarning(kTag, "asset root '%.*s' is not a directory", static_cast<int>(directory.size()),
                   directory.data());
        return false;
    }
    // Reached only after the checks, so a refused directory leaves the previous assets in use. The
    // archive has to go as well, because archiveEntryFor takes any path below assetRoot_ for an
    // entry while archive_ is set.
    assetRoot_ = absolute;
    archive_.reset();
    entryPrefix_.clear();
    return true;
}

namespace {

// Logs why an asset archive cannot be used and hands the reason on; false.
bool refuseArchive(std::string_view archive, const std::string& why, std::string* reason) {
    logWarning(kTag, "asset archive '%.*s' cannot be used: %s", static_cast<int>(archive.size()),
               archive.data(), why.c_str());
    if (reason != nullptr) {
        *reason = why;
    }
    return false;
}

}  // namespace

bool FileUtils::setAssetArchive(std::string_view archivePath, std::string_view folderInside,
                                std::string* reason) {
    const std::string absolute = absolutePath(archivePath);
    if (absolute.empty()) {
        return refuseArchive(archivePath, "not a usable path", reason);
    }
    std::string why;
    // Opened before any member changes, so a failure leaves the current asset source in place.
    std::shared_ptr<const ZipArchive> archive = ZipArchive::openFile(absolute, &why);
    if (!archive) {
        return refuseArchive(archivePath, why, reason);
    }
    return setOpenedAssetArchive(std::move(archive), folderInside, reason);
}

// Takes an archive that is already open; setAssetArchive ends here too. The three members that
// describe the asset source are set together at the end, after every check has passed.
bool FileUtils::setOpenedAssetArchive(std::shared_ptr<const ZipArchive> archive,
                                      std::string_view folderInside, std::string* reason) {
    if (!archive) {
        return refuseArchive("", "no archive", reason);
    }
    const std::string& shown = archive->path();
    std::string_view folder = folderInside;
    // "assets/" and "assets" mean the same folder, and "/" alone becomes empty, which stands for
    // the whole archive.
    while (!folder.empty() && folder.back() == '/') {
        folder.remove_suffix(1);
    }
    std::string normalFolder;
    if (!folder.empty()) {
        if (!detail::isSafeRelativeName(folder)) {
            return refuseArchive(
                shown, "the folder '" + std::string(folderInside) + "' would leave the archive",
                reason);
        }
        // normalAbsolutePath works on absolute paths, so a slash is put in front for the call and
        // taken off again: "assets" goes in as "/assets" and comes out as "assets".
        normalFolder = detail::normalAbsolutePath(std::string("/").append(folder)).substr(1);
    }
    const std::string absolute = absolutePath(shown);
    if (absolute.empty()) {
        return refuseArchive(shown, "not a usable path", reason);
    }
    if (!normalFolder.empty() && !archive->hasFolder(normalFolder)) {
        return refuseArchive(shown, "no entry lies in its folder '" + normalFolder + "'", reason);
    }
    // For the folder "assets" in /data/game.zip, entryPrefix_ becomes "assets/" and assetRoot_
    // "/data/game.zip!/assets". Without a folder they are empty and "/data/game.zip!".
    // archiveEntryFor relies on the two matching.
    archive_ = std::move(archive);
    entryPrefix_ = normalFolder.empty() ? std::string() : normalFolder + "/";
    assetRoot_ = absolute + "!" + (normalFolder.empty() ? "" : "/" + normalFolder);
    return true;
}

bool FileUtils::setWritableDirectory(std::string_view directory) {
    const std::string absolute = absolutePath(directory);
    if (absolute.empty()) {
        logWarning(kTag, "writable directory '%.*s' is not a usable path",
                   static_cast<int>(directory.size()), directory.data());
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(absolute, error);
    // Checked besides the error code, so that success means a directory really stands at this
    // path.
    if (error || !std::filesystem::is_directory(absolute, error)) {
        logWarning(kTag, "cannot create writable directory %s: %s", absolute.c_str(),
                   error ? error.message().c_str() : "not a directory");
        return false;
    }
    // Queued writes were resolved against the old directory, so they are finished before the
    // switch and before the clean-up of temporaries below.
    finishWrites();
    writableDirectory_ = absolute;
    // Writes killed in an earlier run (pictures, settings) leave their temporaries here.
    removeStaleTemporariesIn(absolute);
    return true;
}

// Ends in a slash so that a file name can be appended directly; the root directory is already one
// and gets no second. Empty while no writable directory is set.
std::string FileUtils::writablePath() const {
    if (writableDirectory_.empty()) {
        return {};
    }
    return writableDirectory_ == "/" ? writableDirectory_ : writableDirectory_ + "/";
}

// Hands back the previous observer, so that a caller can put it back later.
FileUtils::WriteObserver FileUtils::setWriteObserver(WriteObserver observer) {
    WriteObserver old = std::move(writeObserver_);
    writeObserver_ = std::move(observer);
    return old;
}

// Resolves as quietlyResolvedForRead does, then waits for a queued write to that path, so the
// caller finds the finished file and not the one before it. When nothing resolves, the checks are
// run again only to log the fitting reason. The file itself need not exist.
std::string FileUtils::resolveForRead(std::string_view nameOrPath) const {
    std::string path = quietlyResolvedForRead(nameOrPath);
    if (!path.empty()) {
        if (writes_) {
            writes_->waitFor(path);
        }
        return path;
    }
    const std::string shown(nameOrPath);
    if (!nameOrPath.empty() && nameOrPath.front() == '/') {
        logWarning(kTag, "refusing '%s': outside the asset root and the writable directory",
                   shown.c_str());
        return {};
    }
    if (!detail::isSafeRelativeName(nameOrPath)) {
        logWarning(kTag, "refusing asset name '%s': it would leave the asset root", shown.c_str());
        return {};
    }
    logWarning(kTag, "cannot find '%s': no asset root is set", shown.c_str());
    return {};
}

// The rules for reading, without log lines or waiting. An absolute path must lie below the asset
// root or the writable directory after normalising, so that dot segments are judged by where they
// lead. A relative name is looked up in the asset root alone; a file in the writable directory is
// reached by its absolute path.
std::string FileUtils::quietlyResolvedForRead(std::string_view nameOrPath) const {
    if (!nameOrPath.empty() && nameOrPath.front() == '/') {
        std::string path = detail::normalAbsolutePath(nameOrPath);
        const bool inside = !path.empty() && (detail::isBelowDirectory(path, assetRoot_) ||
                                              detail::isBelowDirectory(path, writableDirectory_));
        return inside ? path : std::string();
    }
    if (!detail::isSafeRelativeName(nameOrPath) || assetRoot_.empty()) {
        return {};
    }
    return detail::normalAbsolutePath(assetRoot_ + "/" + std::string(nameOrPath));
}

// Resolves against the writable directory alone and logs each refusal. Does not wait for queued
// writes; writeBytes and removeFile do that themselves.
std::string FileUtils::resolveForWrite(std::string_view nameOrPath) const {
    const std::string shown(nameOrPath);
    if (writableDirectory_.empty()) {
        logWarning(kTag, "cannot write '%s': no writable directory is set", shown.c_str());
        return {};
    }
    if (!nameOrPath.empty() && nameOrPath.front() == '/') {
        const std::string path = detail::normalAbsolutePath(nameOrPath);
        // The trailing slash is looked for in the name as given, since it marks a directory and
        // not a file to write.
        if (!path.empty() && nameOrPath.back() != '/' &&
            detail::isBelowDirectory(path, writableDirectory_)) {
            return path;
        }
        logWarning(kTag, "refusing to write '%s': outside the writable directory", shown.c_str());
        return {};
    }
    if (!detail::isSafeRelativeName(nameOrPath)) {
        logWarning(kTag, "refusing to write '%s': it would leave the writable directory",
                   shown.c_str());
        return {};
    }
    return detail::normalAbsolutePath(writableDirectory_ + "/" + shown);
}

// Has three outcomes: inArchive false means the path is on disk; inArchive true with null means
// the archive has no such entry; otherwise the entry is returned. Callers must look at inArchive
// before they take null to mean missing.
const ZipEntry* FileUtils::archiveEntryFor(const std::string& path, bool& inArchive) const {
    inArchive = archive_ != nullptr && detail::isBelowDirectory(path, assetRoot_);
    if (!inArchive) {
        return nullptr;
    }
    // Swaps the root for the prefix; the + 1 skips the slash between. With the root
    // "/data/game.zip!/assets", the path "/data/game.zip!/assets/img/a.png" becomes the entry
    // "assets/img/a.png".
    return archive_->find(entryPrefix_ + path.substr(assetRoot_.size() + 1));
}

std::string FileUtils::fullPathFor(std::string_view nameOrPath) const {
    std::string path = resolveForRead(nameOrPath);
    if (path.empty()) {
        return {};
    }
    bool inArchive = false;
    const ZipEntry* entry = archiveEntryFor(path, inArchive);
    // An entry with a fault counts as absent here, just as a directory or device on disk does.
    if (inArchive ? entry == nullptr || !entry->fault.empty() : !isRegularFile(path)) {
        return {};
    }
    return path;
}

bool FileUtils::exists(std::string_view nameOrPath) const {
    return !fullPathFor(nameOrPath).empty();
}

bool FileUtils::readInto(std::string_view nameOrPath, std::string& out) const {
    // Cleared before resolving, so a refused name does not leave old content in the caller's
    // string.
    out.clear();
    const std::string path = resolveForRead(nameOrPath);
    if (path.empty()) {
        return false;
    }
    bool inArchive = false;
    if (const ZipEntry* entry = archiveEntryFor(path, inArchive); inArchive) {
        if (entry == nullptr) {
            logWarning(kTag, "cannot read %s: no such file in the archive", path.c_str());
            return false;
        }
        return archive_->readText(entry->name, out);
    }
    std::string reason;
    if (detail::readWholeFile(path, out, &reason) != detail::ReadStatus::Ok) {
        logWarning(kTag, "cannot read %s: %s", path.c_str(), reason.c_str());
        return false;
    }
    return true;
}

// Tells missing from refused without reading the content. On disk the file is really opened, which
// also brings out a lack of permission that stat would not show. For an entry missing from the
// archive, reason is left untouched.
FileAccess FileUtils::checkReadable(std::string_view nameOrPath, std::string* reason) const {
    const std::string path = resolveForRead(nameOrPath);
    if (path.empty()) {
        if (reason != nullptr) {
            *reason = "a name that is refused";
        }
        return FileAccess::Refused;
    }
    bool inArchive = false;
    if (const ZipEntry* entry = archiveEntryFor(path, inArchive); inArchive) {
        if (entry == nullptr) {
            return FileAccess::Missing;
        }
        if (!entry->fault.empty()) {
            if (reason != nullptr) {
                *reason = entry->fault;
            }
            return FileAccess::Refused;
        }
        return FileAccess::Readable;
    }
    int fd = -1;
    switch (detail::openRegularFile(path, fd, reason)) {
        case detail::ReadStatus::Ok:
            ::close(fd);
            return FileAccess::Readable;
        case detail::ReadStatus::Missing:
            return FileAccess::Missing;
        case detail::ReadStatus::Failed:
            break;
    }
    return FileAccess::Refused;
}

// An empty result stands for an empty file as well as for a failure; checkReadable or fileSize can
// tell them apart.
std::vector<uint8_t> FileUtils::readBytes(std::string_view nameOrPath) const {
    const std::string path = resolveForRead(nameOrPath);
    if (path.empty()) {
        return {};
    }
    bool inArchive = false;
    if (const ZipEntry* entry = archiveEntryFor(path, inArchive); inArchive) {
        std::vector<uint8_t> bytes;
        if (entry == nullptr) {
            logWarning(kTag, "cannot read %s: no such file in the archive", path.c_str());
        } else {
            archive_->readBytes(entry->name, bytes);
        }
        return bytes;
    }
    std::vector<uint8_t> bytes;
    std::string reason;
    if (detail::readWholeFileBytes(path, bytes, &reason) != detail::ReadStatus::Ok) {
        logWarning(kTag, "cannot read %s: %s", path.c_str(), reason.c_str());
    }
    return bytes;
}

std::string FileUtils::readText(std::string_view nameOrPath) const {
    std::string text;
    readInto(nameOrPath, text);
    return text;
}

// Gives nullopt when there is no size to report, so that an empty file can still answer 0. On disk
// this is a stat, so a size does not prove that the file may be read.
std::optional<uint64_t> FileUtils::fileSize(std::string_view nameOrPath) const {
    const std::string path = resolveForRead(nameOrPath);
    if (path.empty()) {
        return std::nullopt;
    }
    bool inArchive = false;
    if (const ZipEntry* entry = archiveEntryFor(path, inArchive); inArchive) {
        if (entry == nullptr || !entry->fault.empty()) {
            return std::nullopt;
        }
        return entry->size;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return static_cast<uint64_t>(info.st_size);
}

// Returns fewer than count bytes when the file is shorter, and none after a failure.
std::vector<uint8_t> FileUtils::readFirstBytes(std::string_view nameOrPath, size_t count) const {
    const std::string path = resolveForRead(nameOrPath);
    if (path.empty()) {
        return {};
    }
    std::vector<uint8_t> bytes;
    bool inArchive = false;
    if (const ZipEntry* entry = archiveEntryFor(path, inArchive); inArchive) {
        if (entry == nullptr) {
            logWarning(kTag, "cannot read %s: no such file in the archive", path.c_str());
            return {};
        }
        // The span handed to readEntryStart must not be longer than the entry: asking for 16 bytes
        // of a 5-byte entry makes room for 5.
        bytes.resize(std::min<size_t>(count, entry->size));
        if (!archive_->readEntryStart(*entry, bytes)) {
            bytes.clear();
        }
        return bytes;
    }
    int fd = -1;
    std::string reason;
    if (detail::openRegularFile(path, fd, &reason) != detail::ReadStatus::Ok) {
        logWarning(kTag, "cannot read %s: %s", path.c_str(), reason.c_str());
        return {};
    }
    bytes.resize(count);
    size_t done = 0;
    // A single read may return less than was asked for, so this goes on until count bytes are in
    // or the file ends.
    while (done < count) {
        const ssize_t got = ::read(fd, bytes.data() + done, count - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            logWarning(kTag, "cannot read %s: %s", path.c_str(), std::strerror(errno));
            // Drops what was read so far, so a failed read gives an empty result and not a start
            // that looks complete.
            done = 0;
            break;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<size_t>(got);
    }
    ::close(fd);
    bytes.resize(done);
    return bytes;
}

bool FileUtils::writeBytes(std::string_view nameOrPath, std::span<const uint8_t> bytes) {
    const std::string path = resolveForWrite(nameOrPath);
    if (path.empty()) {
        return false;
    }
    // Without this wait an older queued write to the same path could land after this one and
    // replace the newer content.
    if (writes_) {
        writes_->waitFor(path);
    }
    if (!writeFileAtomic(path, bytes)) {
        return false;
    }
    // Called only after writeFileAtomic has reported success; writeBytesLater instead calls the
    // observer when it accepts a write.
    if (writeObserver_) {
        writeObserver_(path);
    }
    return true;
}

bool FileUtils::writeText(std::string_view nameOrPath, std::string_view text) {
    return writeBytes(nameOrPath, std::span<const uint8_t>(
                                      reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

bool FileUtils::removeFile(std::string_view nameOrPath) {
    const std::string path = resolveForWrite(nameOrPath);
    if (path.empty()) {
        return false;
    }
    // A write still queued would otherwise bring the file back after it was removed.
    if (writes_) {
        writes_->waitFor(path);
    }
    if (::unlink(path.c_str()) != 0) {
        logWarning(kTag, "cannot remove %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    return true;
}

bool FileUtils::writeBytesLater(std::string_view nameOrPath, LaterWrite write) {
    std::string path = resolveForWrite(nameOrPath);
    // Checked now, while the caller can still be told by the return value; true means that the
    // write was accepted, not that it is done.
    if (path.empty() || !mayWriteFileAtomic(path)) {
        return false;
    }
    // The queue is made on first use, so elsewhere a null writes_ means that nothing was ever
    // queued.
    if (!writes_) {
        writes_ = std::make_unique<detail::WriteQueue>();
    }
    if (writeObserver_) {
        writeObserver_(path);
    }
    writes_->add(std::move(path), std::move(write));
    return true;
}

std::string FileUtils::pendingWriteFor(std::string_view nameOrPath) const {
    if (!writes_) {
        return {};
    }
    // Resolved quietly because resolveForRead would wait for the very write being asked about, and
    // would log names that do not resolve.
    std::string path = quietlyResolvedForRead(nameOrPath);
    return !path.empty() && writes_->isPending(path) ? path : std::string();
}

void FileUtils::finishWrites() {
    if (writes_) {
        writes_->finishAll();
    }
}

}  // namespace petal
