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

namespace engine {

class Collider;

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

// The key of `c`, of kind `kind`, on an object that is (`live`) or is not active.
ShapeKey KeyOf(const Collider& c, ShapeKind kind, bool live);

}  // namespace engine
