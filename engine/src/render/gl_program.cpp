/*
 * Compiles two shaders and links them into a program with the attribute locations the caller
 * chose. It needs a current context, and returns 0 after logging GL's message when a step fails.
 */
#include "petal/runner/gl_program.h"

#include <GLES2/gl2.h>

#include "petal/log.h"

namespace petal {
namespace {

GLuint compileShader(GLenum kind, const char* source, const char* tag) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // A longer message is cut to 511 characters and a terminating zero.
        char text[512] = {};
        glGetShaderInfoLog(shader, sizeof text, nullptr, text);
        logError(tag, "%s shader does not compile: %s",
                 kind == GL_VERTEX_SHADER ? "vertex" : "fragment", text);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

uint32_t linkGlProgram(const char* vertexSource, const char* fragmentSource,
                       std::initializer_list<GlAttribute> attributes, const char* tag) {
    const GLuint vertex = compileShader(GL_VERTEX_SHADER, vertexSource, tag);
    const GLuint fragment = compileShader(GL_FRAGMENT_SHADER, fragmentSource, tag);
    if (vertex == 0 || fragment == 0) {
        // Both shaders are compiled before this test, so errors in both get logged. GL ignores
        // deleting 0, so the failed one needs no check.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    for (const GlAttribute& attribute : attributes) {
        // Locations take effect only at the next link, so they must be bound before glLinkProgram.
        glBindAttribLocation(program, attribute.location, attribute.name);
    }
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here and go away with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char text[512] = {};
        glGetProgramInfoLog(program, sizeof text, nullptr, text);
        logError(tag, "shader program does not link: %s", text);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace petal
