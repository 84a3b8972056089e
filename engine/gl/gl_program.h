// Small GL helpers shared by the window's drawing files (internal).
#pragma once

#include <string>

#include "engine/gl/gl_api.h"

namespace engine::gl {

// The lines put before every stage's body: the #version line for ES or desktop GL.
const char* ShaderHeader();

// Whether the linked program's binary will be asked for (glGetProgramBinary), which some drivers must know first.
enum class ProgramBinary { NotKept, Kept };

// Compiles and links a program, then drops the stages' shader objects; the header above is prepended.
// Zero with `error` set when a stage does not compile or the program does not link.
GLuint BuildProgram(const char* vertexBody, const char* fragmentBody, std::string& error,
                    ProgramBinary binary = ProgramBinary::NotKept);

// A new renderbuffer of `format` attached to the bound framebuffer at `attachment`; `samples` 0 for one a pixel.
GLuint AttachRenderbuffer(GLenum attachment, GLenum format, int width, int height, int samples);

// A column-major 4x4 matrix.
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0.0f;
                for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * o.m[c * 4 + k];
                r.m[c * 4 + row] = s;
            }
        return r;
    }
};

}  // namespace engine::gl
