/*
 * Turns shader text into linked programs and gives framebuffers their storage. BuildProgram sends
 * both stages through Compile, which puts ShaderHeader's lines first, and whichever step fails,
 * the GL objects made so far are deleted before 0 is returned. The entry points must be loaded and
 * isEs settled before the first build.
 */
#include "engine/gl/gl_program.h"

#include <vector>

namespace engine::gl {
namespace {

GLuint Compile(GLenum stage, const char* body, std::string& error) {
    // GLSL wants #version ahead of any other code, so the header is the first string; the null
    // lengths below mean both strings end at a zero byte.
    const char* sources[] = {ShaderHeader(), body};
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The log length may be 0; one zeroed byte then still reads as an empty string.
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
}

}  // namespace

const char* ShaderHeader() { return isEs ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n"; }

GLuint BuildProgram(const char* vertexBody, const char* fragmentBody, std::string& error, ProgramBinary binary) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody, error);
    if (!vs) return 0;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // The hint only counts for a later link, so it is set before glLinkProgram; the pointer is
    // null where the context lacks the call.
    if (binary == ProgramBinary::Kept && glProgramParameteri)
        glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(program);
    // Detached as well as deleted: an attached shader lives (with its compiled code) as long as its program.
    glDetachShader(program, vs);
    glDetachShader(program, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("program: ") + log;
    glDeleteProgram(program);
    return 0;
}

GLuint AttachRenderbuffer(GLenum attachment, GLenum format, int width, int height, int samples) {
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    if (samples > 0)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
    // The buffer stays bound to GL_RENDERBUFFER, and deleting it is left to the caller.
    return buffer;
}

}  // namespace engine::gl
