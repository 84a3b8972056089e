// MeshRenderer: a shape drawn with a material.
//
// The mesh is one of the engine's primitives, sized by the object's scale
// (a unit box, a cylinder of diameter 1 and height 1 along y, a sphere of
// diameter 1, a capsule of diameter 1 and height 2, a flat road strip of
// 1 x 1 in x and z). The renderer draws with its shared material until code
// asks for its own: material() then makes (once) a copy named
// "<material> (Instance)" that no longer follows the shared one.
#pragma once

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace engine {

// LowSphere and LowCylinder are the sphere and the cylinder with a few facets: many of them in the distance
// (scenery) cost the window a fraction of the round ones.
enum class MeshKind { Box, Cylinder, Sphere, Capsule, RoadStrip, LowSphere, LowCylinder };

class MeshRenderer final : public Cloneable<MeshRenderer> {
public:
    MeshRenderer() = default;
    // A copy (Instantiate) draws with the same shared material; it makes its own copy when asked.
    MeshRenderer(const MeshRenderer& o)
        : Cloneable<MeshRenderer>(o), mesh(o.mesh), sharedMaterial(o.sharedMaterial), enabled(o.enabled) {}

    MeshKind mesh = MeshKind::Box;
    MaterialRef sharedMaterial;
    bool enabled = true;

    // This renderer's own copy of its material, made on first use ("Default (Instance)"
    // when it has no shared material); later calls return the same copy.
    const MaterialRef& material();
    // What it draws with: its own copy once made, else the shared material.
    const MaterialRef& drawnMaterial() const { return instance_ ? instance_ : sharedMaterial; }

private:
    MaterialRef instance_;
};

}  // namespace engine
