// Captures the log lines written while it lives, so that a test can prove a rejection by the line
// it logs; the previous sink comes back afterwards.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "petal/log.h"

namespace petal::test {

class LogCapture {
  public:
    LogCapture() {
        previous_ = setLogSink([this](const LogLine& line) { lines_.push_back(line); });
    }
    ~LogCapture() { setLogSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    void clear() { lines_.clear(); }

    /// True when a line with `tag` contains `fragment`.
    bool has(std::string_view tag, std::string_view fragment) const {
        for (const LogLine& line : lines_) {
            if (line.tag == tag && line.text.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    /// True when a line of `level` under `tag` contains every one of `parts`.
    bool has(LogLevel level, const std::string& tag,
             std::initializer_list<std::string> parts) const {
        for (const LogLine& line : lines_) {
            if (line.level != level || line.tag != tag) {
                continue;
            }
            bool all = true;
            for (const std::string& part : parts) {
                all = all && line.text.find(part) != std::string::npos;
            }
            if (all) {
                return true;
            }
        }
        return false;
    }

    /// Number of lines with `tag`.
    size_t count(std::string_view tag) const {
        size_t n = 0;
        for (const LogLine& line : lines_) {
            n += line.tag == tag ? 1 : 0;
        }
        return n;
    }

    /// All captured text, one line each, for failure messages.
    std::string dump() const {
        std::string text;
        for (const LogLine& line : lines_) {
            text += "[" + line.tag + "] " + line.text + "\n";
        }
        return text;
    }

  private:
    LogSink previous_;
    std::vector<LogLine> lines_;
};

}  // namespace petal::test
