// ShadowMap: the sun's depth map over the part of the road in view (internal).
//
// Fit takes the camera's view and finds where its frustum meets the ground
// (out to `reach` units), boxes that patch with room above it for whatever
// stands on it, and looks at the box along the sun's direction with an
// orthographic projection. The box's size is rounded up to whole units and
// its corner snapped to whole texels of the map in the light's own axes,
// so while the camera glides forward the texels stay put on the ground and
// shadow edges do not crawl. The map is a depth texture compared in the
// sampler (linear filtering gives every tap a 2x2 filter of its own).
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/gl/gl_api.h"
#include "engine/gl/gl_program.h"

namespace engine {

class ShadowMap final {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    bool Init(int size, std::string& error);  // false when the context cannot make a depth texture target

    // `corners`: the directions of the view's four corner rays (unit length) from `eye`.
    void Fit(Vector3 eye, const Vector3 (&corners)[4], Vector3 sunDirection, float reach);
    void Begin() const;  // binds the map as the target, cleared; polygon offset on
    void End() const;    // back to no target bound

    const gl::Mat4& lightViewProjection() const { return lightViewProjection_; }
    GLuint texture() const { return texture_; }
    float texel() const { return 1.0f / static_cast<float>(size_); }
    float texelWorld() const { return texelWorld_; }  // one texel's width on the ground, in units
    float depth() const { return depth_; }            // the box's depth along the sunlight, in units

private:
    GLuint fbo_ = 0;
    GLuint texture_ = 0;
    int size_ = 0;
    gl::Mat4 lightViewProjection_;
    float texelWorld_ = 0.0f;
    float depth_ = 0.0f;
};

}  // namespace engine
