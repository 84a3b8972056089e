// Road content: the road blocks, bonus blocks, start strip and end piece of
// the game, read as data from assets/roads.json and built into the scene.
//
// A block is LengthOfRoad (20) units long along +z and starts at its own
// z = 0, so RoadManager places block i of a level at z0 + 20 (i + 1) and it
// covers [z0 + 20 (i + 1), z0 + 20 (i + 2)]; the builder's own start strip
// covers the first 20 units and some road behind. The road strip is
// `roadWidth` wide, centred on x = 0 (the car's centre stays within
// MinX/MaxX = +-4.5), with low side rails that do not collide.
//
// What a block holds (all in the block's local units, y up from the road):
// - obstacles, each an object tagged "Obstacle" with a MeshRenderer drawn in
//   the player material ("bump": the car's colour, only bumped) or the
//   obstacle material ("crash": ends the run), a RigidBody (gravity off when
//   it floats), a solid collider and ObstacleScript; every obstacle has a
//   parent: the block, a stack, or a moving group;
// - moving groups, whose object carries an Animator with one looping clip:
//   sliding (local x back and forth), swinging (local Euler z back and forth
//   under a gantry) or turning (local Euler y round and round);
// - coins, each an object with a trigger SphereCollider, a cylinder
//   MeshRenderer in the golden coin material and CoinScript;
// - continue points: trigger volumes across the road tagged "Continue".
//
// Rules of the content, which the tests hold every block to (tests/level):
// a car gets through from any entry x; crash obstacles keep clear of the
// first and last 1.6 units, so blocks can follow each other in any order; no
// obstacle touches another before the car does (a moving group sweeps into
// nothing, or the hit would stop it); obstacles with gravity stand on the
// road or on the box below; bonus blocks carry coins and bump obstacles only.
//
// The file is checked when it is read: a wrong type, a shape outside the
// road, a block marked with a grade its position does not give it, or fewer
// than 4 blocks in a grade is an error before the game starts.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/render/material.h"
#include "game/assets/road_grade.h"

namespace zestrun {

inline constexpr const char* kRoadContentFile = "roads.json";  // in the assets folder

// Bounds of the file, far above the shipped blocks (at most 6 items, 14 obstacles and 30 coins in one).
// The solver's cost grows with the square of the obstacles in reach: 1,000 copies of one cylinder in a
// block cost 1.4 GB and seconds before the first frame, 2,000 crash it.
inline constexpr std::size_t kMaxBlocks = 256;         // in "roads", and in "bonus"
inline constexpr std::size_t kMaxBlockItems = 64;      // entries of a block's "items" (and of a group's)
inline constexpr std::size_t kMaxBlockObstacles = 64;  // obstacles of a block once rows, stacks and groups count
inline constexpr std::size_t kMaxBlockCoins = 256;     // coins of a block

enum class ShapeKind { Box, Cylinder, Sphere };
enum class Surface { Bump, Crash };  // bump: drawn in the player material; crash: in the obstacle material
enum class Motion { None, Slide, Swing, Turn };

// One obstacle. In a group its place is relative to the group's origin.
struct ObstacleShape {
    ShapeKind kind = ShapeKind::Box;
    engine::Vector3 at{};                           // x and z of the centre, y of the bottom
    engine::Vector3 size = engine::Vector3::one();  // box w h d; cylinder d h d; sphere d d d
    float yaw = 0.0f;                               // degrees about y
    Surface surface = Surface::Crash;
    bool floating = false;  // gravity off until something hits it
    float mass = 1.0f;
};

// Obstacles under one parent: a stack (no motion) or a moving group.
struct ObstacleGroup {
    Motion motion = Motion::None;
    engine::Vector3 origin{};  // the group object's place in the block at time 0 (a swing's pivot)
    float from = 0.0f;         // slide: x offset at time 0; swing: angle at time 0 (degrees about z)
    float to = 0.0f;           // slide: x offset at half period; swing: angle at half period; turn: +-360
    float period = 0.0f;       // seconds of one cycle
    std::vector<ObstacleShape> shapes;
};

struct BlockContent {
    std::string name;
    RoadGrade grade = RoadGrade::Easy;  // road blocks only
    std::vector<ObstacleShape> shapes;  // obstacles parented to the block
    std::vector<ObstacleGroup> groups;
    std::vector<engine::Vector3> coins;  // coin centres
    std::vector<float> continues;        // z of each continue point
};

struct RoadContent {
    float lengthOfRoad = 20.0f;       // every block's length; BuildRoad gives it to RoadManager::LengthOfRoad
    float roadWidth = 10.0f;          // the drivable strip, centred on x = 0
    float startBehind = 30.0f;        // road laid behind the builder's position, under the car's start
    float coinTurnSeconds = 2.0f;     // one turn of a coin about y; 0: coins stand still
    float endLength = 90.0f;          // road of the end piece: the car drives on 5 s past the finish
    float finishAt = 3.0f;            // z of the finish volume in the end piece
    std::vector<BlockContent> roads;  // easiest first; position i is block index i
    std::vector<BlockContent> bonus;
};

// Reads and checks a content file; false with a one-line error naming the file and the place.
bool LoadRoadContent(const std::filesystem::path& file, RoadContent& out, std::string& error);
bool ParseRoadContent(const std::string& text, const std::string& origin, RoadContent& out, std::string& error);

}  // namespace zestrun
