#include "io/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace petal::detail {
namespace {

ReadStatus fail(int error, std::string* reason) {
    if (reason != nullptr) {
        *reason = std::strerror(error);
    }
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
    if (::fstat(fd, &info) != 0) {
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

ReadStatus readWholeFile(const std::string& path, std::string& out, std::string* reason) {
    out.clear();
    int fd = -1;
    uint64_t size = 0;
    const ReadStatus opened = openRegularFile(path, fd, reason, &size);
    if (opened != ReadStatus::Ok) {
        return opened;
    }
    out.reserve(static_cast<size_t>(size));
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0) {
            break;
        }
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            ::close(fd);
            out.clear();
            return fail(error, reason);
        }
        out.append(buffer, static_cast<size_t>(count));
    }
    ::close(fd);
    return ReadStatus::Ok;
}

}  // namespace petal::detail
