// petal/log.h - tagged log lines and assertion reports, through one replaceable sink.
//
// Every engine and game log line goes through `logMessage`. The default sink writes to standard
// error; tests and the headless runner install their own sink to capture lines (a rejected call
// is proved by the line it logs). Debug lines are dropped unless the level admits them.
//
// Work done on another thread whose lines must come out at a moment the caller chooses (a file
// written in the background, so that a run's log does not depend on its timing) runs under
// captureLog, and the lines it gives are sent on with replayLog.
//
// Assertion reports (`logAssert`) never stop the program: they write "Assert failed: <text>"
// and a second line naming the source, then execution goes on.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace petal {

/// Severity of a log line; lower values are more verbose.
enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

/// One captured line: its level, its tag (may be empty) and its text (no trailing newline).
struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string tag;
    std::string text;
};

/// Receives every line that passes the level filter. Runs on the calling thread.
using LogSink = std::function<void(const LogLine& line)>;

/// Replaces the sink; an empty function restores the standard-error sink. Returns the old one.
LogSink setLogSink(LogSink sink);

/// Lines below this level are dropped before they reach the sink. Default: Debug (all lines).
void setLogLevel(LogLevel level);
LogLevel logLevel();

/// Writes one line. `tag` names the module or the caller ("GoogleAnalyticsJni", "petal.plist").
void logMessage(LogLevel level, std::string_view tag, std::string_view text);

/// printf-style forms; formatting is skipped when the level is filtered out.
void logDebug(std::string_view tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logInfo(std::string_view tag, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logWarning(std::string_view tag, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
void logError(std::string_view tag, const char* format, ...) __attribute__((format(printf, 2, 3)));

/// Runs `work` on this thread and returns the lines it logged there, in order, instead of
/// sending them to the sink (every level: the filter applies when they are replayed). Lines of
/// other threads meanwhile go to the sink as usual. Nests: the innermost capture takes them.
std::vector<LogLine> captureLog(const std::function<void()>& work);

/// Sends `lines` through logMessage, in order, as if they were logged now.
void replayLog(const std::vector<LogLine>& lines);

/// Assertion report: "Assert failed: <message>" then "<source> function:<function> line:<line>",
/// both at Error level under the tag "petal.assert". Never aborts.
void logAssert(std::string_view message, std::string_view source, std::string_view function,
               int line);

}  // namespace petal
