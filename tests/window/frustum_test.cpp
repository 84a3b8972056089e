// The renderer skips shapes the camera cannot see: behind it, beside the view,
// or past the fog's end. A shape that may show, even by an edge, is kept.
#include "engine/gl/frustum.h"

#include <gtest/gtest.h>

namespace {

using engine::Frustum;
using engine::Vector3;

// A camera at the origin looking along +z, 90 degrees wide and high, near 0.3, far 1000 (as the renderer builds it).
engine::gl::Mat4 Projection() {
    const float n = 0.3f, f = 1000.0f;
    engine::gl::Mat4 p;
    p.m[0] = 1.0f;
    p.m[5] = 1.0f;
    p.m[10] = (f + n) / (f - n);
    p.m[11] = 1.0f;
    p.m[14] = -2.0f * f * n / (f - n);
    p.m[15] = 0.0f;
    return p;
}

TEST(Frustum, KeepsWhatMayShowAndSkipsTheRest) {
    const Frustum frustum(Projection(), {0, 0, 0}, 260.0f);
    struct Case {
        const char* what;
        Vector3 centre;
        float radius;
        bool visible;
    } const cases[] = {
        {"ahead", {0, 0, 10}, 1, true},
        {"behind", {0, 0, -10}, 1, false},
        {"across the near plane", {0, 0, -0.5f}, 1, true},
        {"beside the view", {20, 0, 10}, 1, false},
        {"over the side edge", {10.5f, 0, 10}, 1, true},
        {"above the view", {0, 20, 10}, 1, false},
        {"past the fog's end", {0, 0, 300}, 1, false},
        {"reaching into the fog's end", {0, 0, 260.5f}, 1, true},
        {"a long road strip around the camera", {0, 0, -400}, 500, true},
    };
    for (const Case& c : cases) EXPECT_EQ(frustum.SphereVisible(c.centre, c.radius), c.visible) << c.what;
}

// The sun's map keeps a caster only when its shadow can fall into the view: the sphere swept along the sunlight
// (here straight down and ahead, 40 units) against the view's planes.
TEST(Frustum, KeepsACasterWhoseShadowCanReachTheView) {
    const Frustum frustum(Projection(), {0, 0, 0}, 1e6f);
    const Vector3 sweep{0, -20, 35};
    struct Case {
        const char* what;
        Vector3 centre;
        bool kept;
    } const cases[] = {
        {"in view", {0, 0, 10}, true},
        {"above the view, its shadow falling into it", {0, 15, 10}, true},
        {"behind the camera, its shadow falling ahead into the view", {0, 5, -5}, true},
        {"below the view, the shadow going further down", {0, -30, 10}, false},
        {"beside the view, the sunlight not crossing it", {60, 0, 10}, false},
        {"past the far plane", {0, 0, 1200}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(frustum.SweptSphereInPlanes(c.centre, 1.0f, sweep), c.kept) << c.what;
}

}  // namespace
