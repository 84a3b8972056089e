// ShapeKey: what the physics world makes a collider's shape from.
//
// The world keeps the key each shape was made from and compares it with the
// collider's at every step: a collider switched on or off, resized, moved
// off-centre or turned into a trigger gets a new shape. Part of the physics
// world; it knows nothing of the physics library.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/math.h"
#include "engine/physics/collider.h"

namespace engine {

enum class ShapeKind : std::uint8_t { Box, Sphere, Capsule };

struct ShapeKey {
    bool on = false;  // enabled on a live object: in the world
    bool trigger = false;
    Vector3 dims{};  // a box's size, or (radius, height, 0)
    Vector3 center{};
    bool operator==(const ShapeKey&) const = default;
};

// The kind of a collider; none for a collider class the world does not know.
std::optional<ShapeKind> ShapeKindOf(const Collider& c);

// The key of `c`, of kind `kind`, on an object that is (`live`) or is not
// active. Inline: the world asks it of every watched collider at every step.
inline ShapeKey KeyOf(const Collider& c, ShapeKind kind, bool live) {
    ShapeKey key;
    key.on = live && c.enabled() && !c.destroyRequested();
    if (!key.on) return key;  // an off collider's sizes do not matter until it is on again
    key.trigger = c.isTrigger;
    key.center = c.center;
    switch (kind) {
        case ShapeKind::Box:
            key.dims = static_cast<const BoxCollider&>(c).size;
            break;
        case ShapeKind::Sphere:
            key.dims = {static_cast<const SphereCollider&>(c).radius, 0, 0};
            break;
        case ShapeKind::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(c);
            key.dims = {capsule.radius, capsule.height, 0};
            break;
        }
    }
    return key;
}

}  // namespace engine
