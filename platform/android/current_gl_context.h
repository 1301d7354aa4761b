// A GlContext for the EGL context a host has already made current (a phone's surface view). The
// host owns the context and shows the frames; this only lets the renderer draw into it.
#pragma once

#include <memory>

#include "petal/runner/gl_context.h"

/// Wraps the EGL context current on this thread, with a frame of the given size; null when no
/// context is current.
std::unique_ptr<petal::GlContext> adoptCurrentGlContext(int pixelsWide, int pixelsHigh);
