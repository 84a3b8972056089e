/*
 * Works out whether a car can drive the length of a road block without touching anything that ends
 * the run. Colliders are reduced to their corners and then to rectangles on the ground; an
 * animated obstacle gives one rectangle for each sampled pose, so it blocks every place it passes
 * through, whatever the timing. DriveThrough turns the rectangles into a grid of car positions and
 * fills it backwards from the far end, after which its queries are plain lookups. Sampling moves
 * the real scene objects and puts them back afterwards.
 */
#include "drive_through.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"

namespace zestrun::level_test {
namespace {

using engine::GameObject;
using engine::Vector3;

// The collider's corners in the world, or in `frame`'s local units (for a
// sphere, the corners of its bounding cube on the frame's axes; the frame is
// taken as unscaled).
std::vector<Vector3> Corners(const GameObject& o, const engine::Transform* frame) {
    // The first collider found counts, in the order box, sphere, capsule. An object with none of
    // them gives an empty list, which callers take as having no bounds.
    const engine::Transform& t = o.transform();
    const auto to = [frame](Vector3 world) { return frame ? frame->InverseTransformPoint(world) : world; };
    std::vector<Vector3> corners;
    if (const auto* box = o.GetComponent<engine::BoxCollider>()) {
        for (const float sx : {-0.5f, 0.5f})
            for (const float sy : {-0.5f, 0.5f})
                for (const float sz : {-0.5f, 0.5f})
                    corners.push_back(to(
                        t.TransformPoint(box->center + Vector3{sx * box->size.x, sy * box->size.y, sz * box->size.z})));
    } else if (const auto* sphere = o.GetComponent<engine::SphereCollider>()) {
        // The largest axis scale sets the radius: 0.5 under a scale of (1, 2, 1) becomes 1. The
        // centre is converted first and the cube built around it, so its sides follow the frame's
        // axes.
        const Vector3 s = t.lossyScale();
        const float r = sphere->radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        const Vector3 c = to(t.TransformPoint(sphere->center));
        for (const float sx : {-r, r})
            for (const float sy : {-r, r})
                for (const float sz : {-r, r}) corners.push_back(c + Vector3{sx, sy, sz});
    } else if (const auto* capsule = o.GetComponent<engine::CapsuleCollider>()) {
        // The capsule is taken as the box around it, standing along its local y: radius 0.5 and
        // height 2 give 0.5 to each side and 1 up and down.
        for (const float sx : {-1.0f, 1.0f})
            for (const float sy : {-0.5f, 0.5f})
                for (const float sz : {-1.0f, 1.0f})
                    corners.push_back(to(t.TransformPoint(
                        capsule->center + Vector3{sx * capsule->radius, sy * capsule->height, sz * capsule->radius})));
    }
    return corners;
}

// Height is dropped, so an obstacle blocks the ground below it however high it is. Without a
// collider `out` is left as it was.
bool GroundBox(const GameObject& o, Footprint& out) {
    Vector3 min, max;
    if (!ColliderBounds(o, min, max)) return false;
    out = Footprint{min.x, max.x, min.z, max.z};
    return true;
}

bool IsCrash(const GameObject& o, const engine::MaterialRef& crash) {
    if (!o.CompareTag("Obstacle")) return false;
    const auto* r = o.GetComponent<engine::MeshRenderer>();
    return r && r->sharedMaterial == crash;
}

void Walk(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (engine::Transform* child : o.transform().children()) Walk(*child->gameObject(), out);
}

// The nearest parent carrying an animator, or null.
const engine::Animator* AnimatedParent(const GameObject& o) {
    // The search starts above the object, so an animator on the object itself is not found.
    for (const engine::Transform* p = o.transform().parent(); p; p = p->parent())
        if (const auto* a = p->gameObject()->GetComponent<engine::Animator>()) return a;
    return nullptr;
}

// Puts the animator's targets in the pose of `time` (tracks on the animator's own object only).
void Pose(const engine::Animator& a, const engine::AnimClip& clip, float time) {
    engine::Transform& t = a.gameObject()->transform();
    for (const engine::AnimTrack& track : clip.tracks) {
        if (!track.path.empty()) continue;
        const Vector3 v = track.Sample(time);
        switch (track.property) {
            case engine::AnimProperty::LocalPosition:
                t.setLocalPosition(v);
                break;
            case engine::AnimProperty::LocalEuler:
                t.setLocalEulerAngles(v);
                break;
            case engine::AnimProperty::LocalScale:
                t.setLocalScale(v);
                break;
            default:
                break;
        }
    }
}

// Calls `visit` with the animator's object in each pose of its default
// state's cycle (`samples` even steps and every key), then puts it back.
template <class Visit>
void ForEachPose(const engine::Animator* a, int samples, Visit visit) {
    // No animator, no controller or no clip for the default state means no visit at all, so
    // callers must handle the resting pose themselves.
    const engine::AnimClip* clip = a && a->controller ? a->controller->FindState(a->controller->defaultState) : nullptr;
    if (!clip) return;
    engine::Transform& t = a->gameObject()->transform();
    const Vector3 p = t.localPosition();
    // Kept as a quaternion, so the rotation is put back exactly and not by way of Euler angles.
    const engine::Quaternion q = t.localRotation();
    const Vector3 s = t.localScale();
    std::vector<float> times;
    // Both ends are included: 4 samples of a 2 s clip give 0, 0.5, 1, 1.5 and 2. `samples` must be
    // above 0, as it is the divisor. The key times are added because a turning point can lie
    // between two even steps.
    for (int i = 0; i <= samples; ++i) times.push_back(clip->length() * static_cast<float>(i) / samples);
    for (const engine::AnimTrack& track : clip->tracks)
        for (const engine::AnimKey& k : track.keys) times.push_back(k.time);
    for (const float time : times) {
        Pose(*a, *clip, time);
        visit();
    }
    t.setLocalPosition(p);
    t.setLocalRotation(q);
    t.setLocalScale(s);
}

}  // namespace

bool ColliderBounds(const GameObject& o, Vector3& min, Vector3& max, const engine::Transform* frame) {
    const std::vector<Vector3> corners = Corners(o, frame);
    if (corners.empty()) return false;
    // Starting from a real corner and not from zero keeps the origin out of the bounds: corners at
    // x 3 and 5 give 3 to 5, not 0 to 5.
    min = max = corners[0];
    for (const Vector3& c : corners) {
        min = {std::min(min.x, c.x), std::min(min.y, c.y), std::min(min.z, c.z)};
        max = {std::max(max.x, c.x), std::max(max.y, c.y), std::max(max.z, c.z)};
    }
    return true;
}

bool SweptBounds(GameObject& o, Vector3& min, Vector3& max, int samples) {
    // The pose the object is in now is the starting value, so it stays in the result even if the
    // cycle never passes through it.
    if (!ColliderBounds(o, min, max)) return false;
    ForEachPose(AnimatedParent(o), samples, [&] {
        Vector3 a, b;
        ColliderBounds(o, a, b);
        min = {std::min(min.x, a.x), std::min(min.y, a.y), std::min(min.z, a.z)};
        max = {std::max(max.x, b.x), std::max(max.y, b.y), std::max(max.z, b.z)};
    });
    return true;
}

std::vector<Footprint> CrashFootprints(GameObject& block, const engine::MaterialRef& crash, int samples) {
    std::vector<GameObject*> all;
    Walk(block, all);
    std::vector<Footprint> out;
    std::set<const engine::Animator*> animators;
    for (GameObject* o : all) {
        if (!IsCrash(*o, crash)) continue;
        if (const engine::Animator* a = AnimatedParent(*o)) {
            // Moving obstacles are left for the second pass. The set makes sure an animator
            // carrying several of them is run through once.
            animators.insert(a);
            continue;
        }
        if (Footprint f; GroundBox(*o, f)) out.push_back(f);
    }
    for (const engine::Animator* a : animators)
        ForEachPose(a, samples, [&] {
            // Only obstacles whose nearest animator is this one are measured, since the others
            // stand still during its cycle.
            for (GameObject* o : all)
                if (IsCrash(*o, crash) && AnimatedParent(*o) == a)
                    if (Footprint f; GroundBox(*o, f)) out.push_back(f);
        });
    return out;
}

DriveThrough::DriveThrough(const std::vector<Footprint>& footprints, float length, const CarModel& car) : car_(car) {
    // The added one counts both edges: a range of 4 in steps of 0.5 has 9 columns. The rows are
    // counted the same way.
    columns_ = static_cast<int>(std::lround((car.maxX - car.minX) / dx_)) + 1;
    rows_ = static_cast<int>(std::lround(length / dz_)) + 1;
    std::vector<std::vector<bool>> blocked(rows_, std::vector<bool>(columns_, false));
    for (const Footprint& f : footprints) {
        for (int row = 0; row < rows_; ++row) {
            const float z = dz_ * row;
            // The position is the car's centre, so the obstacle grows by half the car and the
            // margin. With a half length of 1, a margin of 0.1 and an obstacle from z 5, rows
            // beyond 3.9 are blocked; exactly 3.9 only touches and stays free. The test across the
            // road works alike.
            if (z + car.halfLength <= f.z0 - car.margin || z - car.halfLength >= f.z1 + car.margin) continue;
            for (int col = 0; col < columns_; ++col) {
                const float x = car.minX + dx_ * col;
                if (x + car.halfWidth > f.x0 - car.margin && x - car.halfWidth < f.x1 + car.margin)
                    blocked[row][col] = true;
            }
        }
    }
    // Backwards from the end: a place reaches the end when it is free and
    // some place of the next row within the lateral step reaches it.
    const int step = static_cast<int>(std::floor(car.lateralPerZ * dz_ / dx_ + 1e-4f));
    reaches_.assign(rows_, std::vector<bool>(columns_, false));
    for (int col = 0; col < columns_; ++col) reaches_[rows_ - 1][col] = !blocked[rows_ - 1][col];
    // The last row is settled above, and each row reads the one after it, so the order must run
    // backwards.
    for (int row = rows_ - 2; row >= 0; --row)
        for (int col = 0; col < columns_; ++col) {
            if (blocked[row][col]) continue;
            // The window is cut off at the road's edges: with a step of 2, column 0 looks at
            // columns 0 to 2. The loop ends at the first way through.
            for (int c = std::max(0, col - step); c <= std::min(columns_ - 1, col + step) && !reaches_[row][col]; ++c)
                reaches_[row][col] = reaches_[row + 1][c];
        }
}

int DriveThrough::Column(float x) const {
    // Takes the nearest column, and the edge column for an x outside the range. With minX -2 and
    // steps of 0.5, x -1.3 gives 1.4 and so column 1.
    return std::clamp(static_cast<int>(std::lround((x - car_.minX) / dx_)), 0, columns_ - 1);
}

bool DriveThrough::FromEveryEntry() const { return BlockedEntries().empty(); }

bool DriveThrough::From(float x, float z) const {
    // A z before the start or past the end is likewise taken as the first or last row.
    const int row = std::clamp(static_cast<int>(std::lround(z / dz_)), 0, rows_ - 1);
    return reaches_[row][Column(x)];
}

std::vector<float> DriveThrough::BlockedEntries() const {
    std::vector<float> blocked;
    // Row 0 is where the car enters. An entry is listed when it is blocked itself or leads only
    // into dead ends, given as x from minX upwards.
    for (int col = 0; col < columns_; ++col)
        if (!reaches_[0][col]) blocked.push_back(car_.minX + dx_ * col);
    return blocked;
}

}  // namespace zestrun::level_test
