// FrameTarget: the multisampled framebuffer the 3D world is drawn into (internal).
//
// The world is drawn with 4 samples a pixel (fewer when the context offers
// fewer) and resolved into the window's framebuffer, where the interface is
// then drawn sharp at one sample. Without multisampling (none offered, an
// incomplete target, or switched off) Bind leaves the window's framebuffer
// bound and Resolve does nothing, so the frame is drawn the plain way.
// The resolve goes through a one-sample buffer of the same format: a
// multisampled buffer may only be blitted into one of its own format, and
// the window's framebuffer may have none of its own (RGB without alpha).
#pragma once

#include "engine/platform/window/gl_api.h"

namespace engine {

class FrameTarget final {
public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    void Init(int wantedSamples);      // 0: never multisample
    void Bind(int width, int height);  // (re)made at a new size
    void Resolve() const;              // into the window's framebuffer, then binds it
    int samples() const { return active_ ? samples_ : 0; }

private:
    void Release();

    GLuint fbo_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;
    GLuint resolveFbo_ = 0;
    GLuint resolveColour_ = 0;
    int samples_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool active_ = false;  // the target is complete at the current size
    bool failed_ = false;  // the context refused it once: stay plain
};

}  // namespace engine
