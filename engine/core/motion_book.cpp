#include "engine/core/motion_book.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace engine {
namespace {

// Closer than this to where the step left it, on an axis, the game has not moved the body there since.
constexpr float kSamePlace = 1e-4f;
constexpr float kSameTurn = 1e-6f;  // 1 - |cos| of half the angle between two rotations

// From `a` toward `b` by `t`, the shorter way round (the angles of a step are small: a normalised lerp is
// as good as a slerp there).
Quaternion Nlerp(Quaternion a, Quaternion b, float t) {
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    const float s = dot < 0.0f ? -1.0f : 1.0f;
    const Quaternion q{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
                       a.w + (s * b.w - a.w) * t};
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return length > 1e-6f ? Quaternion{q.x / length, q.y / length, q.z / length, q.w / length} : b;
}

bool SameTurn(Quaternion a, Quaternion b) {
    return 1.0f - std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) < kSameTurn;
}

// Where the step moved the body by `shift`, the part the game has not overridden since, axis by axis.
float Kept(float now, float after, float shift) { return std::fabs(now - after) <= kSamePlace ? shift : 0.0f; }

}  // namespace

void MotionBook::Clear(GameObject& body) { body.transform().setDrawnOffset(DrawnLayer::Motion, {}); }

void MotionBook::BeginStep() {
    for (const Entry& e : entries_)
        if (GameObject* body = e.body.get()) Clear(*body);
    entries_.clear();
}

void MotionBook::NoteStep(GameObject& body, const Pose& before, const Pose& after) {
    if (before.position == after.position && before.rotation == after.rotation) return;
    entries_.push_back({&body, before, after});
}

void MotionBook::Prepare(const Clock& clock) {
    wanted_ = true;
    // The share of a step since the last one: the frame is drawn that far from the step before it toward it.
    const float t = clock.fixedDeltaTime > 0.0
                        ? static_cast<float>(std::clamp(clock.fixedAccumulator / clock.fixedDeltaTime, 0.0, 1.0))
                        : 1.0f;
    for (const Entry& e : entries_) {
        GameObject* body = e.body.get();
        if (!body) continue;
        Transform& transform = body->transform();
        const Vector3 now = transform.position();
        const Vector3 back = (e.before.position - e.after.position) * (1.0f - t);
        const Vector3 shift{Kept(now.x, e.after.position.x, back.x), Kept(now.y, e.after.position.y, back.y),
                            Kept(now.z, e.after.position.z, back.z)};
        const Quaternion rotation = transform.rotation();
        const Quaternion turn = SameTurn(rotation, e.after.rotation)
                                    ? Nlerp(e.before.rotation, e.after.rotation, t) * e.after.rotation.inverse()
                                    : Quaternion::identity();
        // Into the parent's space, where the offset applies.
        DrawnOffset offset;
        if (const Transform* parent = transform.parent()) {
            const Quaternion up = parent->rotation();
            const Vector3 s = parent->lossyScale();
            const Vector3 local = up.inverse() * shift;
            auto safeDiv = [](float v, float k) { return k != 0.0f ? v / k : 0.0f; };
            offset.position = {safeDiv(local.x, s.x), safeDiv(local.y, s.y), safeDiv(local.z, s.z)};
            offset.rotation = up.inverse() * turn * up;
        } else {
            offset.position = shift;
            offset.rotation = turn;
        }
        transform.setDrawnOffset(DrawnLayer::Motion, offset);
    }
}

}  // namespace engine
