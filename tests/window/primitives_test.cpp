// The primitives' triangles by facing: the light look skips the faces turned away from the view, so a triangle in
// the wrong group would be a hole in a shape. The outside of every shape is told by its geometry here (away from
// its centre, or up for the flat road strip), not by the normals the mesh carries.
#include "engine/gl/primitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/math.h"

namespace {

using engine::MeshKind;
using engine::Vector3;

Vector3 Corner(const engine::PrimitiveMesh& mesh, std::uint16_t index) {
    const float* v = &mesh.vertices[static_cast<std::size_t>(index) * 6];
    return {v[0], v[1], v[2]};
}

TEST(Primitives, EveryTriangleIsInTheGroupOfItsFacing) {
    const struct {
        const char* what;
        MeshKind kind;
    } kinds[] = {{"box", MeshKind::Box},
                 {"cylinder", MeshKind::Cylinder},
                 {"sphere", MeshKind::Sphere},
                 {"capsule", MeshKind::Capsule},
                 {"road strip", MeshKind::RoadStrip},
                 {"low sphere", MeshKind::LowSphere},
                 {"low cylinder", MeshKind::LowCylinder}};
    for (const auto& k : kinds) {
        const engine::PrimitiveMesh mesh = engine::BuildPrimitive(k.kind);
        ASSERT_EQ(mesh.byFacing.size(), mesh.indices.size()) << k.what;
        ASSERT_LE(mesh.clockwise, mesh.byFacing.size()) << k.what;
        // The same triangles with their corners in the same order (turning one round moves its pixels).
        std::vector<std::array<std::uint16_t, 3>> built, grouped;
        for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
            built.push_back({mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]});
            grouped.push_back({mesh.byFacing[i], mesh.byFacing[i + 1], mesh.byFacing[i + 2]});
        }
        std::sort(built.begin(), built.end());
        std::sort(grouped.begin(), grouped.end());
        EXPECT_EQ(built, grouped) << k.what;

        int wrong = 0;
        for (std::size_t i = 0; i < mesh.byFacing.size(); i += 3) {
            const Vector3 a = Corner(mesh, mesh.byFacing[i]), b = Corner(mesh, mesh.byFacing[i + 1]),
                          c = Corner(mesh, mesh.byFacing[i + 2]);
            const Vector3 outside = k.kind == MeshKind::RoadStrip ? Vector3::up() : (a + b + c) * (1.0f / 3.0f);
            const float turn = Dot(Cross(b - a, c - a), outside);
            wrong += (i < mesh.clockwise) != (turn > 0.0f) ? 1 : 0;
        }
        EXPECT_EQ(wrong, 0) << k.what << ": triangles in the group of the other facing";
    }
}

}  // namespace
