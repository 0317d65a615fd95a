#pragma once
// One linked GLSL program built from a vertex and a fragment source that
// share a preamble for desktop GL 3.3 core or OpenGL ES 3.0. Uniform
// locations are looked up once by name and cached. Needs a current context.

#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

class GLProgram {
  public:
    GLProgram() = default;
    ~GLProgram();
    GLProgram(const GLProgram&) = delete;
    GLProgram& operator=(const GLProgram&) = delete;

    // Throws std::runtime_error with the driver's log when a stage fails.
    void Build(std::string_view vertex, std::string_view fragment, bool es);
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name);
    GLuint id() const { return id_; }

  private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace eng
