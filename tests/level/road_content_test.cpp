// The road content: reading and checking assets/roads.json, the objects the
// builder makes from it, a car driving through every block, and the whole
// road laid in a running scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "drive_through.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/services/services.h"
#include "engine/system/prefs.h"
#include "engine/ui/graphic.h"
#include "game/level/road_builder.h"
#include "game/player/coin_script.h"
#include "game/player/obstacle_script.h"
#include "game/state/player_data_manager.h"
#include "support/game_parts.h"
#include "support/quiet_log.h"

namespace zestrun {
namespace {

using engine::GameObject;
using engine::Vector3;
using level_test::CarModel;
using level_test::CrashFootprints;
using level_test::DriveThrough;
using level_test::Footprint;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using Json = nlohmann::json;

// The file in the source tree, so an edit to the road content is tested as it stands. The fixture
// below and the scene test at the end load it too.
const std::filesystem::path kShipped = std::filesystem::path(ZESTRUN_SOURCE_ASSETS) / kRoadContentFile;

// Visits an object before its children, depth first, starting with the root itself. Inactive
// objects are visited too, since nothing here looks at that state.
void Walk(GameObject& o, const std::function<void(GameObject&)>& visit) {
    visit(o);
    for (engine::Transform* child : o.transform().children()) Walk(*child->gameObject(), visit);
}

// Collects the objects with this tag in the order of Walk, the root included. The pointers are
// borrowed from the scene and last no longer than the objects do.
std::vector<GameObject*> Tagged(GameObject& root, const char* tag) {
    std::vector<GameObject*> found;
    Walk(root, [&](GameObject& o) {
        if (o.CompareTag(tag)) found.push_back(&o);
    });
    return found;
}

// The same search by component: it lists the objects that carry a T, not the components
// themselves.
template <class T>
std::vector<GameObject*> With(GameObject& root) {
    std::vector<GameObject*> found;
    Walk(root, [&](GameObject& o) {
        if (o.GetComponent<T>()) found.push_back(&o);
    });
    return found;
}

// ---------------------------------------------------------------------------
// Reading the file

// A small file that passes every check: 4 blocks per grade, one bonus block.
Json SmallContent() {
    // Twelve blocks in the order Easy, Medium, Hard, so positions 0 to 3, 4 to 7 and 8 to 11 hold
    // one grade each. The refusal cases below rely on these positions and on names such as
    // "Easy0", so a change here has to be carried over to their messages.
    Json roads = Json::array();
    for (const char* grade : {"Easy", "Medium", "Hard"})
        for (int i = 0; i < 4; ++i)
            roads.push_back({{"name", std::string(grade) + std::to_string(i)},
                             {"grade", grade},
                             {"continue", {0.5}},
                             {"items", {{{"kind", "box"}, {"at", {0, 10}}, {"size", {1, 1, 1}}, {"mat", "crash"}}}}});
    // The outermost braces make a list with one block in it. The JSON library turns a brace list
    // into an object when its entries are all pairs that start with a text; {0, 2} starts with a
    // number and stays a list.
    Json bonus = {{{"name", "Bonus"},
                   {"continue", {0.5}},
                   {"items", {{{"kind", "coins"}, {"from", {0, 2}}, {"to", {0, 18}}, {"count", 5}}}}}};
    return {{"lengthOfRoad", 20}, {"roadWidth", 10}, {"roads", roads}, {"bonus", bonus}};
}

TEST(RoadContentFile, TheShippedFileHoldsEnoughBlocksOfEveryGrade) {
    RoadContent content;
    std::string error;
    ASSERT_TRUE(LoadRoadContent(kShipped, content, error)) << error;
    const int n = static_cast<int>(content.roads.size());
    EXPECT_GE(n, 24);
    for (const RoadGrade g : {RoadGrade::Easy, RoadGrade::Medium, RoadGrade::Hard})
        EXPECT_GE(RangeOf(g, n).size(), 8) << GradeName(g);
    EXPECT_GE(content.bonus.size(), 4u);
    // The manager's default and the file state the same length in two places; changing one alone
    // fails here.
    EXPECT_EQ(content.lengthOfRoad, RoadManager{}.LengthOfRoad);
    EXPECT_GE(content.roadWidth / 2, 4.5f);                  // the car's centre keeps within MinX and MaxX = +-4.5
    EXPECT_GE(content.endLength - content.finishAt, 75.0f);  // 5 s at 15 units a second after the finish
}

// Each row changes a fresh copy of the small file and names a part of the message it must cause.
// The message also has to start with the file's name, so that a reader knows which file to mend.
TEST(RoadContentFile, AFileThatBreaksARuleIsRefusedWithTheReason) {
    const struct {
        const char* what;
        std::function<void(Json&)> change;
        const char* error;
    } cases[] = {
        {"a grade out of order", [](Json& j) { j["roads"][0]["grade"] = "Hard"; },
         "roads[0] \"Easy0\" is marked Hard, but with 12 blocks positions 0 to 3 are Easy"},
        {"a grade too small", [](Json& j) { j["roads"].erase(11); }, "every grade needs at least 4"},
        {"an unknown grade", [](Json& j) { j["roads"][2]["grade"] = "Tricky"; }, "\"grade\" must be"},
        {"a number for a grade", [](Json& j) { j["roads"][2]["grade"] = 2; }, "roads[2] \"Easy2\": \"grade\" must be"},
        {"a number for the kind of a nested item",
         [](Json& j) {
             // The slide itself is valid and the bad kind sits in its inner list, so the check has
             // to go down into groups.
             j["roads"][5]["items"][0] = {
                 {"kind", "slide"}, {"at", {0, 10}},
                 {"from", -1},      {"to", 1},
                 {"period", 2},     {"items", {{{"kind", 4}, {"at", {0, 0}}, {"size", {1, 1, 1}}, {"mat", "crash"}}}}};
         },
         "\"kind\" must be a text"},
        {"an unknown kind", [](Json& j) { j["roads"][1]["items"][0]["kind"] = "ramp"; },
         "roads[1] \"Easy1\" items[0]: unknown kind \"ramp\""},
        {"a size below zero",
         [](Json& j) {
             j["roads"][0]["items"][0]["size"] = {1, -1, 1};
         },
         "\"size\""},
        {"an obstacle off the road",
         [](Json& j) {
             // The road is 10 wide, so its edge lies at x = 5; a box 1 wide at x = 6 spans 5.5 to
             // 6.5.
             j["roads"][0]["items"][0]["at"] = {6, 10};
         },
         "off the road"},
        {"an obstacle past the block",
         [](Json& j) {
             // Blocks are 20 long here, so z = 25 would put the box into whatever follows this
             // one.
             j["roads"][0]["items"][0]["at"] = {0, 25};
         },
         "outside the block"},
        {"lifted but not floating", [](Json& j) { j["roads"][0]["items"][0]["y"] = 1; }, "would drop at the start"},
        {"an unknown material", [](Json& j) { j["roads"][0]["items"][0]["mat"] = "glass"; }, "\"mat\""},
        {"no continue point", [](Json& j) { j["roads"][0].erase("continue"); }, "\"continue\""},
        {"three continue points",
         [](Json& j) {
             j["roads"][0]["continue"] = {1, 2, 3};
         },
         "one or two"},
        {"no bonus block", [](Json& j) { j["bonus"] = Json::array(); }, "\"bonus\" must be a list of blocks"},
        {"two blocks of one name", [](Json& j) { j["roads"][1]["name"] = "Easy0"; }, "two blocks are named"},
        {"a swing past the horizontal",
         [](Json& j) {
             // The angle is the limit itself: 90 is refused, so the allowed range ends below it.
             j["roads"][0]["items"][0] = {{"kind", "swing"}, {"at", {0, 10}}, {"pivot", 4},
                                          {"angle", 90},     {"period", 2},   {"items", Json::array()}};
         },
         "below 90 degrees"},
        {"a group that never moves on",
         [](Json& j) {
             j["roads"][0]["items"][0] = {{"kind", "slide"}, {"at", {0, 10}}, {"from", -1},
                                          {"to", 1},         {"period", 0},   {"items", Json::array()}};
         },
         "\"period\" must be above 0"},
        {"coins off the road",
         [](Json& j) {
             // Both ends lie at x = 4, inside the edge at 5. It is the bulge of 3 that carries
             // coins across it, so checking the end points would not be enough.
             j["bonus"][0]["items"][0] = {
                 {"kind", "arc"}, {"from", {4, 2}}, {"to", {4, 18}}, {"bulge", 3}, {"count", 5}};
         },
         "the arc leaves the road"},
        {"a text where a number goes", [](Json& j) { j["lengthOfRoad"] = "20"; }, "\"lengthOfRoad\" must be a number"},
        // Bounds and numbers that do not fit: each of these used to be taken.
        {"1,004 copies of one cylinder in a block (1.4 GB and seconds to the first frame)",
         [](Json& j) {
             // The copies are identical and valid, which leaves their number as the reason for the
             // refusal.
             const Json cylinder = {{"kind", "cylinder"}, {"at", {0, 10}}, {"size", {1, 2}}, {"mat", "crash"}};
             j["roads"][0]["items"] = Json::array();
             for (int i = 0; i < 1004; ++i) j["roads"][0]["items"].push_back(cylinder);
         },
         "roads[0] \"Easy0\": 1004 items, more than the 64 a block may hold"},
        {"a row and stacks past the obstacles of a block",
         [](Json& j) {
             // Two items that build 40 spheres and 30 boxes: the limit counts the obstacles that
             // come out, not the entries. The row's 40 pass alone, so the message names items[1],
             // where the sum reaches 70.
             Json xs = Json::array();
             for (int i = 0; i < 40; ++i) xs.push_back(-4 + 0.2 * i);
             j["roads"][0]["items"] = {
                 {{"kind", "row"}, {"shape", "sphere"}, {"xs", xs}, {"z", 8}, {"size", 0.2}, {"mat", "crash"}},
                 {{"kind", "stack"}, {"at", {0, 14}}, {"size", {1, 1, 1}}, {"count", 30}, {"mat", "bump"}}};
         },
         "items[1]: 70 obstacles, more than the 64 a block may hold"},
        {"coins past the coins of a block",
         [](Json& j) {
             // 200 is the largest count one item may ask for, so each line of coins passes by
             // itself and their sum of 400 breaks the block's limit.
             const Json coins = {{"kind", "coins"}, {"from", {0, 2}}, {"to", {0, 18}}, {"count", 200}};
             j["bonus"][0]["items"] = {coins, coins};
         },
         "400 coins, more than the 256 a block may hold"},
        {"a group of too many items",
         [](Json& j) {
             // The block holds a single item, the group, so its own item limit is met; the 65
             // balls inside have to be counted separately.
             const Json ball = {{"kind", "sphere"}, {"at", {0, 0}}, {"size", 0.5}, {"mat", "crash"}};
             j["roads"][0]["items"] = {{{"kind", "turn"}, {"at", {0, 10}}, {"period", 2}, {"items", Json::array()}}};
             for (int i = 0; i < 65; ++i) j["roads"][0]["items"][0]["items"].push_back(ball);
         },
         "65 items, more than the 64"},
        {"more blocks than a road may have",
         [](Json& j) {
             while (j["bonus"].size() <= kMaxBlocks) j["bonus"].push_back(j["bonus"][0]);
         },
         "\"bonus\" lists 257 blocks; at most 256"},
        {"a length past the float range (level 1 never ended)", [](Json& j) { j["lengthOfRoad"] = 1e39; },
         "\"lengthOfRoad\" must be a number within the range of a 32-bit float"},
        {"a place past the float range",
         [](Json& j) {
             // The product, -3.5e39, is an ordinary double but beyond the largest float, about
             // 3.4e38. The check therefore has to come before or at the narrowing to float, where
             // the value would no longer be finite.
             j["roads"][0]["items"][0]["at"] = {0, -3.5e38 * 10};
         },
         "\"at\" must be finite"},
        {"a size past the float range",
         [](Json& j) {
             j["roads"][0]["items"][0]["size"] = {1, 1e300, 1};
         },
         "\"size\""},
        {"a count past 32 bits", [](Json& j) { j["bonus"][0]["items"][0]["count"] = 4294967297u; },
         "\"count\" must be a whole number from 1 to 200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh document for each row keeps one row's damage out of the next.
        Json j = SmallContent();
        c.change(j);
        RoadContent content;
        std::string error;
        // The document goes through text, so the parser meets the same input as from a file,
        // number formats included.
        EXPECT_FALSE(ParseRoadContent(j.dump(), "roads.json", content, error));
        EXPECT_THAT(error, StartsWith("roads.json"));
        EXPECT_THAT(error, HasSubstr(c.error));
    }

    // The unchanged document must pass. Without this a mistake in SmallContent could have every
    // row refused for a reason of its own.
    RoadContent content;
    std::string error;
    EXPECT_TRUE(ParseRoadContent(SmallContent().dump(), "roads.json", content, error)) << error;
    // The text breaks off after 11 characters, so the parser reports the place where the next one
    // should be, column 12.
    EXPECT_FALSE(ParseRoadContent("{\"roads\": [", "roads.json", content, error));
    EXPECT_THAT(error, StartsWith("roads.json: not valid JSON: parse error at line 1, column 12"));
    // Whole documents: nothing after the value, not even behind a NUL, and no key twice.
    const std::string good = SmallContent().dump();
    // The NUL is added as a string of length 1, because a literal read as a C string would end at
    // it. In the last row substr(1) drops the opening brace, so the handwritten key and the one in
    // the document land in the same object.
    for (const auto& [text, reason] : std::vector<std::pair<std::string, std::string>>{
             {good + std::string(1, '\0') + "garbage", "not valid JSON: a NUL byte at line 1"},
             {good + " {}", "not valid JSON: parse error"},
             {"{\"lengthOfRoad\": 20, " + good.substr(1), "not valid JSON: the key \"lengthOfRoad\" appears twice"},
         }) {
        EXPECT_FALSE(ParseRoadContent(text, "roads.json", content, error));
        EXPECT_THAT(error, StartsWith("roads.json: " + reason));
    }
    // Reading from disk puts the path as it was given into the message, not just the file's name.
    EXPECT_FALSE(LoadRoadContent("/nonexistent/roads.json", content, error));
    EXPECT_EQ(error, "/nonexistent/roads.json: no such file");
}

// ---------------------------------------------------------------------------
// The objects built from the shipped file

class BuiltContentTest : public ::testing::Test {
protected:
    // The file is read once for the whole suite, and the tests only read the result. What is built
    // from it belongs to a single test, since SetUp fills that test's own engine.
    static void SetUpTestSuite() {
        std::string error;
        content_ = std::make_unique<RoadContent>();
        ASSERT_TRUE(LoadRoadContent(kShipped, *content_, error)) << error;
    }
    // Frees the content at the end of the suite instead of leaving it to the destruction of
    // statics when the program ends.
    static void TearDownTestSuite() { content_.reset(); }

    void SetUp() override {
        ASSERT_TRUE(content_);
        road_ = BuildRoad(engine_, *content_, materials_, nullptr);
    }

    // Turns the manager's handles into plain pointers, in list order. They are valid as long as
    // this test's engine keeps the templates.
    std::vector<GameObject*> Blocks(bool bonus) const {
        std::vector<GameObject*> blocks;
        for (const auto& h : bonus ? road_.manager->BonusRoads : road_.manager->Roads) blocks.push_back(h.get());
        return blocks;
    }
    // Ordinary blocks come first, then the bonus blocks, for rules that hold for both kinds.
    std::vector<GameObject*> AllBlocks() const {
        std::vector<GameObject*> all = Blocks(false);
        for (GameObject* b : Blocks(true)) all.push_back(b);
        return all;
    }
    // Counts by material object. Obstacles in the player's colour carry the same tag but do not
    // crash the car, so the tag alone would count too many.
    int CrashObstacles(GameObject& block) const {
        int n = 0;
        for (GameObject* o : Tagged(block, "Obstacle"))
            n += o->GetComponent<engine::MeshRenderer>()->sharedMaterial == materials_.obstacle;
        return n;
    }
    // Holds a crash obstacle under a moving parent.
    bool MovesCrashObstacles(GameObject& block) const {
        // Looks at the direct parent, which is where an obstacle's moving group sits. The parent
        // is read without a null check because an obstacle is below its block.
        for (GameObject* o : Tagged(block, "Obstacle"))
            if (o->GetComponent<engine::MeshRenderer>()->sharedMaterial == materials_.obstacle &&
                o->transform().parent()->gameObject()->GetComponent<engine::Animator>())
                return true;
        return false;
    }

    static inline std::unique_ptr<RoadContent> content_;
    // Three separate material objects. The tests compare pointers, so two obstacles count as the
    // same kind when they share the object, whatever its name.
    RoadMaterials materials_{std::make_shared<engine::Material>("Player"),
                             std::make_shared<engine::Material>("Obstacle"),
                             std::make_shared<engine::Material>("Road")};
    // Declared before the engine, which takes links to the services in its constructor. Members
    // are destroyed in reverse order, so the services also outlive the engine.
    engine::Services services_;
    engine::Engine engine_{services_.links()};
    BuiltRoad road_;
    testing_support::QuietLog quiet_;
};

TEST_F(BuiltContentTest, EveryBlockIsATemplateOfItsBlockInFileOrder) {
    ASSERT_EQ(road_.manager->Roads.size(), content_->roads.size());
    ASSERT_EQ(road_.manager->BonusRoads.size(), content_->bonus.size());
    // The order matters beyond the names: a block's grade follows from its position, so a template
    // out of place would turn up in levels of the wrong difficulty.
    for (std::size_t i = 0; i < content_->roads.size(); ++i) {
        EXPECT_TRUE(road_.manager->Roads[i]->isTemplate());
        EXPECT_EQ(road_.manager->Roads[i]->name(), content_->roads[i].name);
    }
    for (GameObject* b : Blocks(true)) EXPECT_TRUE(b->isTemplate());
    EXPECT_EQ(road_.manager->LengthOfRoad, content_->lengthOfRoad);
    EXPECT_EQ(road_.manager->EndRoad.get(), road_.endRoad);
}

TEST_F(BuiltContentTest, EveryObstacleCarriesWhatTheCarAndItsScriptNeed) {
    // Ordinary blocks need at least one obstacle; bonus blocks are left out of this rule and may
    // have none.
    for (GameObject* block : Blocks(false)) EXPECT_FALSE(Tagged(*block, "Obstacle").empty()) << block->name();
    for (GameObject* block : AllBlocks()) {
        SCOPED_TRACE(block->name());
        const std::vector<GameObject*> obstacles = Tagged(*block, "Obstacle");
        for (GameObject* o : obstacles) {
            const auto* r = o->GetComponent<engine::MeshRenderer>();
            ASSERT_NE(r, nullptr);
            EXPECT_TRUE(r->sharedMaterial == materials_.player || r->sharedMaterial == materials_.obstacle);
            const auto* body = o->GetComponent<engine::RigidBody>();
            ASSERT_NE(body, nullptr);
            EXPECT_FALSE(body->isKinematic);  // it must fall once its gravity is switched on
            const auto* collider = o->GetComponent<engine::Collider>();
            ASSERT_NE(collider, nullptr);
            EXPECT_FALSE(collider->isTrigger);
            EXPECT_NE(o->GetComponent<ObstacleScript>(), nullptr);
            // Checked with ASSERT because the lines below read the parent.
            ASSERT_NE(o->transform().parent(), nullptr);
            EXPECT_TRUE(o->transform().IsChildOf(&block->transform()));
            EXPECT_EQ(o->GetComponent<CoinScript>(), nullptr);
            // A moving group carries its members: they float until hit.
            if (o->transform().parent()->gameObject()->GetComponent<engine::Animator>()) {
                EXPECT_FALSE(body->useGravity());
            }
        }
    }
}

TEST_F(BuiltContentTest, ObstaclesWithGravityRestOnTheRoadOrOnTheOneBelow) {
    // One sunk into the road or hanging in the air would be thrown or
    // dropped by the first physics step, before the player has done anything.
    for (GameObject* block : AllBlocks()) {
        SCOPED_TRACE(block->name());
        const std::vector<GameObject*> obstacles = Tagged(*block, "Obstacle");
        for (GameObject* o : obstacles) {
            Vector3 min, max;
            ASSERT_TRUE(level_test::ColliderBounds(*o, min, max));
            EXPECT_GE(min.y, -0.001f) << o->name() << " reaches into the road";
            // A floating obstacle may hang at any height, so it needs no support; it has only been
            // checked for reaching into the road.
            if (!o->GetComponent<engine::RigidBody>()->useGravity()) continue;
            // Supported means that its underside is at road level or at the top of another
            // obstacle it overlaps in x and z. In a stack of boxes 1 high, the second starts at 1,
            // where the first ends. One level is enough, since the obstacle below gets its own
            // turn in this loop.
            bool supported = std::fabs(min.y) < 0.001f;
            for (GameObject* other : obstacles) {
                Vector3 otherMin, otherMax;
                if (other != o && level_test::ColliderBounds(*other, otherMin, otherMax) &&
                    std::fabs(otherMax.y - min.y) < 0.001f && otherMin.x < max.x && otherMax.x > min.x &&
                    otherMin.z < max.z && otherMax.z > min.z)
                    supported = true;
            }
            EXPECT_TRUE(supported) << o->name() << " at " << o->transform().position().x << ", "
                                   << o->transform().position().z << " hangs at " << min.y;
        }
    }
}

// Boxes that share more than a face.
bool Overlap(Vector3 a0, Vector3 a1, Vector3 b0, Vector3 b1) {
    // Absorbs rounding, so boxes that stand face to face count as touching and not as overlapping.
    constexpr float kTouch = 0.001f;
    // On one axis the shared length is the smaller end minus the larger start: 0 to 1 and 1 to 2
    // share 0, while 0 to 1 and 0.9 to 2 share 0.1. Boxes overlap when all three axes share more
    // than kTouch.
    return std::min(a1.x, b1.x) - std::max(a0.x, b0.x) > kTouch &&
           std::min(a1.y, b1.y) - std::max(a0.y, b0.y) > kTouch && std::min(a1.z, b1.z) - std::max(a0.z, b0.z) > kTouch;
}

TEST_F(BuiltContentTest, NoObstacleTouchesAnotherBeforeTheCarDoes) {
    // The physics world pushes overlapping bodies apart at its first step (a
    // cross whose arms ran through each other would fly to pieces), and an
    // obstacle hit by another gets gravity and stops its group: a moving
    // group may not sweep into anything. Members of one parent are compared
    // in its frame; touching is fine (a stack's boxes stand on each other).
    for (GameObject* block : AllBlocks()) {
        SCOPED_TRACE(block->name());
        const std::vector<GameObject*> obstacles = Tagged(*block, "Obstacle");
        // j starts after i, so a pair is compared once and an obstacle is not compared with
        // itself.
        for (std::size_t i = 0; i < obstacles.size(); ++i)
            for (std::size_t j = i + 1; j < obstacles.size(); ++j) {
                GameObject& a = *obstacles[i];
                GameObject& b = *obstacles[j];
                const engine::Transform* parent = a.transform().parent();
                Vector3 a0, a1, b0, b1;
                // Under one parent two obstacles move together and keep their distance, so one
                // look in the parent's frame covers the whole cycle. Obstacles that stand directly
                // in the block take this path too, with the block as their parent.
                if (b.transform().parent() == parent) {
                    ASSERT_TRUE(level_test::ColliderBounds(a, a0, a1, parent));
                    ASSERT_TRUE(level_test::ColliderBounds(b, b0, b1, parent));
                } else {
                    // Under different parents the whole cycle of each is taken as one box. This is
                    // stricter than the motion itself: two groups that would miss each other by
                    // timing alone still fail.
                    ASSERT_TRUE(level_test::SweptBounds(a, a0, a1));
                    ASSERT_TRUE(level_test::SweptBounds(b, b0, b1));
                }
                EXPECT_FALSE(Overlap(a0, a1, b0, b1))
                    << a.name() << " under " << parent->gameObject()->name() << " and " << b.name() << " under "
                    << b.transform().parent()->gameObject()->name() << " at " << b.transform().position().x << ", "
                    << b.transform().position().z;
            }
    }
}

TEST_F(BuiltContentTest, MovingGroupsLoopOneMotionEach) {
    int slides = 0, swings = 0, turns = 0;
    for (GameObject* block : AllBlocks())
        for (GameObject* group : With<engine::Animator>(*block)) {
            // A coin may have an animator of its own; it is no moving group of obstacles.
            if (group->GetComponent<CoinScript>()) continue;
            SCOPED_TRACE(block->name() + " " + group->name());
            const auto& controller = group->GetComponent<engine::Animator>()->controller;
            ASSERT_NE(controller, nullptr);
            // The default state is the one that runs without a trigger, so this clip is what the
            // player sees.
            const engine::AnimClip* clip = controller->FindState(controller->defaultState);
            ASSERT_NE(clip, nullptr);
            EXPECT_TRUE(clip->loop);
            EXPECT_GT(clip->length(), 0.0f);
            // One track with an empty path moves the group's own object, and its members follow as
            // children. A second track would mix two motions, which the sorting below could not
            // name.
            ASSERT_EQ(clip->tracks.size(), 1u);
            const engine::AnimTrack& track = clip->tracks[0];
            EXPECT_TRUE(track.path.empty());
            // What changes between the keys names the motion.
            const Vector3 a = track.keys.front().value;
            Vector3 span{};
            // Adds up the distances from the first key without their signs, so a way out and back
            // does not cancel: x keys of -1, 1, -1 give a span of 2.
            for (const engine::AnimKey& k : track.keys)
                span += {std::fabs(k.value.x - a.x), std::fabs(k.value.y - a.y), std::fabs(k.value.z - a.z)};
            const bool euler = track.property == engine::AnimProperty::LocalEuler;
            // Position changing along x alone is a slide, rotation about z alone a swing and
            // rotation about y alone a turn. The other axes must be exactly 0, so a drift in one
            // of them leaves None and fails.
            Motion motion = Motion::None;
            if (track.property == engine::AnimProperty::LocalPosition && span.x > 0 && span.y == 0 && span.z == 0)
                motion = Motion::Slide;
            else if (euler && span.z > 0 && span.x == 0 && span.y == 0)
                motion = Motion::Swing;
            else if (euler && span.y > 0 && span.x == 0 && span.z == 0)
                motion = Motion::Turn;
            EXPECT_NE(motion, Motion::None) << "a group moves in no known way";
            slides += motion == Motion::Slide;
            swings += motion == Motion::Swing;
            turns += motion == Motion::Turn;
            // The cycle closes: back where it started, or a whole turn on.
            const Vector3 end = track.keys.back().value;
            if (motion == Motion::Turn)
                EXPECT_FLOAT_EQ(std::fabs(end.y - a.y), 360.0f);
            else
                EXPECT_EQ(end, a);
            EXPECT_FALSE(Tagged(*group, "Obstacle").empty());
        }
    // The shipped file has to use all three motions; otherwise the loop above would pass without
    // having checked one of them.
    EXPECT_GT(slides, 0);
    EXPECT_GT(swings, 0);
    EXPECT_GT(turns, 0);
}

TEST_F(BuiltContentTest, CoinsAreGoldenTriggersThatPay) {
    for (GameObject* block : AllBlocks()) {
        SCOPED_TRACE(block->name());
        for (GameObject* coin : With<CoinScript>(*block)) {
            // The volume to pick up is a sphere although the coin is drawn as a cylinder, so the
            // size that counts for collecting is not read from the mesh.
            const auto* trigger = coin->GetComponent<engine::SphereCollider>();
            ASSERT_NE(trigger, nullptr);
            EXPECT_TRUE(trigger->isTrigger);
            const auto* r = coin->GetComponent<engine::MeshRenderer>();
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->mesh, engine::MeshKind::Cylinder);
            EXPECT_EQ(r->sharedMaterial->name, "Coin");
            // A coin has neither a body nor the obstacle tag, so the rules for obstacles pass it
            // by and nothing throws it about.
            EXPECT_EQ(coin->GetComponent<engine::RigidBody>(), nullptr);
            EXPECT_FALSE(coin->CompareTag("Obstacle"));
        }
    }
    // Bonus blocks are for collecting: many coins, nothing that crashes.
    std::size_t mostOnARoadBlock = 0;
    // The richest ordinary block sets the bar: each bonus block must hold more coins than it, and
    // 20 at the least.
    for (GameObject* b : Blocks(false)) mostOnARoadBlock = std::max(mostOnARoadBlock, With<CoinScript>(*b).size());
    for (GameObject* b : Blocks(true)) {
        SCOPED_TRACE(b->name());
        EXPECT_GE(With<CoinScript>(*b).size(), 20u);
        EXPECT_GT(With<CoinScript>(*b).size(), mostOnARoadBlock);
        EXPECT_EQ(CrashObstacles(*b), 0);
    }
}

TEST_F(BuiltContentTest, EveryBlockIsRoadFromEndToEndWithContinuePointsAcrossIt) {
    const float half = content_->roadWidth / 2;
    for (GameObject* block : AllBlocks()) {
        SCOPED_TRACE(block->name());
        const engine::Transform* road = block->transform().Find("Road");
        ASSERT_NE(road, nullptr);
        const auto* ground = road->gameObject()->GetComponent<engine::BoxCollider>();
        ASSERT_NE(ground, nullptr);
        EXPECT_FALSE(ground->isTrigger);
        // Two opposite corners of the ground box, its centre minus and plus half its size, taken
        // into the world. Templates stand at the origin, so world z is also the distance from the
        // block's start.
        const Vector3 nearLeft = road->TransformPoint(ground->center - ground->size * 0.5f);
        const Vector3 farRight = road->TransformPoint(ground->center + ground->size * 0.5f);
        EXPECT_FLOAT_EQ(nearLeft.z, 0.0f);
        EXPECT_FLOAT_EQ(farRight.z, content_->lengthOfRoad);
        EXPECT_FLOAT_EQ(farRight.y, 0.0f);  // the surface
        EXPECT_FLOAT_EQ(farRight.x - nearLeft.x, content_->roadWidth);

        const std::vector<GameObject*> points = Tagged(*block, "Continue");
        EXPECT_GE(points.size(), 1u);
        EXPECT_LE(points.size(), 2u);
        for (GameObject* p : points) {
            const auto* volume = p->GetComponent<engine::BoxCollider>();
            ASSERT_NE(volume, nullptr);
            EXPECT_TRUE(volume->isTrigger);
            // As wide as the road, so the car cannot drive past the point without touching it.
            EXPECT_GE(volume->size.x, 2 * half);
            // As a direct child its local z is its distance along the block, which the
            // drive-through test uses as the place where a continued run starts.
            EXPECT_EQ(p->transform().parent(), &block->transform());
        }
    }
}

TEST_F(BuiltContentTest, HarderGradesAreDenserAndHardBlocksMove) {
    const int n = static_cast<int>(road_.manager->Roads.size());
    // Indexed by the grade's value minus one, as the grades count from 1: Easy goes to 0 and Hard
    // to 2.
    double mean[3] = {};
    for (const RoadGrade g : {RoadGrade::Easy, RoadGrade::Medium, RoadGrade::Hard}) {
        const GradeRange range = RangeOf(g, n);
        int crash = 0;
        // range.last is one past the end, so the ranges of neighbouring grades do not share a
        // block.
        for (int i = range.first; i < range.last; ++i) {
            GameObject& block = *road_.manager->Roads[static_cast<std::size_t>(i)];
            crash += CrashObstacles(block);
            if (g == RoadGrade::Hard) {
                EXPECT_TRUE(MovesCrashObstacles(block)) << block.name();
            }
        }
        // A mean per block and not a sum, so a grade is not called denser just because it has more
        // blocks.
        mean[static_cast<int>(g) - 1] = static_cast<double>(crash) / range.size();
    }
    EXPECT_LT(mean[0], mean[1]);
    EXPECT_LT(mean[1], mean[2]);
}

TEST_F(BuiltContentTest, TheEndPieceCarriesTheFinishWithItsConfetti) {
    GameObject* end = road_.endRoad;
    ASSERT_NE(end, nullptr);
    // Unlike the blocks, which are copied from templates, the end piece is a live object at the
    // top of the scene; the level moves this one to the end of the road.
    EXPECT_FALSE(end->isTemplate());
    EXPECT_EQ(end->transform().parent(), nullptr);
    ASSERT_NE(road_.finish, nullptr);
    EXPECT_TRUE(road_.finish->CompareTag("Finish"));
    EXPECT_TRUE(road_.finish->transform().IsChildOf(&end->transform()));
    const auto* volume = road_.finish->GetComponent<engine::BoxCollider>();
    ASSERT_NE(volume, nullptr);
    EXPECT_TRUE(volume->isTrigger);
    // At least as wide as the road, so no line of driving misses the finish.
    EXPECT_GE(volume->size.x, content_->roadWidth);
    // The confetti is looked up by index, so the first two children must be the ones with
    // particles; a new child of the finish has to go after them.
    for (const int i : {0, 1}) {
        const engine::Transform* child = road_.finish->transform().GetChild(i);
        ASSERT_NE(child, nullptr);
        EXPECT_NE(child->gameObject()->GetComponent<engine::ParticleSystem>(), nullptr) << "child " << i;
    }
    EXPECT_TRUE(Tagged(*end, "Obstacle").empty());

    // Under the car's start: road behind the builder and the first length in front of it.
    const engine::Transform* start = road_.manager->transform().Find("StartRoad");
    ASSERT_NE(start, nullptr);
    const engine::Transform* strip = start->Find("Road");
    ASSERT_NE(strip, nullptr);
    // The strip's position is its middle, so half its length either way gives the ends. The far
    // end is at one block length, which is where the first laid block begins.
    EXPECT_FLOAT_EQ(strip->position().z - strip->lossyScale().z / 2, -content_->startBehind);
    EXPECT_FLOAT_EQ(strip->position().z + strip->lossyScale().z / 2, content_->lengthOfRoad);
}

// ---------------------------------------------------------------------------
// Driving through

TEST_F(BuiltContentTest, ACarGetsThroughEveryBlockFromAnyEntryAndFromEveryContinuePoint) {
    // The default car needs 1.5 of half length plus 0.1 of margin clear at both ends. In a block
    // 20 long, whatever crashes must therefore lie between z = 1.6 and 18.4.
    const CarModel car;
    for (GameObject* block : AllBlocks()) {
        SCOPED_TRACE(block->name());
        // Reads the obstacles in the crash material. Those in the player's colour may stand in the
        // way, because the car can drive through them.
        const std::vector<Footprint> footprints = CrashFootprints(*block, materials_.obstacle);
        // Blocks follow each other in any order: nothing that crashes reaches
        // within a car's half length of either end.
        for (const Footprint& f : footprints) {
            EXPECT_GE(f.z0, car.halfLength + car.margin);
            EXPECT_LE(f.z1, content_->lengthOfRoad - car.halfLength - car.margin);
        }
        const DriveThrough drive(footprints, content_->lengthOfRoad, car);
        const std::vector<float> blocked = drive.BlockedEntries();
        // The message calls front(), which would not be valid on an empty list. The test macro
        // evaluates it only on failure, when the list has at least one entry.
        EXPECT_TRUE(blocked.empty()) << blocked.size() << " entries are shut in, from x = " << blocked.front();
        // A continued run puts the car at x = 0 at the near edge of the forward
        // window, one unit past the continue point.
        for (GameObject* p : Tagged(*block, "Continue"))
            EXPECT_TRUE(drive.From(0.0f, p->transform().localPosition().z + 1.0f)) << "continue point";
        // A coin never lures the car into what crashes.
        for (GameObject* coin : With<CoinScript>(*block)) {
            // Half a unit around a footprint is kept free of coins. With a footprint from x = -1
            // to 1, a coin between -1.5 and 1.5 fails if its z is within half a unit as well.
            const Vector3 c = coin->transform().localPosition();
            for (const Footprint& f : footprints)
                EXPECT_FALSE(c.x > f.x0 - 0.5f && c.x < f.x1 + 0.5f && c.z > f.z0 - 0.5f && c.z < f.z1 + 0.5f)
                    << "coin at " << c.x << ", " << c.z;
        }
    }
}

// The check itself, on blocks made for it: it must tell a shut block from an open one.
TEST(DriveThroughCheck, ShutsTheCarInOnlyWhereNoWayLeads) {
    // A box 1 high and 1 deep that crashes unless told otherwise. Inside a group its place counts
    // from the group's origin, which is why the boxes of the groups below have z = 0.
    const auto box = [](float x, float z, float width, Surface surface = Surface::Crash) {
        ObstacleShape s;
        s.at = {x, 0.0f, z};
        s.size = {width, 1.0f, 1.0f};
        s.surface = surface;
        return s;
    };
    const auto walls = [&](float gap) {  // a wall across the road with a gap of `gap` in the middle
        // A gap of 2.2 gives walls 3.9 wide, from -5 to -1.1 and from 1.1 to 5. The car needs 1.8,
        // its width of 1.6 and a margin of 0.1 on both sides, so it fits there and not through
        // 1.5.
        const float side = (10.0f - gap) / 2;
        return std::vector<ObstacleShape>{box(-5.0f + side / 2, 10.0f, side), box(5.0f - side / 2, 10.0f, side)};
    };
    ObstacleGroup slidingWall;  // leaves a gap at time 0, but the gap moves right across the road
    slidingWall.motion = Motion::Slide;
    slidingWall.origin = {0.0f, 0.0f, 10.0f};
    slidingWall.from = -3.0f;
    slidingWall.to = 3.0f;
    slidingWall.period = 2.0f;
    // At rest the boxes span -6.5 to -1.5 and 1.5 to 6.5, a gap of 3. Sliding by 3 either way
    // brings the left box as far as 1.5 and the right one as far as -1.5, so over a cycle the
    // whole road is covered.
    slidingWall.shapes = {box(-4.0f, 0.0f, 5.0f), box(4.0f, 0.0f, 5.0f)};
    ObstacleGroup swing;  // a bar hanging at x = -3 at time 0, swinging through the middle
    swing.motion = Motion::Swing;
    swing.origin = {0.0f, 4.0f, 10.0f};
    swing.from = -45.0f;
    swing.to = 45.0f;
    swing.period = 2.0f;
    swing.shapes = {box(0.0f, 0.0f, 0.4f)};
    // A point 3.8 below the pivot swings 3.8 times sin 45 degrees, about 2.7, to either side. The
    // boxes at the sides begin at 3, so what is left between is much narrower than the car.
    swing.shapes[0].at.y = -3.8f;
    swing.shapes[0].size = {0.4f, 3.8f, 0.4f};

    const struct {
        const char* what;
        std::vector<ObstacleShape> shapes;
        std::vector<ObstacleGroup> groups;
        // Open means that the car gets through from every entry x. The last row leaves a way at
        // the right, but from x = -4.5 the centre would have to reach 2.4 by z = 1.4, and 1.4 of
        // road allows just 2.1 sideways.
        bool open;
    } cases[] = {
        {"a wall across the road", {box(0.0f, 10.0f, 10.0f)}, {}, false},
        {"a gap narrower than the car", walls(1.5f), {}, false},
        {"a gap the car fits through", walls(2.2f), {}, true},
        {"a wall of the car's own colour", {box(0.0f, 10.0f, 10.0f, Surface::Bump)}, {}, true},
        {"a wall sliding its gap across the road", {}, {slidingWall}, false},
        {"a bar swinging through the middle, with a box at either side",
         {box(-4.0f, 10.0f, 2.0f), box(4.0f, 10.0f, 2.0f)},
         {swing},
         false},
        {"a way out of reach from the far side", {box(-1.75f, 3.5f, 6.5f)}, {}, false},
    };
    RoadContent content;
    const RoadMaterials materials{std::make_shared<engine::Material>("Player"),
                                  std::make_shared<engine::Material>("Obstacle"),
                                  std::make_shared<engine::Material>("Road")};
    engine::Engine engine;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BlockContent block;
        block.name = c.what;
        block.shapes = c.shapes;
        block.groups = c.groups;
        // The shapes go through the real builder, so a row tests the reading of footprints from
        // built objects, materials and animated parents as well as the search.
        GameObject* built = BuildBlockTemplate(engine, content, block, materials, RoadExtras{});
        EXPECT_EQ(DriveThrough(CrashFootprints(*built, materials.obstacle), 20.0f).FromEveryEntry(), c.open);
    }
}

// ---------------------------------------------------------------------------
// The whole road in a running scene

TEST(RoadInScene, TheFirstLevelIsLaidFromTheShippedBlocks) {
    testing_support::QuietLog quiet;
    RoadContent content;
    std::string error;
    ASSERT_TRUE(LoadRoadContent(kShipped, content, error)) << error;
    const RoadMaterials materials{std::make_shared<engine::Material>("Player"),
                                  std::make_shared<engine::Material>("Obstacle"),
                                  std::make_shared<engine::Material>("Road")};
    engine::Services services;
    // Declared outside the inner block but filled by the scene. Its pointers lead into the engine,
    // so they are used before that block ends and the engine goes.
    BuiltRoad built;
    engine::Text* label = nullptr;
    {
        engine::Engine engine(services.links());
        engine.RegisterScene("GameScene", [&](engine::Engine& e) {
            auto* data = e.CreateObject("PlayerDataManager")->AddComponent<PlayerDataManager>();
            const GameParts parts = MakeGameManager(e);
            built = BuildRoad(e, content, materials, nullptr);
            // BuildRoad does not know the player's data, the progress or the run, so the scene
            // connects them here, before the first frame in which the manager needs them.
            built.manager->data = data;
            built.manager->progress = parts.progress;
            built.manager->run = parts.run;
            label = e.CreateObject("LevelText")->AddComponent<engine::Text>();
            built.manager->LevelText = label;  // wired later in the same build, as the scene does
        });
        ASSERT_TRUE(engine.LoadSceneNow("GameScene"));
        // The first frame starts the scene's scripts, and the manager lays the road then; the
        // layout is read after it.
        engine.RunFrame(1.0 / 60.0);

        EXPECT_EQ(label->text, "Level 1");
        // The numbers are positions in the file's list of roads, which works because the templates
        // keep the file's order.
        const std::vector<std::int32_t> layout = built.manager->_RoadList.r;
        ASSERT_EQ(layout.size(), 3u);
        for (std::size_t i = 0; i < layout.size(); ++i) {
            // The engine adds "(Clone)" to the name of a copy, which tells a laid block from its
            // template.
            const std::string name = content.roads[static_cast<std::size_t>(layout[i])].name + "(Clone)";
            const GameObject* block = engine.Find(name);
            ASSERT_NE(block, nullptr) << name;
            // The first 20 units belong to the starting strip, so the three blocks begin at 20, 40
            // and 60.
            EXPECT_FLOAT_EQ(block->transform().position().z, 20.0f * static_cast<float>(i + 1));
            // A first level draws from the easy range alone, whichever blocks are picked.
            EXPECT_TRUE(RangeOf(RoadGrade::Easy, static_cast<int>(content.roads.size())).contains(layout[i]));
            // The copies are live: their obstacles have woken and found their bodies.
            std::vector<ObstacleScript*> scripts;
            block->GetComponentsInChildren(scripts);
            EXPECT_FALSE(scripts.empty());
            for (const ObstacleScript* o : scripts) EXPECT_TRUE(o->rb);
        }
        // The end piece follows the last block: 60 plus its length of 20. The finish stands
        // finishAt further on, as it moves along as a child of the end piece.
        EXPECT_FLOAT_EQ(built.endRoad->transform().position().z, 80.0f);
        EXPECT_FLOAT_EQ(built.finish->transform().position().z, 80.0f + content.finishAt);
        EXPECT_FLOAT_EQ(LivePart<RunState>()->Speed, 3.5f);
    }
}

}  // namespace
}  // namespace zestrun
