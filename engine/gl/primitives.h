// Indexed triangle meshes of the engine's primitives for the GPU (internal).
//
// Sizes follow mesh_renderer.h: a unit box, a cylinder of diameter 1 and
// height 1 along y, a sphere of diameter 1, a capsule of diameter 1 and
// height 2 (a low-poly sphere and cylinder with a few facets), a road strip of 1 x 1 in x and z at y = 0 facing up.
// Each vertex is a position and a unit normal, six floats; vertices shared by triangles are stored once, so the GPU
// shades each once. `radius` bounds the mesh around its origin, for culling. `byFacing` holds the same triangles in
// two groups: those a view from outside sees wound clockwise, `clockwise` indices of them, then those it sees
// counter-clockwise (in the window, the world being left-handed: x right, y up, z ahead). Drawn group by group, each
// told which way it faces, the faces turned away from the view can be skipped.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/mesh_renderer.h"

namespace engine {

struct PrimitiveMesh {
    std::vector<float> vertices;         // position, normal
    std::vector<std::uint16_t> indices;   // three per triangle, in the order built
    std::vector<std::uint16_t> byFacing;  // the same, by facing
    std::size_t clockwise = 0;            // the indices of byFacing's first group
    float radius = 0.0f;
};

PrimitiveMesh BuildPrimitive(MeshKind kind);

}  // namespace engine
