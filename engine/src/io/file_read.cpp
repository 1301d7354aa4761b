#include "io/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace petal::detail {
namespace {

ReadStatus fail(int error, std::string& out, std::string* reason) {
    out.clear();
    if (reason != nullptr) {
        *reason = std::strerror(error);
    }
    return error == ENOENT || error == ENOTDIR ? ReadStatus::Missing : ReadStatus::Failed;
}

}  // namespace

ReadStatus readWholeFile(const std::string& path, std::string& out, std::string* reason) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return fail(errno, out, reason);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int error = errno;
        ::close(fd);
        return fail(error, out, reason);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(EISDIR, out, reason);
    }
    out.reserve(static_cast<size_t>(info.st_size));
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
            return fail(error, out, reason);
        }
        out.append(buffer, static_cast<size_t>(count));
    }
    ::close(fd);
    return ReadStatus::Ok;
}

}  // namespace petal::detail
