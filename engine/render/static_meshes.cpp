/*
 * Placements are sorted by world z into sections as they are added, and their model matrices and
 * bounding data are worked out then, so a reader of sections() has no transform to compute. Add
 * may insert sections at the front, which shifts the indices of those already there.
 */
#include "engine/render/static_meshes.h"

#include <algorithm>
#include <cmath>

namespace engine {

void StaticMeshes::Add(const StaticMesh& mesh) {
    // floor, not a cast, keeps sections even across zero: z = -5 gives -1 and z = 5 gives 0, where
    // truncation would put both in 0.
    const int index = static_cast<int>(std::floor(mesh.position.z / kSectionLength));
    // Clear leaves firstSection_ as it was; the first Add after it sets it again here.
    if (sections_.empty()) firstSection_ = index;
    if (index < firstSection_) {
        // Going below the first section fills the whole gap: from 3 down to 1 inserts two, and the
        // old first one moves to slot 2.
        sections_.insert(sections_.begin(), static_cast<std::size_t>(firstSection_ - index), Section{});
        firstSection_ = index;
    }
    const auto slot = static_cast<std::size_t>(index - firstSection_);
    if (slot >= sections_.size()) sections_.resize(slot + 1);
    Section& s = sections_[slot];

    const Quaternion q = Quaternion::Euler(mesh.euler.x, mesh.euler.y, mesh.euler.z);
    const Vector3 c0 = q * Vector3::right() * mesh.scale.x;
    const Vector3 c1 = q * Vector3::up() * mesh.scale.y;
    const Vector3 c2 = q * Vector3::forward() * mesh.scale.z;
    const Vector3 p = mesh.position;
    s.models.push_back({c0.x, c0.y, c0.z, 0, c1.x, c1.y, c1.z, 0, c2.x, c2.y, c2.z, 0, p.x, p.y, p.z, 1});
    s.meshes.push_back(mesh);

    // Grow the section's sphere to hold this shape's (a box's corner reach, with a capsule's height, bounds every
    // primitive).
    const float reach = 0.5f * std::sqrt(mesh.scale.x * mesh.scale.x + mesh.scale.y * mesh.scale.y * 4.0f +
                                         mesh.scale.z * mesh.scale.z);
    // Pushed before the early returns below, so meshes, models and reaches stay in step and one
    // index serves all three.
    s.reaches.push_back(reach);
    if (s.meshes.size() == 1) {
        s.centre = p;
        s.radius = reach;
        return;
    }
    const float d = (p - s.centre).magnitude();
    if (d + reach <= s.radius) return;
    const float radius = (s.radius + d + reach) * 0.5f;
    if (d > 1e-6f) s.centre = s.centre + (p - s.centre) * ((radius - s.radius) / d);
    s.radius = radius;
}

std::size_t StaticMeshes::size() const {
    std::size_t n = 0;
    for (const Section& s : sections_) n += s.meshes.size();
    return n;
}

}  // namespace engine
