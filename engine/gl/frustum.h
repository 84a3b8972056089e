// Frustum: what the camera can see, for skipping what it cannot (internal).
//
// The six planes come from the view-projection matrix (column-major, as GL
// takes it); `far` may be drawn in to where the fog has swallowed
// everything, since past it a shape is the clear colour anyway. A shape is
// tested by a sphere around it: a sphere wholly outside one plane is not
// drawn. Conservative: a shape that may show is always kept.
#pragma once

#include <array>
#include <cmath>

#include "engine/core/math.h"
#include "engine/gl/gl_program.h"

namespace engine {

class Frustum final {
public:
    // `eye` and `maxDistance`: shapes whose sphere lies wholly beyond maxDistance from the eye are outside too.
    Frustum(const gl::Mat4& viewProjection, Vector3 eye, float maxDistance) : eye_(eye), maxDistance_(maxDistance) {
        const float* m = viewProjection.m;
        auto row = [m](int r) { return std::array<float, 4>{m[r], m[4 + r], m[8 + r], m[12 + r]}; };
        const auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        for (int i = 0; i < 4; ++i) {
            planes_[0][i] = r3[i] + r0[i];
            planes_[1][i] = r3[i] - r0[i];
            planes_[2][i] = r3[i] + r1[i];
            planes_[3][i] = r3[i] - r1[i];
            planes_[4][i] = r3[i] + r2[i];
            planes_[5][i] = r3[i] - r2[i];
        }
        for (auto& p : planes_) {
            const float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            if (length > 0.0f)
                for (float& v : p) v /= length;
        }
    }

    bool SphereVisible(Vector3 centre, float radius) const {
        if (!SphereInPlanes(centre, radius)) return false;
        const Vector3 d = centre - eye_;
        const float reach = maxDistance_ + radius;
        return d.x * d.x + d.y * d.y + d.z * d.z <= reach * reach;
    }

    // The planes alone: a shape past the fog's end still draws in the fog's colour over the sky's gradient.
    bool SphereInPlanes(Vector3 centre, float radius) const {
        for (const auto& p : planes_)
            if (p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3] < -radius) return false;
        return true;
    }

    // A sphere swept from `centre` to `centre + sweep` (a shadow cast along the sunlight) is kept unless both ends
    // lie wholly outside one plane: conservative, as the sphere test.
    bool SweptSphereInPlanes(Vector3 centre, float radius, Vector3 sweep) const {
        const Vector3 end = centre + sweep;
        for (const auto& p : planes_) {
            const float a = p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3];
            const float b = p[0] * end.x + p[1] * end.y + p[2] * end.z + p[3];
            if (a < -radius && b < -radius) return false;
        }
        return true;
    }

    Vector3 eye() const { return eye_; }

private:
    std::array<std::array<float, 4>, 6> planes_{};
    Vector3 eye_;
    float maxDistance_;
};

}  // namespace engine
