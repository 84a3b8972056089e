#include "engine/physics/shape_key.h"

#include "engine/physics/collider.h"

namespace engine {

std::optional<ShapeKind> ShapeKindOf(const Collider& c) {
    if (dynamic_cast<const BoxCollider*>(&c)) return ShapeKind::Box;
    if (dynamic_cast<const SphereCollider*>(&c)) return ShapeKind::Sphere;
    if (dynamic_cast<const CapsuleCollider*>(&c)) return ShapeKind::Capsule;
    return std::nullopt;
}

ShapeKey KeyOf(const Collider& c, ShapeKind kind, bool live) {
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
