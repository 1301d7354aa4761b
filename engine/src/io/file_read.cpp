/*
 * Opens a path, checks through the descriptor that it is a regular file, and reads it to its end
 * into a string or a byte vector. Both public readers share the template readOpened, which opens
 * through openRegularFile and closes the descriptor on each way out. System errors pass through
 * fail, which makes both the text and the status.
 */
#include "io/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace petal::detail {
namespace {

ReadStatus fail(int error, std::string* reason) {
    if (reason != nullptr) {
        *reason = std::strerror(error);
    }
    // ENOTDIR means that a parent in the path is not a directory, so the file cannot exist either.
    return error == ENOENT || error == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
}

}  // namespace

const char* fileKindName(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISFIFO(mode)) {
        return "a named pipe";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a regular file";
}

ReadStatus openRegularFile(const std::string& path, int& fd, std::string* reason, uint64_t* size) {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return fail(errno, reason);
    }
    struct stat info {};
    // Asks about the descriptor, not the path, so the file checked is the one that will be read
    // even if the name is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        // Saved first, since close may change errno.
        const int error = errno;
        ::close(fd);
        fd = -1;
        return fail(error, reason);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        fd = -1;
        if (reason != nullptr) {
            *reason = fileKindName(info.st_mode);
            // The fallback name already says this, so it is not said twice.
            if (*reason != "not a regular file") {
                *reason += ", not a regular file";
            }
        }
        return ReadStatus::Failed;
    }
    // A regular file ignores O_NONBLOCK; cleared all the same, so the descriptor is an ordinary
    // one.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    if (size != nullptr) {
        *size = static_cast<uint64_t>(info.st_size);
    }
    return ReadStatus::Ok;
}

namespace {

// Reads straight into `out`, first sized one byte past what fstat said so that the end of a file
// of that size shows at once; a file that grew, or one that reports no size (as /proc does), is
// read on to its end.
template <typename Bytes>
ReadStatus readOpened(const std::string& path, Bytes& out, std::string* reason, bool* opened) {
    out.clear();
    if (opened != nullptr) {
        *opened = false;
    }
    int fd = -1;
    uint64_t size = 0;
    const ReadStatus status = openRegularFile(path, fd, reason, &size);
    if (status != ReadStatus::Ok) {
        return status;
    }
    if (opened != nullptr) {
        *opened = true;
    }
    constexpr size_t kLeastRoom = 4096;
    // For a 100-byte file the buffer is 101 bytes: the first read can take all 100, and the next,
    // with one byte of room, returns 0 without the buffer growing.
    out.resize(static_cast<size_t>(size) + 1);
    size_t done = 0;
    for (;;) {
        // Must come before the read: a read with no room returns 0, which would pass for the end
        // of the file. With a reported size of 0 the buffer grows from 1 byte to 4096, then 8192.
        if (done == out.size()) {
            out.resize(std::max(out.size() * 2, kLeastRoom));
        }
        const ssize_t got = ::read(fd, out.data() + done, out.size() - done);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            ::close(fd);
            out.clear();
            return fail(error, reason);
        }
        done += static_cast<size_t>(got);
    }
    ::close(fd);
    // Cuts off the spare room, so that the size of the result is what was read.
    out.resize(done);
    return ReadStatus::Ok;
}

}  // namespace

ReadStatus readWholeFile(const std::string& path, std::string& out, std::string* reason,
                         bool* opened) {
    return readOpened(path, out, reason, opened);
}

ReadStatus readWholeFileBytes(const std::string& path, std::vector<uint8_t>& out,
                              std::string* reason, bool* opened) {
    return readOpened(path, out, reason, opened);
}

}  // namespace petal::detail
