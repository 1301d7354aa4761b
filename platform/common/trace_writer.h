// trace_writer.h - the runners' trace: one JSON object a line, each stamped with clock time.
//
// Every line reads {"t":<seconds>,"ev":"<event>",<fields>}: `t` is the director's clock in
// seconds, rounded to 0.1 ms, and the fields come from a JsonLine. The file is created (or
// truncated) by open; "-" writes to standard output. Lines are buffered and written out by
// flush(), close() or the destructor. A failed write is reported once on standard error (not
// through the log, whose lines are themselves traced) and later lines are dropped.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "common/json_line.h"

namespace runner {

class TraceWriter {
  public:
    TraceWriter() = default;
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    /// Starts a trace into `path` ("-": standard output). False, with the reason in `error`,
    /// when the file cannot be created.
    bool open(const std::string& path, std::string* error);
    /// True between a successful open and close.
    bool isOpen() const { return file_ != nullptr; }
    /// Writes one line at `seconds` of clock time; ignored when not open or after a failure.
    void write(double seconds, std::string_view event, const JsonLine& fields = JsonLine());
    /// Writes out what is buffered, keeping the trace open.
    void flush();
    /// Writes out what is buffered and ends the trace. False when any write failed.
    bool close();

  private:
    void fail(const char* what);

    FILE* file_ = nullptr;
    bool ownsFile_ = false;
    bool failed_ = false;
    std::string path_;
    std::string line_;  // reused for every line
};

}  // namespace runner
