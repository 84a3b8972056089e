/*
 * Finds a collider's shape kind by trying the three known classes in turn; a collider of another
 * class gives nullopt.
 */
#include "engine/physics/shape_key.h"

#include "engine/physics/collider.h"

namespace engine {

std::optional<ShapeKind> ShapeKindOf(const Collider& c) {
    if (dynamic_cast<const BoxCollider*>(&c)) return ShapeKind::Box;
    if (dynamic_cast<const SphereCollider*>(&c)) return ShapeKind::Sphere;
    if (dynamic_cast<const CapsuleCollider*>(&c)) return ShapeKind::Capsule;
    return std::nullopt;
}

}  // namespace engine
