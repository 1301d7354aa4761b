/*
 * Builds each trace line in a reused buffer and sends it to a file or to standard output. A null
 * file_ means no trace is open, and failed_ stays set from the first failure until the next open,
 * which silences later writes and decides what close returns.
 */
#include "common/trace_writer.h"

#include <cerrno>
#include <cmath>
#include <cstring>

namespace runner {

TraceWriter::~TraceWriter() {
    close();
}

bool TraceWriter::open(const std::string& path, std::string* error) {
    close();
    // Cleared only after close, which may itself set it for the previous trace.
    failed_ = false;
    path_ = path == "-" ? "to standard output" : path;
    if (path == "-") {
        file_ = stdout;
        ownsFile_ = false;
        return true;
    }
    file_ = std::fopen(path.c_str(), "w");
    if (file_ == nullptr) {
        if (error != nullptr) {
            *error = std::strerror(errno);
        }
        return false;
    }
    ownsFile_ = true;
    return true;
}

void TraceWriter::write(double seconds, std::string_view event, const JsonLine& fields) {
    if (file_ == nullptr || failed_) {
        return;
    }
    line_.assign(1, '{');
    JsonLine head;
    // Rounds to four decimals: 1.23456 becomes 12345.6, then 12346, then 1.2346.
    head.addNumber("t", std::round(seconds * 1e4) / 1e4);
    head.addString("ev", event);
    line_ += head.fields();
    if (!fields.fields().empty()) {
        line_ += ',';
        line_ += fields.fields();
    }
    line_ += "}\n";
    if (std::fwrite(line_.data(), 1, line_.size(), file_) != line_.size()) {
        fail("write");
    }
}

void TraceWriter::flush() {
    if (file_ != nullptr && !failed_ && std::fflush(file_) != 0) {
        fail("flush");
    }
}

bool TraceWriter::close() {
    if (file_ == nullptr) {
        return !failed_;
    }
    if (std::fflush(file_) != 0) {
        fail("flush");
    }
    // Standard output is flushed but not closed, since the rest of the program may still print to
    // it.
    if (ownsFile_ && std::fclose(file_) != 0) {
        fail("close");
    }
    file_ = nullptr;
    ownsFile_ = false;
    return !failed_;
}

void TraceWriter::fail(const char* what) {
    if (!failed_) {
        std::fprintf(stderr, "nailart: trace %s: %s failed (%s); later lines are dropped\n",
                     path_.c_str(), what, std::strerror(errno));
    }
    failed_ = true;
}

}  // namespace runner
