#include "petal/atomic_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "petal/log.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.files";

AtomicWriteProbe& probe() {
    static AtomicWriteProbe installed;
    return installed;
}

void reach(const std::string& path, AtomicWriteStep step) {
    if (probe()) {
        probe()(path, step);
    }
}

std::string directoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool writeAll(int fd, std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<size_t>(count);
    }
    return true;
}

// Some file systems cannot sync a directory; that is not a failure of the write itself.
bool syncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// True while the name `path` still stands for the file open as `fd`.
bool nameStillOpen(const std::string& path, int fd) {
    struct stat named {};
    struct stat open {};
    return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && sameFile(named, open);
}

// Creates (or truncates) the temporary and holds an exclusive lock on it until it is closed, so
// that the clean-up of any instance sees a live writer's file as taken. A clean-up may remove the
// name between the open and the lock; the file is then made again. -1, errno set, on failure.
int createLockedTemporary(const std::string& temporary) {
    constexpr int kTries = 4;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        const int fd =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0) {
            return -1;
        }
        int locked = 0;
        do {
            locked = ::flock(fd, LOCK_EX);
        } while (locked != 0 && errno == EINTR);
        if (locked == 0 && nameStillOpen(temporary, fd)) {
            return fd;
        }
        // No lock (a file system without flock): the file stays unlocked but is written all the
        // same, as before locks; a name taken away: made again.
        if (locked != 0 && (errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL)) {
            return fd;
        }
        ::close(fd);
    }
    errno = EAGAIN;
    return -1;
}

bool giveUp(const std::string& path, const std::string& temporary, const char* step) {
    const int error = errno;
    ::unlink(temporary.c_str());
    logWarning(kTag, "cannot write %s: %s failed: %s", path.c_str(), step, std::strerror(error));
    return false;
}

}  // namespace

AtomicWriteProbe setAtomicWriteProbe(AtomicWriteProbe next) {
    AtomicWriteProbe old = std::move(probe());
    probe() = std::move(next);
    return old;
}

bool mayWriteFileAtomic(const std::string& path) {
    if (path.empty() || path.back() == '/' || path.find('\0') != std::string::npos) {
        logWarning(kTag, "cannot write '%s': not a file path", path.c_str());
        return false;
    }
    // The rename would replace whatever the name is: a device such as /dev/full, a pipe.
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        logWarning(kTag, "cannot write %s: it exists and is not a regular file", path.c_str());
        return false;
    }
    return true;
}

bool writeFileAtomic(const std::string& path, std::span<const uint8_t> bytes) {
    if (!mayWriteFileAtomic(path)) {
        return false;
    }
    const std::string temporary = path + ".tmp-" + std::to_string(::getpid());
    reach(path, AtomicWriteStep::Create);
    const int fd = createLockedTemporary(temporary);
    if (fd < 0) {
        const int error = errno;
        logWarning(kTag, "cannot write %s: creating %s failed: %s", path.c_str(), temporary.c_str(),
                   std::strerror(error));
        return false;
    }
    reach(path, AtomicWriteStep::Write);
    if (!writeAll(fd, bytes)) {
        ::close(fd);
        return giveUp(path, temporary, "write");
    }
    reach(path, AtomicWriteStep::Sync);
    if (::fsync(fd) != 0) {
        ::close(fd);
        return giveUp(path, temporary, "fsync");
    }
    // The lock is held until the temporary has its final name, so no clean-up can take it in
    // between; closing after the rename is as safe, since the data is synced already.
    reach(path, AtomicWriteStep::Close);
    reach(path, AtomicWriteStep::Rename);
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        ::close(fd);
        return giveUp(path, temporary, "rename");
    }
    if (::close(fd) != 0) {
        const int error = errno;
        logWarning(kTag, "cannot write %s: close failed: %s", path.c_str(), std::strerror(error));
        return false;
    }
    reach(path, AtomicWriteStep::SyncDirectory);
    if (!syncDirectory(directoryOf(path))) {
        // The new content is in place but may not survive a power cut; say so rather than
        // report a durable write.
        logWarning(kTag, "wrote %s but syncing its directory failed: %s", path.c_str(),
                   std::strerror(errno));
        return false;
    }
    reach(path, AtomicWriteStep::Done);
    return true;
}

namespace {

// True when no writer holds the temporary at `path`, which is then removed: opened without
// following a link or blocking, a regular file, its lock free, and the name still on the file
// locked (a writer that had just made it again is left alone).
bool removeIfUnheld(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    bool removed = false;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        nameStillOpen(path, fd)) {
        removed = ::unlink(path.c_str()) == 0;
    }
    ::close(fd);  // lets go of the lock
    return removed;
}

// Removes from `directory` every "<name>.tmp-<number>" that no writer holds (writeFileAtomic
// locks its temporary until it is renamed) and whose <name> is `prefix` (empty: any name). The
// number is the writer's process id; it tells nothing about the writer now, since a process that
// died may have left its id to another.
int removeStale(const std::string& directory, const std::string& prefix) {
    DIR* listing = ::opendir(directory.c_str());
    if (listing == nullptr) {
        return 0;
    }
    constexpr std::string_view kMarker = ".tmp-";
    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        const size_t marker = name.rfind(kMarker);
        if (marker == std::string_view::npos || marker == 0 ||
            (!prefix.empty() && name.substr(0, marker) != prefix)) {
            continue;
        }
        const std::string_view digits = name.substr(marker + kMarker.size());
        pid_t owner = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), owner);
        if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
            owner <= 0) {
            continue;
        }
        const std::string stale = directory + "/" + std::string(name);
        if (removeIfUnheld(stale)) {
            logInfo(kTag, "removed %s, left by an interrupted write", stale.c_str());
            ++removed;
        }
    }
    ::closedir(listing);
    return removed;
}

}  // namespace

int removeStaleTemporaries(const std::string& path) {
    return removeStale(directoryOf(path), baseNameOf(path));
}

int removeStaleTemporariesIn(const std::string& directory) {
    return removeStale(directory, {});
}

}  // namespace petal
