// petal/runner/gl_program.h - one GLES2 shader program from its two sources, for the renderer and
// for runners that draw with GL directly (a window's letterbox copy).
#pragma once

#include <cstdint>
#include <initializer_list>

namespace petal {

/// A vertex attribute bound to a fixed location before linking.
struct GlAttribute {
    uint32_t location;
    const char* name;
};

/// Compiles `vertexSource` and `fragmentSource` and links them with `attributes` bound: the
/// program's GL name, or 0 when a shader does not compile or the program does not link (logged
/// under `tag` with GL's own message; nothing is left behind). Needs a current GL context.
uint32_t linkGlProgram(const char* vertexSource, const char* fragmentSource,
                       std::initializer_list<GlAttribute> attributes, const char* tag);

}  // namespace petal
