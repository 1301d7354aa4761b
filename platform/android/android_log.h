// The engine's log lines on a phone: an Android process has no standard error to read, so its
// lines go to the system log (liblog's __android_log_write, shown by logcat) under their tag.
// Elsewhere (the library built for Linux and loaded by a desktop JVM) lines stay on standard
// error and this does nothing.
#pragma once

/// Makes the system log the engine's log sink, on Android; nothing elsewhere.
void installAndroidLogSink();
