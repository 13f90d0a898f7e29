#pragma once

#include <epoxy/gl.h>

#include <string>
#include <string_view>

namespace engine {

/// A linked GLSL program made from a vertex and a fragment source (GLSL 330 core). Compile and link
/// errors are logged with the program's name. Needs a current GL context for its whole life.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links; false (logged) on a fault, leaving the program empty.
    bool Create(std::string_view name, const char* vertexSource, const char* fragmentSource);
    bool Valid() const { return mProgram != 0; }
    void Use() const { glUseProgram(mProgram); }
    /// The location of a uniform (-1 when the program does not use it, which GL's setters ignore).
    GLint Uniform(const char* name) const { return glGetUniformLocation(mProgram, name); }
    GLuint Id() const { return mProgram; }

private:
    GLuint mProgram = 0;
    std::string mName;
};

} // namespace engine
