/*
 * Turns queued thumbnail requests into finished pictures by drawing models offscreen.
 * PaintRequested empties the queue, collects each model's renderers and hands them to Paint, which
 * makes a temporary framebuffer, lets the draw_ callback fill it from the viewpoint Frame works
 * out, and reads the pixels back. Downsample then shrinks them and turns the rows over before they
 * are stored. Nothing is kept between requests: the GL objects live for one Paint call.
 */
#include "engine/gl/thumbnail_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/gl/gl_api.h"
#include "engine/gl/gl_program.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/thumbnails.h"

namespace engine {

using namespace gl;

namespace {

constexpr float kYaw = 215.0f;  // from ahead and to the car's right: a three-quarter front view
constexpr float kPitch = 22.0f;
constexpr float kFov = 30.0f;
constexpr int kSupersample = 2;  // rendered at twice the size and averaged down: smooth edges

// A three-quarter front view that fits the model's parts.
ThumbnailShot Frame(const std::vector<MeshRenderer*>& renderers) {
    Vector3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
    for (const MeshRenderer* r : renderers) {
        const Vector3 p = r->transform().position();
        const Vector3 s = r->transform().lossyScale();
        // A part counts as a cube with its largest scale as the side, which takes its mesh to be
        // about one unit across; rotation is not read. A scale of (2, 0.5, 4) gives a half of 2,
        // and fabs lets mirrored parts count too.
        const float half = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}) * 0.5f;
        low = {std::min(low.x, p.x - half), std::min(low.y, p.y - half), std::min(low.z, p.z - half)};
        high = {std::max(high.x, p.x + half), std::max(high.y, p.y + half), std::max(high.z, p.z + half)};
    }
    const float radius = std::max((high - low).magnitude() * 0.5f, 0.01f);
    // At radius / sin(half the view angle) the bounding sphere would just touch the view's edges;
    // 0.74 of that comes closer and fills more of the picture. A single unit cube has a radius of
    // 0.866, so the distance is 0.866 * 0.74 / 0.259, about 2.48.
    return {(low + high) * 0.5f, radius * 0.74f / std::sin(kFov * 0.5f * kDeg2Rad), kPitch, kYaw, kFov};
}

// Averages each square of supersampled pixels into one, rows turned top first. Colour is averaged over the
// covered samples only, so the edges do not darken towards the transparent background.
std::vector<std::uint8_t> Downsample(const std::vector<unsigned char>& pixels, int size) {
    const int k = kSupersample;
    const int out = size / k;
    std::vector<std::uint8_t> result(static_cast<std::size_t>(out) * out * 4);
    for (int y = 0; y < out; ++y)
        for (int x = 0; x < out; ++x) {
            float rgb[3] = {0, 0, 0}, alpha = 0.0f;
            for (int dy = 0; dy < k; ++dy)
                for (int dx = 0; dx < k; ++dx) {
                    const std::size_t i = (static_cast<std::size_t>(y * k + dy) * size + (x * k + dx)) * 4;
                    const float a = pixels[i + 3] / 255.0f;
                    for (int c = 0; c < 3; ++c) rgb[c] += pixels[i + c] * a;
                    alpha += a;
                }
            // glReadPixels gives the bottom row first, so with `out` = 2 row 0 is written to row
            // 1.
            const std::size_t o = (static_cast<std::size_t>(out - 1 - y) * out + x) * 4;
            for (int c = 0; c < 3; ++c)
                result[o + c] = static_cast<std::uint8_t>(alpha > 0.0f ? std::lround(rgb[c] / alpha) : 0);
            // Alpha is averaged over all samples, unlike the colour: two opaque samples out of
            // four give 2 / 4 * 255, rounded to 128.
            result[o + 3] = static_cast<std::uint8_t>(std::lround(alpha / (k * k) * 255.0f));
        }
    return result;
}

}  // namespace

// They are asked for as they are about to be seen, so all of them are drawn before this frame.
void ThumbnailPainter::PaintRequested() const {
    ThumbnailRequest request;
    while (Thumbnails::TakeNext(request)) {
        std::vector<MeshRenderer*> renderers;
        // A request whose model is gone, or has no renderers, is still taken off the queue, so it
        // cannot hold up the loop.
        if (const GameObject* model = request.model.get())
            model->GetComponentsInChildren<MeshRenderer>(renderers, GameObject::Inactive::Include);
        if (!renderers.empty()) Paint(request, renderers);
    }
}

void ThumbnailPainter::Paint(const ThumbnailRequest& request, const std::vector<MeshRenderer*>& renderers) const {
    const int size = request.size * kSupersample;
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    const GLuint colour = AttachRenderbuffer(GL_COLOR_ATTACHMENT0, GL_RGBA8, size, size, 0);
    const GLuint depth = AttachRenderbuffer(GL_DEPTH_ATTACHMENT, GL_DEPTH_COMPONENT24, size, size, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glViewport(0, 0, size, size);
        // glClear obeys the scissor and the depth mask, so both are set before it; leftovers from
        // an earlier frame could otherwise leave part of the buffer uncleared.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw_(renderers, Frame(renderers));
        std::vector<unsigned char> pixels(static_cast<std::size_t>(size) * size * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, size, size, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        Thumbnails::Store(request, Downsample(pixels, size));
    } else {
        LogWarning("RENDER", "thumbnail \"" + request.picture + "\": the offscreen buffer is incomplete");
    }
    // Reached on success and failure alike, so the temporary objects are freed either way. The
    // viewport and the other state set above stay changed.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &colour);
    glDeleteRenderbuffers(1, &depth);
    glDeleteFramebuffers(1, &fbo);
}

}  // namespace engine
