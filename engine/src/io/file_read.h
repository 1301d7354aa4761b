// Opening and reading files of the disk by plain path, with the reason for a failure as text the
// caller puts in its log line. The status tells "missing" from "unreadable" for callers that
// treat them differently (the settings store does).
//
// Every open here is made so that it cannot stall: O_NONBLOCK, so that a named pipe without a
// writer, or a device, returns at once instead of waiting, then fstat on what was opened, and
// anything but a regular file (a pipe, a directory, a device such as /dev/zero behind a symlink)
// is refused before a byte is read. Regular files are read to their end, however large fstat
// said they were when they opened.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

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
/// `out` is empty and `reason` (if given) holds openRegularFile's reason or the system's message
/// for a failed read; `opened` (if given) says whether the file was opened, which tells a failure
/// while reading from one at the open.
ReadStatus readWholeFile(const std::string& path, std::string& out, std::string* reason = nullptr,
                         bool* opened = nullptr);

/// readWholeFile into bytes.
ReadStatus readWholeFileBytes(const std::string& path, std::vector<uint8_t>& out,
                              std::string* reason = nullptr, bool* opened = nullptr);

}  // namespace petal::detail
