// Scenery: the low-poly props beside the road (trees, rocks, hills, ponds),
// read as data from assets/scenery.json and laid out for one level.
//
// Only the window shows them (as engine::StaticMeshes, built by
// RoadDressing); they have no collider and no object of their own. The
// layout is a pure function of the level number, the run's seed and the
// stretch of road: it draws from a generator of its own, never from the
// game's, so a run with --seed replays the same whether or not a window
// shows the scenery. Every prop keeps `clearance` units plus its radius
// away from the road's edge, so none stands on the road, over a kerb or in
// the way of the posts beside it.
//
// The file, in short (sizes in world units, colours 0 to 255):
//   { "clearance": 2, "spacing": 7, "depth": 40,
//     "ground": {"tint": [r, g, b], "amount": 0.6},
//     "props": [ {"name": "pine", "weight": 4, "radius": 1, "scale": [0.8, 1.5],
//                 "far": false, "flat": false,
//                 "parts": [ {"mesh": "cylinder", "at": [x, y, z], "size": [x, y, z],
//                             "tint": [r, g, b], "theme": "player", "amount": 0.8} ]} ] }
// "theme" names the colour a part starts from (player, obstacle, road, or sky:
// the background, also when absent), mixed toward "tint" by "amount". "far"
// props (hills) stand only at the back of the strip; "flat" ones (ponds)
// cast no shadow.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/color.h"
#include "engine/render/mesh_renderer.h"

namespace zestrun {

inline constexpr const char* kSceneryFile = "scenery.json";  // in the assets folder

// Bounds of the file, far above the shipped props (6 props of at most 3 parts): props stand in view by
// the hundred, so every part counts many times over.
inline constexpr std::size_t kMaxProps = 64;      // in "props"
inline constexpr std::size_t kMaxPropParts = 16;  // in a prop's "parts"

enum class ThemeColour { Sky, Player, Obstacle, Road };

struct PropPart {
    engine::MeshKind mesh = engine::MeshKind::Sphere;
    engine::Vector3 at{};
    engine::Vector3 size = engine::Vector3::one();
    engine::Color tint = engine::Color::White();
    ThemeColour theme = ThemeColour::Sky;
    float amount = 1.0f;
};

struct Prop {
    std::string name;
    float weight = 1.0f;  // how often it is picked, against the others' weights
    float radius = 1.0f;  // of its footprint at scale 1
    float minScale = 1.0f;
    float maxScale = 1.0f;
    bool far = false;
    bool flat = false;
    std::vector<PropPart> parts;
};

struct SceneryContent {
    float clearance = 2.0f;  // units between the road's edge and the nearest footprint
    float spacing = 7.0f;    // units along the road between rows of props
    float depth = 40.0f;     // how far out from the road the props reach
    engine::Color groundTint = engine::Color::FromBytes(104, 176, 84);
    float groundAmount = 0.6f;
    std::vector<Prop> props;
};

// Reads and checks a scenery file; false with one line per bad value in `error`.
bool LoadScenery(const std::filesystem::path& file, SceneryContent& out, std::string& error);
bool ParseScenery(const std::string& text, const std::string& origin, SceneryContent& out, std::string& error);

// One prop placed in the world.
struct PlacedProp {
    std::size_t prop = 0;  // index into SceneryContent::props
    engine::Vector3 position{};
    float yaw = 0.0f;  // degrees
    float scale = 1.0f;
};

// The props beside a road of `roadHalfWidth` from world z `from` to `to`,
// for `level` of a run seeded with `seed`.
std::vector<PlacedProp> LayOutScenery(const SceneryContent& content, float roadHalfWidth, float from, float to,
                                      int level, std::uint64_t seed);

}  // namespace zestrun
