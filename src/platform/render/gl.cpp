/*
 * Small helpers over raw OpenGL: building programs, setting texture sampling and streaming vertex
 * or index data. Failures while building come back as 0 with the driver's log in `error`, and
 * whatever was created on the way is deleted. All of it needs a current GL context.
 */
#include "platform/render/gl.hpp"

#include <vector>

namespace vw::gl {

namespace {

GLuint compile(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
        // The extra zeroed byte keeps the text terminated even when the driver reports a log
        // length of 0.
        std::vector<char> log(static_cast<std::size_t>(n) + 1);
        glGetShaderInfoLog(s, n, nullptr, log.data());
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader: " + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

void set_clamped_sampling(GLint filter) {
    // A filter without mipmaps matters for textures with a single level: GL's default minifying
    // filter expects a full chain and would leave them incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GLuint build_program(const char* vertex_source, const char* fragment_source, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex_source, error);
    if (!vs) return 0;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment_source, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Only marks them for deletion: the attached shaders live until the program goes, so deleting
    // it below frees them as well.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &n);
        std::vector<char> log(static_cast<std::size_t>(n) + 1);
        glGetProgramInfoLog(p, n, nullptr, log.data());
        error = std::string("link: ") + log.data();
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

StreamBuffer::~StreamBuffer() {
    if (id_) glDeleteBuffers(1, &id_);
}

void StreamBuffer::upload(const void* data, std::size_t bytes) {
    // The name is made on first upload, so a StreamBuffer can be constructed before there is a
    // context.
    if (!id_) glGenBuffers(1, &id_);
    glBindBuffer(target_, id_);
    // Grows with half to spare: 1000 bytes reserve 1500, a later 1400 fits, and 1600 raises it to
    // 2400.
    if (bytes > capacity_) capacity_ = bytes + bytes / 2;
    // Fresh storage every time, so the driver need not wait for last frame's draws.
    glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(target_, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace vw::gl
