/*
 * Reads a regular file into memory in one go, into a buffer sized by what opening it reported; a
 * failure gives an empty result and a reason.
 */
#include "render/render_files.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "io/file_read.h"

namespace petal::render_files {
namespace {

std::string errnoText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

std::optional<std::vector<uint8_t>> readWholeFile(const std::string& path, std::string& reason) {
    int fd = -1;
    uint64_t size = 0;
    std::string why;
    if (detail::openRegularFile(path, fd, &why, &size) != detail::ReadStatus::Ok) {
        reason = "cannot open: " + why;
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        // A signal came before a byte was read, so the same read is tried again.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            // Zero is the file's end before the reported size. The text is built before close,
            // which may change errno.
            reason = got < 0 ? errnoText("cannot read") : "file shrank while reading";
            ::close(fd);
            return std::nullopt;
        }
        done += static_cast<size_t>(got);
    }
    ::close(fd);
    return bytes;
}

}  // namespace petal::render_files
