/*
 * Forwards every engine log line to Android's system log with its tag, after androidPriority turns
 * the level into a liblog priority. Without __ANDROID__ the installer has an empty body, so
 * callers need no condition of their own.
 */
#include "android_log.h"

#if defined(__ANDROID__)
#include <android/log.h>

#include "petal/log.h"

namespace {

int androidPriority(petal::LogLevel level) {
    switch (level) {
        case petal::LogLevel::Debug:
            return ANDROID_LOG_DEBUG;
        case petal::LogLevel::Info:
            return ANDROID_LOG_INFO;
        case petal::LogLevel::Warning:
            return ANDROID_LOG_WARN;
        case petal::LogLevel::Error:
            return ANDROID_LOG_ERROR;
    }
    // Reached by a level outside the four named ones, so an odd value still gives a valid
    // priority.
    return ANDROID_LOG_INFO;
}

}  // namespace

void installAndroidLogSink() {
    petal::setLogSink([](const petal::LogLine& line) {
        __android_log_write(androidPriority(line.level), line.tag.c_str(), line.text.c_str());
    });
}

#else

void installAndroidLogSink() {}

#endif
