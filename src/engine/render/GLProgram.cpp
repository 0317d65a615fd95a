/*
 * Compiles two GLSL stages, links them into a program and remembers its uniform locations. Build
 * has to succeed before Use and Uniform serve a purpose; when a stage or the link fails, it frees
 * the GL objects it made and throws.
 */
#include "engine/render/GLProgram.h"

#include <stdexcept>

namespace eng {

namespace {

GLuint Compile(GLenum stage, std::string_view body, bool es) {
    // The version directive has to come first, so the bodies must not bring their own. ES gives
    // fragment shaders no default precision for floats or shadow samplers, so the preamble sets
    // it.
    const std::string source =
        std::string(es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                         "precision highp sampler2DShadow;\n"
                       : "#version 330 core\n") +
        std::string(body);
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw std::runtime_error(std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                             " shader failed to compile: " + log);
}

}  // namespace

GLProgram::~GLProgram() {
    if (id_) glDeleteProgram(id_);
}

void GLProgram::Build(std::string_view vertex, std::string_view fragment, bool es) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, es);
    GLuint fs = 0;
    try {
        fs = Compile(GL_FRAGMENT_SHADER, fragment, es);
    } catch (...) {
        // The vertex shader is not attached to a program yet, so nothing else would free it.
        glDeleteShader(vs);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // GL keeps an attached shader until its program is deleted, so flagging both here leaves
    // glDeleteProgram to release them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok) return;
    char log[2048] = {};
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    glDeleteProgram(id_);
    id_ = 0;
    throw std::runtime_error(std::string("shader program failed to link: ") + log);
}

GLint GLProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    const GLint location = glGetUniformLocation(id_, name);
    // A name the program does not use gives -1, which is cached as well; GL ignores uniform writes
    // to location -1.
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace eng
