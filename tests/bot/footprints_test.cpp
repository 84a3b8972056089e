// The bot's footprints of moving obstacles: worked out only at the look-ahead
// steps where the car may meet them, they must hold exactly what the full
// work gives at every step where the car does meet them along the road. The
// groups slide, turn, swing and move along the road, under a block that is
// moved, turned and scaled, with obstacles of every size and turn on them.
#include "game/bot/footprints.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/clips.h"
#include "engine/core/engine.h"

namespace zestrun::bot_test {
namespace {

using engine::AnimProperty;
using engine::Vector3;
using footprints::Footprint;
using footprints::Path;
using lanes::kSteps;

bool Same(const Footprint& a, const Footprint& b) {
    return a.low == b.low && a.minX == b.minX && a.maxX == b.maxX && a.minZ == b.minZ && a.maxZ == b.maxZ;
}

struct Motion {
    const char* name;
    AnimProperty property;
    Vector3 from;
    Vector3 to;
    float seconds;
};

class FootprintsTest : public ::testing::Test {
protected:
    // A group moving as `m` under `block`, carrying three obstacles.
    std::vector<engine::GameObject*> Group(engine::GameObject* block, const Motion& m) {
        engine::GameObject* group = engine.CreateObject(m.name, &block->transform());
        group->transform().setLocalPosition({0.5f, 0.0f, 6.0f});
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->states.push_back(
            engine::Looping(engine::Keys("Move", "", m.property, {{0.0f, m.from}, {m.seconds, m.to}})));
        controller->defaultState = "Move";
        group->AddComponent<engine::Animator>()->controller = std::move(controller);
        std::vector<engine::GameObject*> obstacles;
        const Vector3 places[] = {{0, 0.5f, 0}, {1.8f, 0.3f, -0.7f}, {-2.5f, 0.6f, 1.2f}};
        const Vector3 sizes[] = {{1, 1, 1}, {2.5f, 0.6f, 0.4f}, {0.6f, 1.2f, 3}};
        for (std::size_t i = 0; i < 3; ++i) {
            engine::GameObject* o = engine.CreateObject("Obstacle", &group->transform());
            o->transform().setLocalPosition(places[i]);
            o->transform().setLocalScale(sizes[i]);
            o->transform().setLocalEulerAngles({0.0f, 25.0f * static_cast<float>(i), 0.0f});
            obstacles.push_back(o);
        }
        return obstacles;
    }

    engine::Engine engine;
};

TEST_F(FootprintsTest, AreExactWhereverTheCarMeetsThemAlongTheRoad) {
    struct Block {
        const char* what;
        Vector3 position;
        Vector3 euler;
        Vector3 scale;
    };
    const Block blocks[] = {
        {"a block laid straight", {0, 0, 40}, {0, 0, 0}, {1, 1, 1}},
        {"far down the road", {0, 0, 1800}, {0, 0, 0}, {1, 1, 1}},
        {"turned and scaled", {1, 0.2f, 90}, {0, 30, 5}, {1.5f, 1, 0.8f}},
    };
    const Motion motions[] = {
        {"Slider", AnimProperty::LocalPosition, {-3, 0, 6}, {3, 0, 6}, 2.0f},
        {"Turner", AnimProperty::LocalEuler, {0, 0, 0}, {0, 360, 0}, 3.0f},
        {"Swing", AnimProperty::LocalEuler, {0, 0, -70}, {0, 0, 70}, 1.5f},
        {"Shuttle", AnimProperty::LocalPosition, {0, 0, 2}, {0, 0, 14}, 2.5f},
    };
    for (const Block& b : blocks) {
        SCOPED_TRACE(b.what);
        engine::GameObject* block = engine.CreateObject("Block");
        block->transform().setLocalPosition(b.position);
        block->transform().setLocalEulerAngles(b.euler);
        block->transform().setLocalScale(b.scale);
        std::vector<engine::GameObject*> obstacles;
        for (const Motion& m : motions)
            for (engine::GameObject* o : Group(block, m)) obstacles.push_back(o);
        int met = 0;
        for (int frame = 0; frame < 50; ++frame) {
            engine.RunFrame(1.0 / 60.0 * 3.7);  // frames spread over the clips
            for (engine::GameObject* o : obstacles) {
                const footprints::MovingGroup group = footprints::MovingGroupOf(*o);
                ASSERT_NE(group.animator, nullptr);
                const Path full = footprints::PathOf(*o, group, nullptr);
                // The car from well behind the group to past it, forward or held back.
                for (float start = b.position.z - 25.0f; start < b.position.z + 25.0f; start += 1.3f) {
                    std::array<float, kSteps> carZ{};
                    for (int i = 0; i < kSteps; ++i)
                        carZ[static_cast<std::size_t>(i)] = start + (frame % 2 ? 0.45f : -0.1f) * static_cast<float>(i);
                    const Path windowed = footprints::PathOf(*o, group, &carZ);
                    for (std::size_t i = 0; i < windowed.size(); ++i) {
                        const Footprint& f = full[i];
                        if (f.low && footprints::NearAlong(carZ[i], f.minZ, f.maxZ)) {
                            ++met;
                            EXPECT_TRUE(Same(windowed[i], f)) << o->transform().parent()->gameObject()->name()
                                                              << " at step " << i << ", car at " << carZ[i];
                        } else {
                            EXPECT_TRUE(!windowed[i].low || Same(windowed[i], f));
                        }
                    }
                }
            }
        }
        EXPECT_GT(met, 0) << "the car met the groups";
    }
}

}  // namespace
}  // namespace zestrun::bot_test
