// quiet_log.h - fuzz targets feed damage by the million: its log lines would only slow them.
#pragma once

#include "petal/log.h"

namespace fuzz {

/// Drops every log line from the first call on.
inline void quietLog() {
    static const bool quiet = [] {
        petal::setLogSink([](const petal::LogLine&) {});
        return true;
    }();
    (void)quiet;
}

}  // namespace fuzz
