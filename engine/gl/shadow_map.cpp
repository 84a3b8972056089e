/*
 * Keeps a depth texture drawn from the sun's side and the matrix that maps the world into it. Init
 * makes the square target once; for a frame, Fit sizes an orthographic box around the ground in
 * view and sets lightViewProjection_, texelWorld_ and depth_, and casters are drawn between Begin
 * and End. Fit needs size_ from Init, because it aligns the box to whole texels.
 */
#include "engine/gl/shadow_map.h"

#include <algorithm>
#include <cmath>

namespace engine {

using namespace gl;

namespace {

constexpr float kCasterHeight = 4.0f;  // room above the ground patch for what stands on it
constexpr float kCasterReach = 30.0f;  // how far toward the sun a caster may stand (an arch, a tree)
constexpr float kSizeStep = 2.0f;      // the box's width and height are whole multiples of this

}  // namespace

ShadowMap::~ShadowMap() {
    // The entry point is null if GL was never loaded, and then there is nothing to delete.
    if (!glDeleteFramebuffers) return;
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &texture_);
}

bool ShadowMap::Init(int size, std::string& error) {
    size_ = size;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With this mode a shadow sampler returns the result of the depth comparison, and linear
    // filtering blends neighbouring results into a softer edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // The target has no colour attachment, so drawing and reading of colour are turned off.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) error = "the shadow map's depth target is incomplete";
    return complete;
}

void ShadowMap::Fit(Vector3 eye, const Vector3 (&corners)[4], Vector3 sunDirection, float reach) {
    // Where the view's corner rays meet the ground, or the ground under them at `reach`.
    float x0 = eye.x, x1 = eye.x, z0 = eye.z, z1 = eye.z;
    bool first = true;
    for (const Vector3& d : corners) {
        // t is where the ray reaches height 0: with eye.y 10 and d.y -0.5 it is 20. At d.y -0.1 it
        // would be 100, so a reach of 60 caps it. Level or rising rays never hit the ground and
        // take reach directly, which also avoids dividing by about zero.
        const float t = d.y < -1e-3f ? std::min(std::max(eye.y, 0.0f) / -d.y, reach) : reach;
        const Vector3 p = eye + d * t;
        x0 = first ? p.x : std::min(x0, p.x);
        x1 = first ? p.x : std::max(x1, p.x);
        z0 = first ? p.z : std::min(z0, p.z);
        z1 = first ? p.z : std::max(z1, p.z);
        first = false;
    }
    const Vector3 f = sunDirection.normalized();
    // The helper must not be nearly parallel to f, or the cross product shrinks towards zero and r
    // has no usable direction.
    const Vector3 helper = std::fabs(f.z) < 0.9f ? Vector3::forward() : Vector3::right();
    const Vector3 r = Cross(helper, f).normalized();
    const Vector3 u = Cross(f, r);
    Vector3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
    for (int i = 0; i < 8; ++i) {
        const Vector3 p{(i & 1) ? x1 : x0, (i & 2) ? kCasterHeight : -0.5f, (i & 4) ? z1 : z0};
        const Vector3 l{Dot(p, r), Dot(p, u), Dot(p, f)};
        low = {std::min(low.x, l.x), std::min(low.y, l.y), std::min(low.z, l.z)};
        high = {std::max(high.x, l.x), std::max(high.y, l.y), std::max(high.z, l.z)};
    }
    // Smaller z lies towards the sun, so this takes in casters outside the view whose shadows fall
    // into it.
    low.z -= kCasterReach;
    high.z += 1.0f;
    const float n = static_cast<float>(size_);
    // Whole steps keep the texel size steady while the view changes slightly: spans of 40.5 and
    // 41.3 both give 42.
    const float w = std::ceil((high.x - low.x) / kSizeStep) * kSizeStep;
    const float h = std::ceil((high.y - low.y) / kSizeStep) * kSizeStep;
    // Moves the corner in whole texels, so shadow edges don't shimmer as the camera glides. With w
    // 40 and size_ 2000 a texel is 0.02, and 3.137 becomes 3.12.
    low.x = std::floor(low.x / (w / n)) * (w / n);
    low.y = std::floor(low.y / (h / n)) * (h / n);
    const float d = high.z - low.z;
    texelWorld_ = std::max(w, h) / n;
    depth_ = d;

    Mat4& m = lightViewProjection_;
    const Vector3 rows[3] = {r * (2.0f / w), u * (2.0f / h), f * (2.0f / d)};
    // Maps low to -1 and low plus the extent to +1 on each axis; depth grows along the sunlight.
    const float offsets[3] = {-2.0f * low.x / w - 1.0f, -2.0f * low.y / h - 1.0f, -2.0f * low.z / d - 1.0f};
    for (int row = 0; row < 3; ++row) {
        m.m[0 * 4 + row] = rows[row].x;
        m.m[1 * 4 + row] = rows[row].y;
        m.m[2 * 4 + row] = rows[row].z;
        m.m[3 * 4 + row] = offsets[row];
    }
    m.m[3] = m.m[7] = m.m[11] = 0.0f;
    m.m[15] = 1.0f;
}

void ShadowMap::Begin() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // glClear obeys the depth mask and the scissor, so both are set before it.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths slightly away from the sun, so that lit surfaces don't shadow
    // themselves.
    glPolygonOffset(1.5f, 2.0f);
}

// Leaves framebuffer 0 bound and the viewport at the map's size, so the next pass must set its
// own.
void ShadowMap::End() const {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
