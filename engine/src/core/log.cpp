/*
 * Filters log lines by level and hands them to a replaceable sink, which writes to stderr by
 * default. The formatted functions build their text and pass it to logMessage, where a line goes
 * either to the sink or, while the thread is capturing, into a list. Captured lines can be
 * replayed later and are filtered then. The level is atomic and the capture list belongs to one
 * thread; the sink itself has no lock.
 */
#include "petal/log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <utility>

namespace petal {
namespace {

void writeToStderr(const LogLine& line) {
    // Indexed by the numeric value of the level, so the order must match LogLevel.
    static const char* const kNames[] = {"D", "I", "W", "E"};
    const char* name = kNames[static_cast<int>(line.level)];
    if (line.tag.empty()) {
        std::fprintf(stderr, "%s %s\n", name, line.text.c_str());
    } else {
        std::fprintf(stderr, "%s [%s] %s\n", name, line.tag.c_str(), line.text.c_str());
    }
}

// A static inside a function is built on first use, so logging also works while other static
// objects are being constructed.
LogSink& sink() {
    static LogSink current = writeToStderr;
    return current;
}

// Read by every thread that logs (a capturing one too), set by the one that runs the program.
std::atomic<LogLevel>& level() {
    static std::atomic<LogLevel> current{LogLevel::Debug};
    return current;
}

// The lines of this thread's innermost captureLog, or null.
thread_local std::vector<LogLine>* captured = nullptr;

// The level below which a line is dropped here: none while capturing (the replay filters).
LogLevel droppedBelow() {
    return captured != nullptr ? LogLevel::Debug : level().load(std::memory_order_relaxed);
}

std::string formatArgs(const char* format, va_list args) {
    va_list copy;
    // Measuring uses up an argument list, and the text is formatted in a second pass, so the first
    // pass works on a copy.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // Negative means a formatting error; both that and an empty result give an empty string.
    if (length <= 0) {
        return {};
    }
    std::string text(static_cast<size_t>(length), '\0');
    // The size passed includes the terminator, which lands on the string's own closing null.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    return text;
}

}  // namespace

LogSink setLogSink(LogSink newSink) {
    LogSink old = std::move(sink());
    // An empty function restores the stderr writer, so the sink can be called without a check.
    sink() = newSink ? std::move(newSink) : LogSink(writeToStderr);
    return old;
}

void setLogLevel(LogLevel newLevel) {
    level().store(newLevel, std::memory_order_relaxed);
}

LogLevel logLevel() {
    return level().load(std::memory_order_relaxed);
}

void logMessage(LogLevel lineLevel, std::string_view tag, std::string_view text) {
    if (lineLevel < droppedBelow()) {
        return;
    }
    LogLine line{lineLevel, std::string(tag), std::string(text)};
    if (captured != nullptr) {
        // Kept in the capture list whatever the level is, since nothing ranks below Debug.
        captured->push_back(std::move(line));
        return;
    }
    sink()(line);
}

std::vector<LogLine> captureLog(const std::function<void()>& work) {
    std::vector<LogLine> lines;
    // The outer list is remembered so that captures can nest: lines of the inner work go to the
    // inner list alone, and the outer capture goes on afterwards.
    std::vector<LogLine>* const outer = std::exchange(captured, &lines);
    work();
    captured = outer;
    return lines;
}

void replayLog(const std::vector<LogLine>& lines) {
    for (const LogLine& line : lines) {
        // Goes through logMessage, so the current level applies, and a replay inside another
        // capture lands in that capture.
        logMessage(line.level, line.tag, line.text);
    }
}

// A macro because va_start must be used in the variadic function itself; that function has to name
// its parameters tag and format. The level is tested first, so dropped lines cost no formatting.
#define PETAL_LOG_FORMATTED(lvl)                 \
    if ((lvl) < droppedBelow()) {                \
        return;                                  \
    }                                            \
    va_list args;                                \
    va_start(args, format);                      \
    std::string text = formatArgs(format, args); \
    va_end(args);                                \
    logMessage((lvl), tag, text)

void logDebug(std::string_view tag, const char* format, ...) {
    PETAL_LOG_FORMATTED(LogLevel::Debug);
}
void logInfo(std::string_view tag, const char* format, ...) {
    PETAL_LOG_FORMATTED(LogLevel::Info);
}
void logWarning(std::string_view tag, const char* format, ...) {
    PETAL_LOG_FORMATTED(LogLevel::Warning);
}
void logError(std::string_view tag, const char* format, ...) {
    PETAL_LOG_FORMATTED(LogLevel::Error);
}

#undef PETAL_LOG_FORMATTED

// Writes two error lines, the message and then the place, without ending the program.
void logAssert(std::string_view message, std::string_view source, std::string_view function,
               int line) {
    std::string first = "Assert failed: ";
    first += message;
    logMessage(LogLevel::Error, "petal.assert", first);
    std::string second(source);
    second += " function:";
    second += function;
    second += " line:";
    second += std::to_string(line);
    logMessage(LogLevel::Error, "petal.assert", second);
}

}  // namespace petal
