/*
 * Converts between screen pixels and world space for a perspective camera. A pixel becomes a
 * camera-space direction at depth 1, which the object's rotation and position carry into the
 * world; the way back undoes those steps in reverse. Screen size and transform are read on each
 * call, so results follow a resize or a moved camera.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/render/screen.h"

namespace engine {
namespace {

// Keeps the tangent above zero, since WorldToScreenPoint divides by it, and short of 180 degrees,
// where it grows without bound.
constexpr float kMinFov = 0.01f;
constexpr float kMaxFov = 179.0f;

// Half the view's height at distance 1.
float TanHalfFov(float fieldOfView) { return std::tan(std::clamp(fieldOfView, kMinFov, kMaxFov) * 0.5f * kDeg2Rad); }

}  // namespace

Camera* Camera::main() {
    const Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    // The first enabled camera of the first active object tagged "MainCamera".
    return engine->FindObjectOfType<Camera>(
        [](const Camera& c) { return c.enabled() && c.gameObject()->CompareTag("MainCamera"); });
}

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

Vector3 Camera::ViewDirection(Vector2 p) const {
    const float tanV = TanHalfFov(fieldOfView);
    // Pixels to -1..1 across the screen, y flipped so that up is positive.
    const float nx = 2.0f * p.x / static_cast<float>(Screen::width()) - 1.0f;
    const float ny = 1.0f - 2.0f * p.y / static_cast<float>(Screen::height());
    // At 800x600 and 60 degrees, pixel (800, 0) gives nx = ny = 1 and a direction of about (0.77,
    // 0.577, 1).
    return {nx * tanV * aspect(), ny * tanV, 1.0f};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * (ViewDirection({screen.x, screen.y}) * screen.z);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Transform& t = transform();
    const Vector3 local = t.rotation().inverse() * (world - t.position());
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    if (std::fabs(local.z) < 1e-12f) return {w * 0.5f, h * 0.5f, local.z};
    const float tanV = TanHalfFov(fieldOfView);
    // A negative local.z mirrors both axes, so a point behind the camera can land on screen; only
    // the returned z tells.
    const float nx = local.x / (local.z * tanV * aspect());
    const float ny = local.y / (local.z * tanV);
    return {(nx + 1.0f) * 0.5f * w, (1.0f - ny) * 0.5f * h, local.z};
}

Ray Camera::ScreenPointToRay(Vector2 screenPixels) const {
    const Transform& t = transform();
    const Vector3 view = ViewDirection(screenPixels);
    // The origin uses the direction before normalizing: with z = 1 it lands on the near plane
    // off-centre too.
    return {t.position() + t.rotation() * (view * nearClipPlane), (t.rotation() * view).normalized()};
}

}  // namespace engine
