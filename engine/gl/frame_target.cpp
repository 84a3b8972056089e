/*
 * Draws the world into a multisampled off-screen framebuffer and copies it, reduced to one sample
 * a pixel, into the window's framebuffer. Init picks the sample count; Bind then comes before the
 * drawing and Resolve after it. Bind builds the buffers on first use and again when the size
 * changes. If they cannot be made, failed_ stays set and Bind gives out framebuffer 0, so drawing
 * goes on without multisampling.
 */
#include "engine/gl/frame_target.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/gl/gl_program.h"

namespace engine {

using namespace gl;

FrameTarget::~FrameTarget() { Release(); }

void FrameTarget::Release() {
    if (!glDeleteFramebuffers) return;
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    if (resolveColour_) glDeleteRenderbuffers(1, &resolveColour_);
    // Zeroed names make a second Release harmless, and the cleared active_ makes the next Bind
    // rebuild.
    fbo_ = colour_ = depth_ = resolveFbo_ = resolveColour_ = 0;
    active_ = false;
}

void FrameTarget::Init(int wantedSamples) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    samples_ = std::min(wantedSamples, static_cast<int>(most));
    // One sample is no multisampling, so 0 means off: 4 wanted with a limit of 1 gives 0, with a
    // limit of 8 it stays 4.
    if (samples_ < 2) samples_ = 0;
    Log("RENDER", "the world is drawn with " + std::to_string(std::max(samples_, 1)) + " sample(s) a pixel");
}

void FrameTarget::Bind(int width, int height) {
    if (samples_ == 0 || failed_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    if (!active_ || width != width_ || height != height_) {
        Release();
        width_ = width;
        height_ = height;
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        colour_ = AttachRenderbuffer(GL_COLOR_ATTACHMENT0, kFormat, width, height, samples_);
        depth_ = AttachRenderbuffer(GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT24, width, height, samples_);
        active_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!direct_) active_ = active_ && MakeResolveBuffer();
        if (!active_) {
            LogWarning("RENDER", "the multisampled target is incomplete; drawing without multisampling");
            Release();
            failed_ = true;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return;
        }
    }
    // Needed after a rebuild too, since MakeResolveBuffer leaves its own framebuffer bound.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

bool FrameTarget::MakeResolveBuffer() {
    glGenFramebuffers(1, &resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    resolveColour_ = AttachRenderbuffer(GL_COLOR_ATTACHMENT0, kFormat, width_, height_, 0);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void FrameTarget::Resolve() {
    if (!active_ || failed_ || samples_ == 0) return;
    // The scissor test also clips blits, so one left on would copy only part of the frame.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    // True means nothing is left to do, not that the copy worked; false falls through to the
    // two-step copy.
    if (direct_ && ResolveDirect()) return;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// The first resolve tries the window's framebuffer itself; a context that refuses it (another format) gets the
// one-sample buffer from then on. Only the first asks for GL's error flag, which waits for the GPU.
bool FrameTarget::ResolveDirect() {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    if (directChecked_) {
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return true;
    }
    // Drains older errors so that the check below sees only the blit's; the bound ends the loop if
    // errors keep coming.
    for (int i = 0; i < kStaleErrors && glGetError() != GL_NO_ERROR; ++i) {
    }
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    directChecked_ = true;
    if (glGetError() == GL_NO_ERROR) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return true;
    }
    direct_ = false;
    if (MakeResolveBuffer()) {
        // Binding GL_FRAMEBUFFER in MakeResolveBuffer replaced the read binding as well.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        return false;
    }
    LogWarning("RENDER", "the multisampled target cannot be resolved; drawing without multisampling");
    Release();
    failed_ = true;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Stops Resolve from blitting out of the buffers just released.
    return true;
}

}  // namespace engine
