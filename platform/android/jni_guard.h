// Runs the body of a JNI entry point so that no C++ exception reaches the Java VM.
#pragma once

#include <exception>

#include "petal/log.h"

/// Calls `body()`; an exception it throws is logged as an Error under "petal.jni" and dropped.
template <class Body>
void guardedEntry(const char* entry, Body&& body) noexcept {
    try {
        body();
    } catch (const std::exception& error) {
        petal::logError("petal.jni", "%s: %s", entry, error.what());
    } catch (...) {
        petal::logError("petal.jni", "%s: unknown exception", entry);
    }
}
