// FrameTarget: the multisampled framebuffer the 3D world is drawn into (internal).
//
// The world is drawn with 4 samples a pixel (fewer when the context offers
// fewer) and resolved into the window's framebuffer, where the interface is
// then drawn sharp at one sample. Without multisampling (none offered, an
// incomplete target, or switched off) Bind leaves the window's framebuffer
// bound and Resolve does nothing, so the frame is drawn the plain way.
// The world needs no alpha once drawn, so the target is RGB like the
// window's framebuffer, and the resolve blits straight into the window. A
// multisampled buffer may only be blitted into one of its own format: where
// the window's differs (the first resolve finds out), the resolve goes
// through a one-sample buffer of the target's format instead.
#pragma once

#include "engine/gl/gl_api.h"

namespace engine {

class FrameTarget final {
public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    void Init(int wantedSamples);      // 0: never multisample
    void Bind(int width, int height);  // (re)made at a new size
    void Resolve();                    // into the window's framebuffer, then binds it
    int samples() const { return active_ ? samples_ : 0; }

private:
    static constexpr GLenum kFormat = GL_RGB8;
    static constexpr int kStaleErrors = 8;  // error flags from earlier calls, cleared before the first resolve

    void Release();
    bool MakeResolveBuffer();  // the one-sample buffer, at the current size
    bool ResolveDirect();      // false when the window's framebuffer refused and the buffer must do

    GLuint fbo_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;
    GLuint resolveFbo_ = 0;
    GLuint resolveColour_ = 0;
    int samples_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool active_ = false;         // the target is complete at the current size
    bool failed_ = false;         // the context refused it once: stay plain
    bool direct_ = true;          // the resolve blits into the window's framebuffer
    bool directChecked_ = false;  // the first direct resolve was checked
};

}  // namespace engine
