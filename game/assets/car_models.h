// The shop's car models: read from assets/cars.json, built as templates.
//
// Car i of the file is car i of the shop (the record's car, the button, the
// template and the thumbnail). Every model is made of primitives: its body
// parts and its wheels. The paint ("paint" in the file) is the player
// material, so the level's colour theme paints the car like the obstacles
// it may bump; every other material is a fixed colour of the file. A model
// template is laid out as:
//   "<name>"          the model (origin on the road, facing +z)
//     first child     the animated part: "Body" rocking gently over the
//                     wheels ("bob"), or "Wheels" turning them ("wheels")
//     second child    the other part
// Each wheel is a holder turning about its axle, with the tyre and a hub bar
// (so that the turn shows) below it.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

namespace zestrun {

inline constexpr const char* kCarModelsFile = "cars.json";
inline constexpr const char* kPaint = "paint";  // the material name that means the player material

// Bounds of the file, far above the shipped cars (at most 16 parts and 3 wheels each): every part is an
// object drawn in the shop's preview and on the road.
inline constexpr std::size_t kMaxCarModels = 64;  // cars in "cars"
inline constexpr std::size_t kMaxCarParts = 64;   // parts in a car's "body"
inline constexpr std::size_t kMaxCarWheels = 16;  // centres in a car's "wheels" "at"

struct CarPart {
    std::string name;
    engine::MeshKind shape = engine::MeshKind::Box;
    engine::Vector3 at{};           // local position
    engine::Vector3 size{1, 1, 1};  // the primitive's scale
    engine::Vector3 turn{};         // local Euler angles, degrees
    std::string material;           // "paint" or a name of CarModels::materials
};

enum class CarAnimation { Bob, Wheels };

struct CarModel {
    std::string name;
    CarAnimation animation = CarAnimation::Bob;
    std::vector<CarPart> body;
    float wheelDiameter = 0.5f;
    float wheelWidth = 0.2f;
    std::vector<engine::Vector3> wheels;  // wheel centres
};

struct CarModels {
    std::map<std::string, engine::Color> materials;  // every material but the paint
    std::vector<CarModel> cars;                      // in car order
};

// Reads and checks the file; false with a one-line error naming the file and the place.
bool LoadCarModels(const std::filesystem::path& file, CarModels& out, std::string& error);
bool ParseCarModels(const std::string& text, const std::string& origin, CarModels& out, std::string& error);

// The shop needs one model per car of the initial record; false with a one-line error otherwise.
bool CarModelsFitRecord(const CarModels& models, std::size_t recordCars, std::string& error);

// One template per car, in car order; `paint` is the player material.
std::vector<engine::GameObject*> BuildCarTemplates(engine::Engine& engine, const CarModels& models,
                                                   const engine::MaterialRef& paint);

}  // namespace zestrun
