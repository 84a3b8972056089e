// The car models of assets/cars.json: read and checked, built as templates
// that the colour theme paints, each one shaped its own way and animated by
// its first child; and the game refusing a file that does not fit the record.
#include "game/assets/car_models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "shop/shop_fixture.h"
#include "support/quiet_log.h"

namespace zestrun::shop_test {
namespace {

// Runs the shipped car file, broken variants of it and a replaced asset through the same reading
// code the game uses. The first test follows good data all the way: the file is parsed into
// models, the models become templates, and a copy of each template is animated for a few frames.
// The second feeds hand-built text straight to the parser and compares the reason it gives. The
// third swaps the asset before launch, because the number of cars can be judged only against the
// player record.
CarModels GameModels() {
    CarModels models;
    std::string error;
    EXPECT_TRUE(LoadCarModels(std::filesystem::path(ZESTRUN_SOURCE_ASSETS) / kCarModelsFile, models, error)) << error;
    return models;
}

// A model's shape as a set of (primitive, size) of all its parts, rounded to centimetres.
std::multiset<std::string> Shape(const engine::GameObject& model) {
    std::vector<engine::MeshRenderer*> parts;
    model.GetComponentsInChildren<engine::MeshRenderer>(parts, engine::GameObject::Inactive::Include);
    // A multiset keeps duplicates and sorts them, so four equal wheels count as four entries and
    // the order of the children does not matter.
    std::multiset<std::string> shape;
    for (const engine::MeshRenderer* r : parts) {
        const engine::Vector3 s = r->transform().localScale();
        const engine::Vector3 p = r->transform().localPosition();
        // The key also holds the part's local height, but not its x or z, so two cars that differ
        // only in where parts sit sideways or lengthwise count as alike. Rounding hides
        // differences below a centimetre: scales of 0.400 and 0.404 both give 40.
        shape.insert(std::to_string(static_cast<int>(r->mesh)) + " " + std::to_string(std::lround(s.x * 100)) + " " +
                     std::to_string(std::lround(s.y * 100)) + " " + std::to_string(std::lround(s.z * 100)) + " " +
                     std::to_string(std::lround(p.y * 100)));
    }
    return shape;
}

TEST(CarModelsTest, EveryCarIsPaintedInThePlayerColourShapedItsOwnWayAndAnimated) {
    testing_support::QuietLog quiet;
    const CarModels models = GameModels();
    ASSERT_EQ(models.cars.size(), 6u);
    engine::Engine engine;
    const auto paint = std::make_shared<engine::Material>("Player");
    const std::vector<engine::GameObject*> templates = BuildCarTemplates(engine, models, paint);
    // Fatal on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(templates.size(), models.cars.size());

    // Equal shapes collapse into one entry, so two cars built alike would leave five entries for
    // six templates.
    std::set<std::multiset<std::string>> shapes;
    for (std::size_t i = 0; i < templates.size(); ++i) {
        SCOPED_TRACE(models.cars[i].name);
        const engine::GameObject& model = *templates[i];
        EXPECT_TRUE(model.isTemplate());
        EXPECT_EQ(model.name(), models.cars[i].name);
        shapes.insert(Shape(model));

        std::vector<engine::MeshRenderer*> parts;
        model.GetComponentsInChildren<engine::MeshRenderer>(parts, engine::GameObject::Inactive::Include);
        // The pointers are compared, not the colours: a part with its own material of the same
        // colour would not follow a later change to the player material.
        EXPECT_GE(std::count_if(parts.begin(), parts.end(), [&](auto* r) { return r->sharedMaterial == paint; }), 1)
            << "the paint is the player material, so the colour theme paints the car";
        const int wheels = static_cast<int>(
            std::count_if(parts.begin(), parts.end(), [](auto* r) { return r->gameObject()->name() == "Tyre"; }));
        EXPECT_EQ(wheels, 4);

        // A copy drives: its first child moves (the body bobs, or the wheels turn).
        engine::GameObject* copy = engine.Instantiate(model);
        engine::Transform* first = copy->transform().GetChild(0);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(first->gameObject()->GetComponent<engine::Animator>(), nullptr) << "the first child animates";
        // A bobbing car moves its first child itself. Otherwise the first child is the parent of
        // the wheels and stays put while they turn, so one of its children has to be watched.
        engine::Transform* moving =
            models.cars[i].animation == CarAnimation::Bob ? first : first->GetChild(0);  // the body, or a wheel
        // Position and angles are summed into one vector, so the same check notices a bob, which
        // changes the position, and a turn, which changes the angles.
        const engine::Vector3 before = moving->localPosition() + moving->localEulerAngles();
        // Nine steps of 1/60 s advance the animation by 0.15 s.
        for (int f = 0; f < 9; ++f) engine.RunFrame(1.0 / 60.0);
        const engine::Vector3 after = moving->localPosition() + moving->localEulerAngles();
        EXPECT_GT((after - before).magnitude(), 1e-3f) << "the model's first child animates it";
    }
    EXPECT_EQ(shapes.size(), templates.size()) << "no two cars are built alike";
}

TEST(CarModelsTest, ABadFileIsRefusedWithThePlaceAndTheReason) {
    // A small valid car that the cases below damage in one place each. Its single wheel is enough
    // for the parser; the four tyres are a demand on the shipped cars.
    const std::string car =
        R"({"name": "Box", "body": [{"name": "Chassis", "shape": "box", "at": [0, 0.4, 0], "size": [1, 0.4, 2], "mat": "paint"}],)"
        R"( "wheels": {"diameter": 0.5, "width": 0.2, "at": [[-0.6, 0.25, 0.7]]}})";
    const std::string materials = R"("materials": {"tyre": [30, 30, 30], "rim": [200, 200, 200]})";
    auto file = [&](const std::string& m, const std::string& c) { return "{" + m + ", \"cars\": [" + c + "]}"; };
    // Changes the first match in a copy, so the cases do not affect each other. The text in `from`
    // must occur in the car, otherwise find gives npos and replace throws std::out_of_range.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string c = car;
        c.replace(c.find(from), from.size(), to);
        return file(materials, c);
    };
    // Several numbers sit just outside a type's range. 4294967326 is 2^32 + 30, which would pass
    // as a colour value of 30 if cut to 32 bits. 1e999 is too large for a double, while 3.5e39 and
    // 1e39 fit a double but not a float, so they get past the JSON reader and must be refused by
    // the field's own check.
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"{\"cars\": [", "cars.json: not valid JSON"},
        {file(R"("materials": {"tyre": [30, 30, 30]})", car), "\"materials\" needs \"rim\" for the wheels"},
        {file(R"("materials": {"tyre": [30, 30, 300], "rim": [1, 1, 1]})", car), "material \"tyre\" must be [r, g, b]"},
        {file(R"("materials": {"paint": [1, 1, 1], "tyre": [1, 1, 1], "rim": [1, 1, 1]})", car),
         "\"paint\" is the player's colour"},
        {"{" + materials + ", \"cars\": []}", "\"cars\" must list the cars"},
        {replaced("\"box\"", "\"cone\""), "car 0 \"Box\" part 0 \"Chassis\": \"shape\" must be box"},
        {replaced("[1, 0.4, 2]", "[1, 0, 2]"), "\"Chassis\": every number of \"size\" must be above 0"},
        {replaced("[0, 0.4, 0]", "[0, 0.4]"), "\"Chassis\": \"at\" must be [x, y, z]"},
        {replaced("\"paint\"", "\"chrome\""), "\"mat\" \"chrome\" is neither \"paint\" nor one of \"materials\""},
        {replaced("\"body\"", "\"animation\": \"spin\", \"body\""), "\"animation\" must be \"bob\" or \"wheels\""},
        {replaced("\"diameter\": 0.5", "\"diameter\": -1"), "wheels: \"diameter\" must be a number above 0"},
        {replaced("\"body\"", "\"animation\": 7, \"body\""), "\"animation\" must be \"bob\" or \"wheels\""},
        {file(R"("materials": {"tyre": [4294967326, 30, 30], "rim": [1, 1, 1]})", car),
         "material \"tyre\" must be [r, g, b]"},
        {replaced("0.5", "1e999"), "cars.json: not valid JSON: number overflow"},
        {replaced("[0, 0.4, 0]", "[0, 3.5e39, 0]"), "\"Chassis\": \"at\""},
        {replaced("\"diameter\": 0.5", "\"diameter\": 1e39"), "wheels: \"diameter\" must be a number above 0"},
        {replaced("\"name\": \"Box\",", "\"name\": \"Box\", \"name\": \"Bin\","),
         "cars.json: not valid JSON: the key \"name\" in \"cars\" appears twice in one object"},
        {[&] {
             std::string parts = R"({"name": "P", "shape": "box", "at": [0, 0, 0], "size": [1, 1, 1], "mat": "paint"})";
             std::string body = parts;
             // The list starts with one part and the loop adds kMaxCarParts more, which makes 65
             // with a limit of 64: the smallest count that is refused.
             for (std::size_t i = 0; i < kMaxCarParts; ++i) body += "," + parts;
             // Cuts out the whole body list, from its opening bracket to the bracket before
             // "wheels"; the + 1 takes in that closing bracket.
             return replaced(car.substr(car.find("[{\"name\": \"Chassis\""),
                                        car.find("], \"wheels\"") - car.find("[{\"name\": \"Chassis\"") + 1),
                             "[" + body + "]");
         }(),
         "car 0 \"Box\": \"body\" lists 65 parts; a car has at most 64"},
        {"{\"cars\": " + std::string(100, '[') + std::string(100, ']') + "}",
         "cars.json: not valid JSON: nested deeper"},
    };
    for (const auto& c : cases) {
        CarModels out;
        std::string error;
        EXPECT_FALSE(ParseCarModels(c.text, "cars.json", out, error)) << c.text;
        // A substring is enough here, so a case can name just the part of the message that tells
        // it apart.
        EXPECT_NE(error.find(c.error), std::string::npos) << "error: " << error << "\nexpected: " << c.error;
    }
    // The undamaged text has to pass, which shows that the refusals above come from the damage and
    // not from the base car.
    CarModels out;
    std::string error;
    EXPECT_TRUE(ParseCarModels(file(materials, car), "cars.json", out, error)) << error;
}

class CarModelsGameTest : public ShopFixture {};

TEST_F(CarModelsGameTest, TheGameRefusesToStartWithoutAModelForEveryCar) {
    // This file is well formed and even its empty wheel list is accepted, so the launch fails on
    // the count alone: one model against six cars.
    ReplaceAsset("cars.json",
                 R"({"materials": {"tyre": [30, 30, 30], "rim": [200, 200, 200]}, "cars": [)"
                 R"({"name": "Lone", "body": [{"name": "B", "shape": "box", "at": [0, 0.4, 0],)"
                 R"( "size": [1, 0.4, 2], "mat": "paint"}], "wheels": {"diameter": 0.5, "width": 0.2, "at": []}}]})");
    std::string error;
    EXPECT_FALSE(TryLaunch(error));
    EXPECT_EQ(error,
              "cars.json: 1 car models for the 6 cars of the initial record; give every car of the record "
              "one model");
}

}  // namespace
}  // namespace zestrun::shop_test
