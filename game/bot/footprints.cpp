#include "game/bot/footprints.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/anim/animator.h"

namespace zestrun::footprints {
namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

using Corners = std::array<Vector3, 8>;

// The corners of the obstacle's unit primitive, in the world.
Corners CornersOf(const engine::GameObject& o) {
    Corners corners{};
    std::size_t n = 0;
    for (const float cx : {-0.5f, 0.5f})
        for (const float cy : {-0.5f, 0.5f})
            for (const float cz : {-0.5f, 0.5f}) corners[n++] = o.transform().TransformPoint({cx, cy, cz});
    return corners;
}

float SquaredNorm(Quaternion q) { return q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w; }

// How far apart a transform chain can carry two points one unit apart: each
// level scales by its largest axis, and a quaternion rotates by its squared norm.
float Stretch(const Transform* t) {
    float stretch = 1.0f;
    for (; t; t = t->parent()) {
        const Vector3 s = t->localScale();
        stretch *= std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}) *
                   std::max(1.0f, SquaredNorm(t->localRotation()));
    }
    return stretch;
}

// One step of a moving group's clip: where it puts the group in its parent's space.
struct StepPose {
    const engine::AnimTrack* position = nullptr;  // the last track of each kind on the group itself wins
    const engine::AnimTrack* euler = nullptr;

    explicit StepPose(const engine::AnimClip& clip) {
        for (const engine::AnimTrack& track : clip.tracks) {
            if (!track.path.empty()) continue;
            if (track.property == engine::AnimProperty::LocalPosition) position = &track;
            if (track.property == engine::AnimProperty::LocalEuler) euler = &track;
        }
    }
};

}  // namespace

void Footprint::Add(Vector3 p) {
    if (p.y > kCarTop) return;
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minZ = std::min(minZ, p.z);
    maxZ = std::max(maxZ, p.z);
    low = true;
}

MovingGroup MovingGroupOf(const engine::GameObject& o) {
    for (const Transform* t = o.transform().parent(); t; t = t->parent()) {
        const auto* animator = t->gameObject()->GetComponent<engine::Animator>();
        if (!animator || !animator->enabled() || !animator->controller) continue;
        const engine::AnimClip* clip = animator->controller->FindState(animator->currentState());
        if (clip && clip->loop && clip->length() > 0.0f) return {animator, clip};
    }
    return {};
}

// A moving obstacle's corners are carried to each step with the group's pose
// later in its clip. Where the car's z is given, a step is skipped when even
// the farthest a corner can be from the group's origin keeps the obstacle
// out of the car's reach along the road: the bound is a generous one, so
// every step the car could meet is worked out exactly as without it.
Path PathOf(const engine::GameObject& o, const MovingGroup& group, const std::array<float, lanes::kSteps>* carZ) {
    Corners corners = CornersOf(o);
    Path path{};
    if (!group.animator) {
        for (const Vector3& c : corners) path[0].Add(c);
        path.fill(path[0]);
        return path;
    }
    // The corners in the group's own frame, scaled; the clip moves that frame within its parent.
    const Transform& pivot = group.animator->transform();
    const Transform* above = pivot.parent();
    const Vector3 s = pivot.localScale();
    float farthest = 0.0f;  // of a corner from the group's origin
    for (Vector3& c : corners) {
        const Vector3 local = pivot.InverseTransformPoint(c);
        c = {local.x * s.x, local.y * s.y, local.z * s.z};
        farthest = std::max(farthest, c.magnitude());
    }
    const StepPose tracks(*group.clip);
    const float reach = farthest * Stretch(above) * std::max(1.0f, SquaredNorm(pivot.localRotation())) * 1.01f + 0.05f;
    for (int i = 0; i < lanes::kSteps; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const float t = std::fmod(group.animator->stateTime() + i * kStepSeconds, group.clip->length());
        const Vector3 position = tracks.position ? tracks.position->Sample(t) : pivot.localPosition();
        if (carZ) {
            const float centre = (above ? above->TransformPoint(position) : position).z;
            const float slack = reach + 1e-3f * std::fabs(centre);
            if (!NearAlong((*carZ)[at], centre - slack, centre + slack)) continue;
        }
        const Quaternion rotation = tracks.euler ? Quaternion::Euler(tracks.euler->Sample(t)) : pivot.localRotation();
        for (const Vector3& c : corners) {
            const Vector3 moved = position + rotation * c;
            path[at].Add(above ? above->TransformPoint(moved) : moved);
        }
    }
    return path;
}

}  // namespace zestrun::footprints
