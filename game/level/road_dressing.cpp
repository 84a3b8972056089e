#include "game/level/road_dressing.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/render/static_meshes.h"
#include "engine/ui/contrast.h"
#include "game/level/road_manager.h"

namespace zestrun {
namespace {

using engine::MeshKind;
using engine::StaticMesh;
using engine::Vector3;

constexpr float kLineWidth = 0.16f;
constexpr float kLineInset = 0.45f;    // the edge lines' distance inside the road's edge
constexpr float kDash = 2.4f;          // centre dashes and their gaps
constexpr float kMarkHeight = 0.012f;  // just above the road: no fighting over the same depth
constexpr float kKerbStripe = 2.0f;    // length of one kerb stripe
constexpr float kRailWidth = 0.3f;     // of the rails beside the road (road_builder.cpp)
constexpr float kRailHeight = 0.25f;
constexpr float kGroundWidth = 120.0f;  // grass out from each side of the road
constexpr float kGroundAhead = 260.0f;  // grass past the end of the road, into the fog
constexpr float kSideSquares = 1.0f;    // chequer squares of the start line, units

const engine::Color kWhite = engine::Color::FromBytes(246, 246, 240);
const engine::Color kDark = engine::Color::FromBytes(34, 34, 40);
const engine::Color kKerbRed = engine::Color::FromBytes(214, 38, 44);
constexpr int kArchSquares = 30;  // across the finish arch's banner

// The light squares' colour with the chequer's code in its alpha (the renderer's pattern channel: 3 plus the
// squares' side, a side of at most one unit).
engine::Color ChequerOf(float side) {
    engine::Color c = kWhite;
    c.a = 3.0f + std::min(side, 1.0f);
    return c;
}

constexpr float kMarkingMix = 0.9f;  // how far a marking goes from the road's colour toward white or ink

class Dresser {
public:
    Dresser(engine::StaticMeshes& out, const RoadContent& road, const RoadMaterials& materials)
        : out_(out), road_(road), materials_(materials) {}

    void Flat(Vector3 centre, float width, float length, const engine::MaterialRef& m, engine::Color mix,
              float amount) {
        out_.Add({MeshKind::RoadStrip, centre, {}, {width, 1.0f, length}, m, mix, amount, false});
    }
    void Box(Vector3 centre, Vector3 size, const engine::MaterialRef& m, engine::Color mix, float amount,
             bool shadow = true) {
        out_.Add({MeshKind::Box, centre, {}, size, m, mix, amount, shadow});
    }

    // Markings on the road and kerbs over its rails, section by section from z0 to z1, in `marking`.
    void Road(float z0, float z1, engine::Color marking) {
        const float half = road_.roadWidth / 2;
        for (float z = z0; z < z1; z += engine::StaticMeshes::kSectionLength) {
            const float length = std::min(engine::StaticMeshes::kSectionLength, z1 - z);
            for (const float side : {-1.0f, 1.0f})
                Box({side * (half - kLineInset), kMarkHeight / 2, z + length / 2}, {kLineWidth, kMarkHeight, length},
                    nullptr, marking, 1.0f, false);
        }
        for (float z = z0 + kDash / 2; z + kDash <= z1; z += kDash * 2)
            Box({0.0f, kMarkHeight / 2, z + kDash / 2}, {kLineWidth, kMarkHeight, kDash}, nullptr, marking, 1.0f,
                false);
        int stripe = 0;
        for (float z = z0; z + kKerbStripe <= z1; z += kKerbStripe, ++stripe)
            for (const float side : {-1.0f, 1.0f}) {
                const bool red = stripe % 2 == 0;
                Box({side * (half + kRailWidth / 2), kRailHeight / 2 + 0.005f, z + kKerbStripe / 2},
                    {kRailWidth + 0.02f, kRailHeight + 0.01f, kKerbStripe}, nullptr, red ? kKerbRed : marking, 1.0f);
            }
    }

    // Grass on both sides, from z0 to z1.
    void Ground(float z0, float z1, engine::Color tint, float amount) {
        // On a road 10 wide the side grass runs from x = 5.3, the rail's outer edge, to 125.3. The
        // lower strip under the road reaches 0.1 further out on each side, so the two overlap. Its
        // last piece keeps the full section length and may pass z1.
        const float half = road_.roadWidth / 2 + kRailWidth;
        for (float z = z0; z < z1; z += engine::StaticMeshes::kSectionLength) {
            const float length = std::min(engine::StaticMeshes::kSectionLength, z1 - z);
            for (const float side : {-1.0f, 1.0f})
                Flat({side * (half + kGroundWidth / 2), -0.01f, z + length / 2}, kGroundWidth, length, nullptr, tint,
                     amount);
        }
        // Under the road too, a little lower, so no gap shows where the road strips end.
        for (float z = z0; z < z1; z += engine::StaticMeshes::kSectionLength)
            Flat({0.0f, -0.05f, z + engine::StaticMeshes::kSectionLength / 2}, 2 * half + 0.2f,
                 engine::StaticMeshes::kSectionLength, nullptr, tint, amount * 0.8f);
    }

    // Two rows of squares across the road at z: one strip whose chequer the renderer draws, filtered, so the
    // line stays a line far away.
    void Chequer(float z, float y) {
        const int squares = static_cast<int>(std::round(road_.roadWidth / kSideSquares));
        const float side = road_.roadWidth / static_cast<float>(squares);
        Flat({0.0f, y, z}, road_.roadWidth, 2 * side, nullptr, ChequerOf(side), 1.0f);
    }

    // A chequered band on the front of the finish arch's banner.
    void ArchBand(Vector3 finish) {
        const float width = road_.roadWidth + 1.6f;
        const float side = width / kArchSquares;
        Box({finish.x, 4.6f, finish.z - 0.17f}, {width, 2 * side, 0.04f}, nullptr, ChequerOf(side), 1.0f, false);
    }

    void Props(const SceneryContent& scenery, const std::vector<PlacedProp>& placed) {
        for (const PlacedProp& p : placed) {
            // The index is used unchecked, so the placements must have been made from this same
            // scenery.
            const Prop& prop = scenery.props[p.prop];
            const engine::Quaternion turn = engine::Quaternion::Euler(0.0f, p.yaw, 0.0f);
            // A part's offset is scaled, then turned with the prop, then moved to the prop's
            // place, so the parts keep their arrangement at any yaw and scale.
            for (const PropPart& part : prop.parts)
                out_.Add({part.mesh,
                          p.position + turn * (part.at * p.scale),
                          {0.0f, p.yaw, 0.0f},
                          part.size * p.scale,
                          Theme(part.theme),
                          part.tint,
                          part.amount,
                          !prop.flat});
        }
    }

private:
    engine::MaterialRef Theme(ThemeColour c) const {
        switch (c) {
            case ThemeColour::Player:
                return materials_.player;
            case ThemeColour::Obstacle:
                return materials_.obstacle;
            case ThemeColour::Road:
                return materials_.road;
            case ThemeColour::Sky:
                // The sky has no shared material here, so it gives null, the same value the grass
                // is drawn with.
                break;
        }
        return nullptr;
    }

    engine::StaticMeshes& out_;
    const RoadContent& road_;
    const RoadMaterials& materials_;
};

}  // namespace

engine::Color MarkingOn(engine::Color road) {
    const engine::Color light = engine::Color::Lerp(road, kWhite, kMarkingMix);
    const engine::Color dark = engine::Color::Lerp(road, kDark, kMarkingMix);
    return engine::ContrastRatio(light, road) >= engine::ContrastRatio(dark, road) ? light : dark;
}

void RoadDressing::Start() { Build(); }

void RoadDressing::Update() {
    if (materials.road && !(materials.road->color == builtFor_)) Build();
}

void RoadDressing::Build() {
    const RoadManager* roads = roadManager.get();
    if (!content || !roads) return;
    builtFor_ = materials.road ? materials.road->color : engine::Color::White();
    const engine::GameObject* end = roads->EndRoad.get();
    const float origin = roads->transform().position().z;
    const float endZ = end ? end->transform().position().z : roads->cursor().z;
    const float first = origin - content->startBehind;
    const float last = endZ + content->endLength;

    auto* out = GetComponent<engine::StaticMeshes>();
    if (out)
        out->Clear();
    else
        out = gameObject()->AddComponent<engine::StaticMeshes>();
    Dresser dress(*out, *content, materials);
    const engine::Color tint = scenery ? scenery->groundTint : engine::Color::FromBytes(104, 176, 84);
    dress.Ground(first - 40.0f, last + kGroundAhead, tint, scenery ? scenery->groundAmount : 0.6f);
    dress.Road(first, last, MarkingOn(builtFor_));
    dress.Chequer(startLineZ, kMarkHeight + 0.002f);
    if (end) dress.ArchBand(end->transform().position() + Vector3{0.0f, 0.0f, content->finishAt});
    if (scenery) {
        const int level = progress ? progress->CurrentLevelNumber() : 1;
        dress.Props(*scenery, LayOutScenery(*scenery, content->roadWidth / 2 + kRailWidth, first - 20.0f, last + 120.0f,
                                            level, engine::Random::seed()));
    }
}

}  // namespace zestrun
