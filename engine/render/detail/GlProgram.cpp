/*
 * Builds a GL program by compiling both shaders and linking them, and replaces the program held
 * before only when every step has worked. A failed step logs GL's own message, frees the objects
 * made so far and returns false.
 */
#include "engine/render/detail/GlProgram.h"

#include "engine/base/Log.h"

#include <vector>

namespace engine {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
              : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The buffer has at least one zero byte, so it reads as an empty string when GL reports a
    // length of 0. A reported length includes the terminator.
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, text.data())
              : glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

GLuint Compile(GLenum kind, const char* source, const std::string& name) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error("shader \"" + name + "\" (" + (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                   ") does not compile: " + InfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlProgram::~GlProgram() {
    if (mProgram != 0) {
        glDeleteProgram(mProgram);
    }
}

bool GlProgram::Create(std::string_view name, const char* vertexSource, const char* fragmentSource) {
    mName = std::string(name);
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, mName);
    // A failed vertex shader skips this stage, so a fragment of 0 stands for either failure below.
    GLuint fragment = vertex != 0 ? Compile(GL_FRAGMENT_SHADER, fragmentSource, mName) : 0;
    if (fragment == 0) {
        if (vertex != 0) {
            glDeleteShader(vertex);
        }
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // GL only marks attached shaders for deletion and frees them together with the program, so
    // this one step covers both link outcomes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        Log::Error("shader \"" + mName + "\" does not link: " + InfoLog(program, true));
        glDeleteProgram(program);
        return false;
    }
    if (mProgram != 0) {
        glDeleteProgram(mProgram);
    }
    mProgram = program;
    return true;
}

} // namespace engine
