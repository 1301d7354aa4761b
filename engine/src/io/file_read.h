// Opening and reading files of the disk with the reason for a failure, for callers that must tell
// "missing" from "unreadable" (the settings store treats them differently).
//
// Every open here is made so that it cannot stall: O_NONBLOCK, so that a named pipe without a
// writer, or a device, returns at once instead of waiting, then fstat on what was opened, and
// anything but a regular file (a pipe, a directory, a device such as /dev/zero behind a symlink)
// is refused before a byte is read. Regular files are read as usual.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace petal::detail {

enum class ReadStatus { Ok, Missing, Failed };

/// "a directory", "a named pipe", "a character device", "a block device", "a socket", or
/// "not a regular file" for any other kind (st_mode's type bits).
const char* fileKindName(mode_t mode);

/// Opens the regular file at `path` for reading as the file comment says: on success `fd` holds a
/// blocking, close-on-exec descriptor (the caller closes it) and `size` (if given) the file's
/// size. On failure `fd` is -1 and `reason` (if given) holds the system's message or, for another
/// kind of file, "<kind>, not a regular file".
ReadStatus openRegularFile(const std::string& path, int& fd, std::string* reason = nullptr,
                           uint64_t* size = nullptr);

/// Reads the regular file at `path` into `out` (replaced), opened by openRegularFile. On failure
/// `out` is empty and `reason` (if given) says why.
ReadStatus readWholeFile(const std::string& path, std::string& out, std::string* reason = nullptr);

}  // namespace petal::detail
