// StaticMeshes: shapes that are only ever seen, kept as drawing data.
//
// Road markings, kerbs and the scenery beside the road are many small shapes
// that never move, collide or take part in a rule. As scene objects they
// would cost the game a transform each; here they are a list of placements
// that only the window reads, grouped into sections along world z so the
// window skips a whole section the camera cannot see (a section's bounding
// sphere against the view), then each shape of a section it can see that
// lies outside the view. Each placement
// draws with a shared material, so a colour theme recolours it, mixed
// toward a fixed colour by `mix` (a kerb lighter than the road, a tree
// greener than the palette). A placement with no material takes the main
// camera's background colour instead (grass that follows the sky's theme).
// Add placements before the first frame that draws them; Clear empties the
// list. Headless nothing reads it, and the game does not build it there.
#pragma once

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

struct StaticMesh {
    MeshKind mesh = MeshKind::Box;
    Vector3 position{};
    Vector3 euler{};  // degrees
    Vector3 scale = Vector3::one();
    MaterialRef material;        // null: the main camera's background colour
    Color mix = Color::White();  // the colour mixed in
    float amount = 0.0f;         // 0: the material's colour, 1: `mix`
    bool castsShadow = true;     // flat markings need not
};

class StaticMeshes final : public Cloneable<StaticMeshes> {
public:
    static constexpr float kSectionLength = 20.0f;  // world z covered by one section

    // One section of placements, with the sphere that holds them all.
    struct Section {
        std::vector<StaticMesh> meshes;
        std::vector<std::array<float, 16>> models;  // each placement's model matrix, column-major
        std::vector<float> reaches;                 // each placement's bounding radius around its position
        Vector3 centre{};
        float radius = 0.0f;
    };

    void Add(const StaticMesh& mesh);
    void Clear() { sections_.clear(); }
    const std::vector<Section>& sections() const { return sections_; }
    std::size_t size() const;

private:
    std::vector<Section> sections_;  // by index: floor(z / kSectionLength) - firstSection_
    int firstSection_ = 0;
};

}  // namespace engine
