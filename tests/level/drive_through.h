// Drives a model car through a road block, on the ground plane.
//
// The car is a box (1.6 wide, 3 long by default) whose centre stays within
// MinX/MaxX and that moves forward along z, changing x by at most 1.5 units
// per unit of z. A block is passable from an entry x when some such path from
// z = 0 to the block's end never overlaps the footprint of an obstacle drawn
// in the crash material. Obstacles under an animated parent count with every
// place they take over the parent's whole cycle (the union of the cycle,
// sampled finely): the car may not rely on timing. Heights are ignored:
// whatever crashes blocks, however high.
//
// The search runs on a grid (0.05 across, 0.1 along) and every footprint is
// grown by a margin that covers the car's movement between grid points, so
// a path found on the grid is a real path.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/material.h"

namespace zestrun::level_test {

struct Footprint {
    float x0 = 0, x1 = 0;  // across the road
    float z0 = 0, z1 = 0;  // along it, in the block's frame
};

struct CarModel {
    float halfWidth = 0.8f;
    float halfLength = 1.5f;
    float minX = -4.5f;
    float maxX = 4.5f;
    float lateralPerZ = 1.5f;  // x change per unit of z travelled
    float margin = 0.1f;       // added around every footprint
};

// The box around an object's collider, in the world or in `frame`'s local
// units; false when it has none.
bool ColliderBounds(const engine::GameObject& object, engine::Vector3& min, engine::Vector3& max,
                    const engine::Transform* frame = nullptr);

// The world box around every place an obstacle's collider takes over its
// animated parent's cycle (its resting place when no parent moves).
bool SweptBounds(engine::GameObject& object, engine::Vector3& min, engine::Vector3& max, int samples = 720);

// The ground footprints of every obstacle of `block` (a template at the
// origin) drawn with `crash`: one per obstacle, or one per sample of its
// animated parent's cycle.
std::vector<Footprint> CrashFootprints(engine::GameObject& block, const engine::MaterialRef& crash, int samples = 720);

class DriveThrough {
public:
    DriveThrough(const std::vector<Footprint>& footprints, float length, const CarModel& car = {});

    bool FromEveryEntry() const;                // every entry x at z = 0 reaches the end
    bool From(float x, float z) const;          // the car at (x, z) reaches the end
    std::vector<float> BlockedEntries() const;  // the entry x that do not, for messages

private:
    int Column(float x) const;
    CarModel car_;
    float dz_ = 0.1f;
    float dx_ = 0.05f;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<std::vector<bool>> reaches_;  // [row][column]
};

}  // namespace zestrun::level_test
