/*
 * Turns the car models' JSON text into checked data and builds one template object per car from
 * it. ParseCarModels reads the materials first, because each part's material is checked against
 * them, and then the cars through ReadCar and ReadPart; the first error stops it with a message
 * that says where. CarModelsFitRecord compares the number of models with the initial record.
 * BuildCarTemplates comes last and relies on the parser's checks: it looks materials up without
 * testing for a missing name.
 */
#include "game/assets/car_models.h"

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/anim/clips.h"
#include "engine/system/json_text.h"

namespace zestrun {
namespace {

using engine::AnimProperty;
using engine::GameObject;
using engine::Vector3;
using Json = nlohmann::json;

constexpr float kBobHeight = 0.04f;        // how far the body rises over its wheels
constexpr float kBobSeconds = 0.5f;        // one rock up and down
constexpr float kWheelTurnSeconds = 0.6f;  // one turn of a wheel

// Returns false so that a reader can set the message and leave in one statement.
bool Fail(std::string& error, const std::string& where, const std::string& why) {
    error = where + ": " + why;
    return false;
}

bool ReadVector(const Json& j, const char* key, const std::string& where, Vector3& out, std::string& error,
                bool required) {
    // A missing key is an error only when required; otherwise out keeps the value it came with,
    // which is how a part without "turn" keeps its default. A key that is present must be well
    // formed in both cases. The contains test has to come first, since [] on a const Json must not
    // be given an absent key.
    if (!j.contains(key)) return required ? Fail(error, where, std::string("\"") + key + "\" is missing") : true;
    const Json& v = j[key];
    if (!v.is_array() || v.size() != 3) return Fail(error, where, std::string("\"") + key + "\" must be [x, y, z]");
    // The numbers are gathered aside, so a bad third one does not leave out half written.
    float xyz[3];
    for (std::size_t i = 0; i < 3; ++i) {
        if (!engine::FloatValue(v[i], xyz[i]))
            return Fail(error, where, std::string("\"") + key + "\" must hold three numbers");
    }
    out = {xyz[0], xyz[1], xyz[2]};
    return true;
}

bool ReadPositive(const Json& j, const char* key, const std::string& where, float& out, std::string& error) {
    float value = 0.0f;
    // Written as !(value > 0) and not value <= 0 so that NaN is refused too: every ordering
    // comparison with NaN is false.
    if (!j.contains(key) || !engine::FloatValue(j[key], value) || !(value > 0.0f))
        return Fail(error, where, std::string("\"") + key + "\" must be a number above 0");
    out = value;
    return true;
}

bool ReadShape(const std::string& name, engine::MeshKind& out) {
    static const std::map<std::string, engine::MeshKind> kinds = {{"box", engine::MeshKind::Box},
                                                                  {"cylinder", engine::MeshKind::Cylinder},
                                                                  {"sphere", engine::MeshKind::Sphere},
                                                                  {"capsule", engine::MeshKind::Capsule}};
    // Names match exactly, so "Box" is refused; out is then left as it was.
    const auto it = kinds.find(name);
    if (it == kinds.end()) return false;
    out = it->second;
    return true;
}

bool ReadPart(const Json& j, const std::string& where, const CarModels& models, CarPart& part, std::string& error) {
    if (!j.is_object()) return Fail(error, where, "a part must be an object");
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
        return Fail(error, where, "a part needs a \"name\"");
    part.name = j["name"].get<std::string>();
    // From here on messages give the part's name besides its position, as in: car 1 "Taxi" part 3
    // "Roof". Positions count from 0.
    const std::string at = where + " \"" + part.name + "\"";
    if (!j.contains("shape") || !j["shape"].is_string() || !ReadShape(j["shape"].get<std::string>(), part.shape))
        return Fail(error, at, "\"shape\" must be box, cylinder, sphere or capsule");
    if (!ReadVector(j, "at", at, part.at, error, true) || !ReadVector(j, "size", at, part.size, error, true) ||
        !ReadVector(j, "turn", at, part.turn, error, false))
        return false;
    // The size becomes the shape's local scale, where a zero would flatten it and a negative
    // number would mirror it.
    if (!(part.size.x > 0.0f && part.size.y > 0.0f && part.size.z > 0.0f))
        return Fail(error, at, "every number of \"size\" must be above 0");
    if (!j.contains("mat") || !j["mat"].is_string()) return Fail(error, at, "\"mat\" is missing");
    part.material = j["mat"].get<std::string>();
    // BuildTemplate fetches this name with at(), which throws when it is absent, so an unknown
    // material has to be caught here. "paint" is let through because BuildCarTemplates adds it
    // itself.
    if (part.material != kPaint && !models.materials.contains(part.material))
        return Fail(error, at, "\"mat\" \"" + part.material + "\" is neither \"paint\" nor one of \"materials\"");
    return true;
}

bool ReadCar(const Json& j, const std::string& where, const CarModels& models, CarModel& car, std::string& error) {
    if (!j.is_object()) return Fail(error, where, "a car must be an object");
    if (!j.contains("name") || !j["name"].is_string()) return Fail(error, where, "a car needs a \"name\"");
    car.name = j["name"].get<std::string>();
    const std::string at = where + " \"" + car.name + "\"";
    std::string animation = "bob";
    // "bob" stands when the key is absent. When OptionalText reports failure the text is emptied,
    // so it matches neither name and ends in the error below.
    if (!engine::OptionalText(j, "animation", animation)) animation.clear();
    if (animation == "bob")
        car.animation = CarAnimation::Bob;
    else if (animation == "wheels")
        car.animation = CarAnimation::Wheels;
    else
        return Fail(error, at, "\"animation\" must be \"bob\" or \"wheels\"");
    if (!j.contains("body") || !j["body"].is_array() || j["body"].empty())
        return Fail(error, at, "\"body\" must list the car's parts");
    // The limit is checked before any part is read, so an oversized list is refused without
    // building it.
    if (j["body"].size() > kMaxCarParts)
        return Fail(error, at,
                    "\"body\" lists " + std::to_string(j["body"].size()) + " parts; a car has at most " +
                        std::to_string(kMaxCarParts));
    for (std::size_t i = 0; i < j["body"].size(); ++i) {
        CarPart part;
        if (!ReadPart(j["body"][i], at + " part " + std::to_string(i), models, part, error)) return false;
        car.body.push_back(std::move(part));
    }
    if (!j.contains("wheels") || !j["wheels"].is_object()) return Fail(error, at, "\"wheels\" is missing");
    const Json& w = j["wheels"];
    if (!ReadPositive(w, "diameter", at + " wheels", car.wheelDiameter, error) ||
        !ReadPositive(w, "width", at + " wheels", car.wheelWidth, error))
        return false;
    // The list must exist but may be empty; a car without wheels passes.
    if (!w.contains("at") || !w["at"].is_array()) return Fail(error, at + " wheels", "\"at\" must list wheel centres");
    if (w["at"].size() > kMaxCarWheels)
        return Fail(error, at + " wheels",
                    "\"at\" lists " + std::to_string(w["at"].size()) + " wheels; a car has at most " +
                        std::to_string(kMaxCarWheels));
    for (std::size_t i = 0; i < w["at"].size(); ++i) {
        // ReadVector looks its value up by key, so each bare [x, y, z] is wrapped in a small
        // object under "at" to go through the same checks.
        Json holder = {{"at", w["at"][i]}};
        Vector3 centre;
        if (!ReadVector(holder, "at", at + " wheel " + std::to_string(i), centre, error, true)) return false;
        car.wheels.push_back(centre);
    }
    return true;
}

GameObject* Shape(engine::Engine& engine, const std::string& name, engine::Transform* parent, engine::MeshKind mesh,
                  Vector3 at, Vector3 size, Vector3 turn, const engine::MaterialRef& material) {
    GameObject* o = engine.CreateObject(name, parent);
    o->transform().setLocalPosition(at);
    // Children would inherit this scale, so shapes are used as leaves and anything that needs
    // children hangs from an unscaled object instead.
    o->transform().setLocalScale(size);
    o->transform().setLocalEulerAngles(turn);
    auto* renderer = o->AddComponent<engine::MeshRenderer>();
    renderer->mesh = mesh;
    renderer->sharedMaterial = material;
    return o;
}

// Used both for the wheel objects and for the tracks that turn them; the two must agree or the
// animation finds no wheel.
std::string WheelName(std::size_t i) { return "Wheel" + std::to_string(i); }

// The body rocks up and down a little, for as long as the model shows.
std::shared_ptr<engine::AnimatorController> Bob() {
    auto c = std::make_shared<engine::AnimatorController>();
    // The keys run from 0 up to 0.04 at 0.25 s and back to 0 at 0.5 s. First and last are equal,
    // so the loop has no jump. The track sets the local position of the animated object itself, so
    // that object must rest at the origin, as BuildTemplate leaves it.
    c->states.push_back(engine::Looping(
        engine::Keys("Drive", "", AnimProperty::LocalPosition,
                     {{0.0f, {0, 0, 0}}, {kBobSeconds * 0.5f, {0, kBobHeight, 0}}, {kBobSeconds, {0, 0, 0}}})));
    c->defaultState = "Drive";
    return c;
}

// Every wheel turns about its axle (x), forwards.
std::shared_ptr<engine::AnimatorController> TurnWheels(std::size_t wheels) {
    engine::AnimClip drive;
    drive.name = "Drive";
    drive.loop = true;
    // The tracks of all wheels are moved into one clip, so a single animator turns them together.
    // Each goes from 0 to 360 degrees in 0.6 s, and as both ends are the same pose the loop shows
    // no seam.
    for (std::size_t i = 0; i < wheels; ++i)
        for (engine::AnimTrack& t :
             engine::Move("", WheelName(i), AnimProperty::LocalEuler, {0, 0, 0}, {360, 0, 0}, kWheelTurnSeconds).tracks)
            drive.tracks.push_back(std::move(t));
    auto c = std::make_shared<engine::AnimatorController>();
    c->states.push_back(std::move(drive));
    c->defaultState = "Drive";
    return c;
}

void Wheel(engine::Engine& engine, engine::Transform* parent, const CarModel& car, std::size_t i,
           const engine::MaterialRef& tyre, const engine::MaterialRef& rim) {
    // The holder takes the wheel's position and the animated turn, while scale and fixed rotation
    // stay on its children. Animating the tyre itself would overwrite the 90 degrees that lay it
    // on its side.
    GameObject* holder = engine.CreateObject(WheelName(i), parent);
    holder->transform().setLocalPosition(car.wheels[i]);
    const float d = car.wheelDiameter, w = car.wheelWidth;
    // A cylinder stands along y: laid on its side, across the car.
    Shape(engine, "Tyre", &holder->transform(), engine::MeshKind::Cylinder, {}, {d, w, d}, {0, 0, 90}, tyre);
    // A wheel at x = -0.8 gets its hub on the negative side; x = 0 counts as positive. With a
    // width of 0.2 the hub's centre lies 0.11 from the wheel's centre. For a diameter of 0.5 it is
    // 0.36 high and 0.09 deep, a narrow bar whose turning can be seen, unlike that of a plain
    // round tyre.
    const float side = car.wheels[i].x < 0.0f ? -1.0f : 1.0f;  // the hub faces outwards
    Shape(engine, "Hub", &holder->transform(), engine::MeshKind::Box, {side * (w * 0.5f + 0.01f), 0, 0},
          {0.03f, d * 0.72f, d * 0.18f}, {}, rim);
}

GameObject* BuildTemplate(engine::Engine& engine, const CarModel& car,
                          const std::map<std::string, engine::MaterialRef>& materials) {
    GameObject* model = engine.CreateTemplate(car.name);
    auto build = [&](const char* name) { return engine.CreateObject(name, &model->transform()); };
    const bool bob = car.animation == CarAnimation::Bob;
    // The animated part is created first and carries the animator: the body for a bobbing car, the
    // wheels' parent for a car with turning wheels. The wheels are built straight under "Wheels",
    // where the clip's names look for them.
    GameObject* first = build(bob ? "Body" : "Wheels");
    GameObject* second = build(bob ? "Wheels" : "Body");
    GameObject* body = bob ? first : second;
    GameObject* wheels = bob ? second : first;
    first->AddComponent<engine::Animator>()->controller = bob ? Bob() : TurnWheels(car.wheels.size());
    // at() throws on an unknown name. Models from ParseCarModels cannot cause that, as it checked
    // every part's material and the presence of "tyre" and "rim".
    for (const CarPart& p : car.body)
        Shape(engine, p.name, &body->transform(), p.shape, p.at, p.size, p.turn, materials.at(p.material));
    for (std::size_t i = 0; i < car.wheels.size(); ++i)
        Wheel(engine, &wheels->transform(), car, i, materials.at("tyre"), materials.at("rim"));
    return model;
}

}  // namespace

bool ParseCarModels(const std::string& text, const std::string& origin, CarModels& out, std::string& error) {
    Json j;
    if (std::string why; !engine::ParseJsonText(text, j, why)) return Fail(error, origin, why);
    if (!j.is_object()) return Fail(error, origin, "must be an object with \"materials\" and \"cars\"");
    // Everything is collected in a local value and moved to out at the very end, so a failed parse
    // leaves the caller's models untouched.
    CarModels models;
    if (!j.contains("materials") || !j["materials"].is_object())
        return Fail(error, origin, "\"materials\" must map names to [r, g, b]");
    for (const auto& [name, rgb] : j["materials"].items()) {
        // A listed "paint" would replace the player's material in the map BuildCarTemplates fills.
        if (name == kPaint) return Fail(error, origin, "\"paint\" is the player's colour and cannot be listed");
        std::uint8_t b[3] = {};
        bool bytes = rgb.is_array() && rgb.size() == 3;
        // The loop stops at the first number that is not a byte, and a value that is not a list of
        // three never enters it.
        for (std::size_t i = 0; bytes && i < 3; ++i) bytes = engine::ByteValue(rgb[i], b[i]);
        if (!bytes) return Fail(error, origin, "material \"" + name + "\" must be [r, g, b] with each from 0 to 255");
        models.materials[name] = engine::Color::FromBytes(b[0], b[1], b[2]);
    }
    // Every wheel uses these two even if no part names them, so they are demanded up front.
    for (const char* needed : {"tyre", "rim"})
        if (!models.materials.contains(needed))
            return Fail(error, origin, std::string("\"materials\" needs \"") + needed + "\" for the wheels");
    if (!j.contains("cars") || !j["cars"].is_array() || j["cars"].empty())
        return Fail(error, origin, "\"cars\" must list the cars");
    // Counted before the cars are read, like the parts and wheels of a single car.
    if (j["cars"].size() > kMaxCarModels)
        return Fail(error, origin,
                    "\"cars\" lists " + std::to_string(j["cars"].size()) + " cars; the shop holds at most " +
                        std::to_string(kMaxCarModels));
    for (std::size_t i = 0; i < j["cars"].size(); ++i) {
        CarModel car;
        if (!ReadCar(j["cars"][i], origin + " car " + std::to_string(i), models, car, error)) return false;
        models.cars.push_back(std::move(car));
    }
    out = std::move(models);
    return true;
}

bool LoadCarModels(const std::filesystem::path& file, CarModels& out, std::string& error) {
    return engine::LoadAssetFile(file, out, error, &ParseCarModels);
}

bool CarModelsFitRecord(const CarModels& models, std::size_t recordCars, std::string& error) {
    // The counts must be equal: 9 models for 10 cars fail, and so do 11. On success error is not
    // touched.
    if (models.cars.size() == recordCars) return true;
    error = std::string(kCarModelsFile) + ": " + std::to_string(models.cars.size()) + " car models for the " +
            std::to_string(recordCars) + " cars of the initial record; give every car of the record one model";
    return false;
}

std::vector<GameObject*> BuildCarTemplates(engine::Engine& engine, const CarModels& models,
                                           const engine::MaterialRef& paint) {
    // The caller's paint goes in as it is, not as a copy, so all painted parts of all cars share
    // one material and a change of its colour shows on each of them.
    std::map<std::string, engine::MaterialRef> materials{{kPaint, paint}};
    // One material is made per listed name and shared by every part, tyre and rim that uses it.
    for (const auto& [name, color] : models.materials)
        materials[name] = std::make_shared<engine::Material>("Car " + name, color);
    std::vector<GameObject*> templates;
    // Templates come out in the order of models.cars, so an index into one list fits the other.
    for (const CarModel& car : models.cars) templates.push_back(BuildTemplate(engine, car, materials));
    return templates;
}

}  // namespace zestrun
