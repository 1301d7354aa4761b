// Engine message boxes shown by the host: the engine activity's static
// showMessageBox(String text, String title). A host without it gets the log line instead.
#pragma once

/// JNI class path of the engine's activity.
inline constexpr const char* kEngineActivityClass = "org/nailstudio/engine/EngineActivity";

/// Makes petal::showMessageBox call the host.
void installHostMessageBox();
