// One shader program from two sources: linked with its attributes where asked; a source that
// does not compile or a pair that does not link gives 0 and says why under the caller's tag.
#include "petal/runner/gl_program.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "gl_fixture.h"
#include "support/log_capture.h"

namespace petal {
namespace {

using test::GlTest;

constexpr const char* kVertex = R"(
attribute vec2 a_position;
attribute vec4 a_color;
varying vec4 v_color;
void main() { v_color = a_color; gl_Position = vec4(a_position, 0.0, 1.0); })";

constexpr const char* kFragment = R"(
precision mediump float;
varying vec4 v_color;
void main() { gl_FragColor = v_color; })";

TEST_F(GlTest, ALinkedProgramHasItsAttributesWhereAsked) {
    const uint32_t program =
        linkGlProgram(kVertex, kFragment, {{3, "a_position"}, {5, "a_color"}}, "test.program");
    ASSERT_NE(program, 0u);
    EXPECT_EQ(glGetAttribLocation(program, "a_position"), 3);
    EXPECT_EQ(glGetAttribLocation(program, "a_color"), 5);
    glDeleteProgram(program);
}

TEST_F(GlTest, ABrokenProgramGivesNothingAndSaysWhy) {
    struct Case {
        const char* name;
        const char* vertex;
        const char* fragment;
        const char* said;
    };
    const Case cases[] = {
        {"vertex source", "void main() { gl_Position = nonsense; }", kFragment,
         "vertex shader does not compile"},
        {"fragment source", kVertex, "void main() { gl_FragColor = ; }",
         "fragment shader does not compile"},
        // The fragment reads a varying the vertex shader never writes in a type it does not have.
        {"pair", kVertex,
         "precision mediump float; varying vec2 v_color; void main() { gl_FragColor = "
         "vec4(v_color, 0.0, 1.0); }",
         "does not link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::LogCapture log;
        EXPECT_EQ(linkGlProgram(c.vertex, c.fragment, {{0, "a_position"}}, "test.program"), 0u);
        EXPECT_TRUE(log.has("test.program", c.said));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

}  // namespace
}  // namespace petal
