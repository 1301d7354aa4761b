// petal/file_utils.h - where assets are found and where the game may write.
//
// Two directories, both configured by the runner before the game starts:
//   - the asset root: read-only data (images, sounds, property lists, fonts), found by a name
//     relative to the root ("Button.ogg", "fonts/Comic.ttf");
//   - the writable directory: pictures and the settings file the game writes.
//
// The asset root is a folder (setAssetRoot) or a folder inside a zip archive, read in place
// (setAssetArchive; an Android app's package holds its assets under "assets/"). Inside an
// archive, asset paths take the form "<archive>!/<folder>/<name>" ("/data/app/base.apk!/assets/
// Button.png"; "<archive>!/<name>" for the archive's root): fullPathFor returns them, assetRoot()
// is "<archive>!/<folder>", and every reader here takes them back, so code that builds a path
// beside another ("<folder of a font file>/<its page>") works unchanged. They are no paths of the
// disk: read assets through FileUtils only. The writable directory is always a real folder.
//
// Names and paths. A relative name is looked up under the asset root for reading and under the
// writable directory for writing. It must not climb out: a name with a ".." component, a NUL or a
// trailing '/' is refused with a log line. An absolute path is accepted only when it lies inside
// the asset root or the writable directory (writes: the writable directory only), so a path
// built from outside input cannot reach other files. The checks are lexical.
//
// Reading never stalls: every file of the disk is opened without blocking (a named pipe without a
// writer, or a device, returns at once) and its type checked on what was opened, so a pipe, a
// directory or a device (a symlink to /dev/zero) standing where a file is expected is refused
// with a log line before a byte is read.
//
// Writes are atomic (petal/atomic_write.h): a crash leaves the old or the new file, never half of
// one. Every successful write is reported to the write observer, if one is set.
//
// Writes in the background. writeBytesLater hands a write to one writer thread, which makes the
// bytes (encodes a picture, say) and writes them as writeBytes does, so that the caller's frame
// does not wait for either. Until it is collected, on this thread, the write is pending: every
// read, write or removal of that file here waits for it first (and for the writes handed over
// before it), so no caller sees the older file or half of the new one; a caller that has the
// content in memory asks pendingWriteFor and need not wait at all. A write is collected when
// something waits for it, when finishWrites is called (a session's end, the application entering
// the background), when the writable directory changes, or when a hand-over finds several
// pending (the oldest then). Its log lines, logged on the writer thread, come out when it is
// collected, then its `done`; so a run's log never depends on how fast the disk is.
//
// Not thread-safe: used from the one thread that runs the director. No exceptions; failures log
// under "petal.files" and return false or an empty value.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace petal {

class ZipArchive;
struct ZipEntry;

/// What checkReadable found.
enum class FileAccess {
    Readable,  ///< a regular file that opens for reading (or an archive entry without a fault)
    Missing,   ///< nothing of that name
    Refused,   ///< there but not to be read: not a regular file, no permission, a damaged
               ///< archive entry, or a name refused
};

namespace detail {
class WriteQueue;
}

/// How a write handed to the writer thread (FileUtils::writeBytesLater) ended.
struct LaterWriteOutcome {
    bool written = false;         ///< the new content is in place
    bool earlierRemoved = false;  ///< not written, and the file there before it is removed
};

/// A write for the writer thread: what makes its bytes, and what follows when it is collected.
struct LaterWrite {
    /// Makes the file's bytes, on the writer thread: it must touch nothing another thread uses
    /// (an Image copy it holds is its own: see petal/image.h).
    /// Empty bytes: nothing is written (it logs why).
    std::function<std::vector<uint8_t>()> make;
    /// When the write fails, the file already there is removed, so that no reader takes an
    /// older content for the new one.
    bool removeEarlierOnFailure = false;
    /// On the thread that handed the write over, once it is collected: how it ended and the
    /// bytes written (empty unless written).
    std::function<void(const LaterWriteOutcome& outcome, std::span<const uint8_t> bytes)> done;
};

class FileUtils {
  public:
    /// Receives the full path of each file written into the writable directory.
    using WriteObserver = std::function<void(const std::string& path)>;

    /// The process-wide instance. Both directories start unset.
    static FileUtils& shared();

    /// A private instance (tests); both directories unset.
    FileUtils();
    /// Waits for the writes still running; those not collected are dropped with their lines.
    ~FileUtils();
    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

    // -- configuration --

    /// Sets the asset root to an existing directory (made absolute). False, unchanged, otherwise.
    bool setAssetRoot(std::string_view directory);
    /// Sets the asset root to the folder `folderInside` ("assets"; "" for the root) of the zip
    /// archive at `archivePath` (made absolute), opened with petal/zip_archive.h and kept open.
    /// False, unchanged, with a Warning and `reason` (when given), when the archive is refused,
    /// `folderInside` is not a safe relative name or no entry lies in that folder.
    bool setAssetArchive(std::string_view archivePath, std::string_view folderInside,
                         std::string* reason = nullptr);
    /// setAssetArchive with an archive opened already (its path() made absolute names it in
    /// asset paths); shared with the caller, kept open while it is the asset root.
    bool setOpenedAssetArchive(std::shared_ptr<const ZipArchive> archive,
                               std::string_view folderInside, std::string* reason = nullptr);
    /// True while the asset root lies inside an archive.
    bool assetsInArchive() const { return archive_ != nullptr; }
    /// Absolute asset root without a trailing '/' ("<archive>!/<folder>" inside an archive);
    /// empty while unset.
    const std::string& assetRoot() const { return assetRoot_; }
    /// Sets the writable directory, creating it and its parents when missing, and removes the
    /// temporaries that writes killed in an earlier run left there (removeStaleTemporariesIn).
    /// False, unchanged, when it cannot be created.
    bool setWritableDirectory(std::string_view directory);
    /// Absolute writable directory with a trailing '/' (ready for "+ name"); empty while unset.
    std::string writablePath() const;
    /// Installs `observer` (empty: none). Returns the previous one.
    WriteObserver setWriteObserver(WriteObserver observer);

    // -- reading --

    /// Full path of an existing regular file named by `nameOrPath` (asset name, or absolute path
    /// inside the asset root or writable directory); empty when missing or refused.
    std::string fullPathFor(std::string_view nameOrPath) const;
    /// True when `nameOrPath` names an existing regular file. Never logs for a missing file.
    bool exists(std::string_view nameOrPath) const;
    /// Opens `nameOrPath` as readBytes would, reads nothing and says what it found; `reason` (if
    /// given) says why for Refused ("a named pipe, not a regular file", "Permission denied").
    /// Logs only a refused name.
    FileAccess checkReadable(std::string_view nameOrPath, std::string* reason = nullptr) const;
    /// Whole content as bytes; empty (with a log line) when missing, unreadable or refused.
    std::vector<uint8_t> readBytes(std::string_view nameOrPath) const;
    /// Whole content as text (bytes unchanged); empty (with a log line) like readBytes.
    std::string readText(std::string_view nameOrPath) const;
    /// Size in bytes of the file `nameOrPath` names; nothing when missing or refused (no log for
    /// a missing file).
    std::optional<uint64_t> fileSize(std::string_view nameOrPath) const;
    /// The first `count` bytes (all of a shorter file), read no further; empty (with a log line)
    /// like readBytes. An archive's entry is not checked against its CRC-32 this way.
    std::vector<uint8_t> readFirstBytes(std::string_view nameOrPath, size_t count) const;

    // -- writing (writable directory only) --

    /// Atomically replaces the file `nameOrPath` (name relative to the writable directory, or an
    /// absolute path inside it) with `bytes`; parent folders must exist. Tells the observer.
    bool writeBytes(std::string_view nameOrPath, std::span<const uint8_t> bytes);
    /// writeBytes for text.
    bool writeText(std::string_view nameOrPath, std::string_view text);
    /// Removes a file of the writable directory. False when missing or refused.
    bool removeFile(std::string_view nameOrPath);

    // -- writing in the background (see the file comment) --

    /// Hands `write` of the file `nameOrPath` (as writeBytes takes it) to the writer thread.
    /// False (logged, nothing handed over) for a name refused or a path the atomic write would
    /// refuse (mayWriteFileAtomic: a directory stands there, say). The observer is told now: for
    /// every reader here the file holds the new content from this moment on.
    bool writeBytesLater(std::string_view nameOrPath, LaterWrite write);
    /// The full path `nameOrPath` (as the readers take it) stands for when a write of it is
    /// pending; empty otherwise. Never waits, never logs.
    std::string pendingWriteFor(std::string_view nameOrPath) const;
    /// Waits for every write handed over and collects it.
    void finishWrites();

  private:
    std::string resolveForRead(std::string_view nameOrPath) const;
    std::string quietlyResolvedForRead(std::string_view nameOrPath) const;
    std::string resolveForWrite(std::string_view nameOrPath) const;
    bool readInto(std::string_view nameOrPath, std::string& out) const;
    const ZipEntry* archiveEntryFor(const std::string& path, bool& inArchive) const;

    std::string assetRoot_;
    std::shared_ptr<const ZipArchive> archive_;  ///< the asset root's archive, if any
    std::string entryPrefix_;                    ///< "<folder>/" inside it ("" for its root)
    std::string writableDirectory_;
    WriteObserver writeObserver_;
    std::unique_ptr<detail::WriteQueue> writes_;  ///< made with the first writeBytesLater
};

}  // namespace petal
