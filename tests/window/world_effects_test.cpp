// The window's event effects, without a window: what they place on the screen
// and where they draw a knocked block, frame by frame.
#include "engine/gl/world_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/mesh_renderer.h"
#include "engine/system/accessibility.h"
#include "tests/support/test_run.h"

namespace engine {
namespace {

constexpr int kWidth = 540, kHeight = 960;

class WorldEffectsTest : public ::testing::Test {
protected:
    void SetUp() override { VisualEffects::SetEnabled(true); }
    // One frame of `dt` seconds with the car at `car`, running.
    void Frame(float dt, Vector3 car = {}) {
        VisualEffects::Drive({car, true});
        effects.Update(dt);
        effects.PlaceMarks(gl::Mat4{}, kWidth, kHeight);
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const ScreenMark& m : effects.marks())
            if (m.kind == ScreenMark::Kind::Text) out.push_back(m.text);
        return out;
    }
    testing_support::TestRun run;  // the requests and the comfort modes are the run's
    WorldEffects effects;
};

TEST_F(WorldEffectsTest, BackToBackCoinsShowOneCountNotAPileOfOnes) {
    for (int coin = 0; coin < 3; ++coin) {
        VisualEffects::Coin({{0, 0, 0}, "coin", nullptr});
        Frame(0.25f);
    }
    EXPECT_EQ(effects.streak(), 3);
    EXPECT_EQ(Texts(), std::vector<std::string>{"+3"});
    // Past the gap a coin starts a new streak.
    Frame(1.0f);
    VisualEffects::Coin({{0, 0, 0}, "coin", nullptr});
    Frame(0.02f);
    EXPECT_EQ(Texts(), std::vector<std::string>{"+1"});
}

TEST_F(WorldEffectsTest, AKnockedBlockFliesClearSpinsAndIsGone) {
    MeshRenderer block;
    const Vector3 at{1, 0.5f, 20};
    VisualEffects::Knock({&block, at, Quaternion::identity(), {7.5f, 7.0f, 3.0f}});
    Frame(0.0f);
    Frame(0.3f);
    Vector3 p = at, s = Vector3::one();
    Quaternion q = Quaternion::identity();
    ASSERT_TRUE(effects.DrawnPose(&block, p, q, s));
    EXPECT_GT(p.x, at.x + 1.5f) << "off to the side it was hit on";
    EXPECT_GT(p.y, at.y);
    EXPECT_LT(std::fabs(q.w), 0.999f) << "turned";
    // A second touch changes nothing; after its flight the block is not drawn until its object goes.
    VisualEffects::Knock({&block, at, Quaternion::identity(), {-7.5f, 7.0f, 3.0f}});
    Frame(0.05f);
    Vector3 again = at;
    effects.DrawnPose(&block, again, q, s);
    EXPECT_GT(again.x, p.x);
    Frame(1.0f);
    EXPECT_FALSE(effects.DrawnPose(&block, p, q, s));
    MeshRenderer other;
    Vector3 still = at;
    EXPECT_TRUE(effects.DrawnPose(&other, still, q, s));
    EXPECT_EQ(still.x, at.x);
}

TEST_F(WorldEffectsTest, SpeedLinesFollowTheCarsSpeedAndStopInReducedMotion) {
    const auto bars = [this] {
        return std::count_if(effects.marks().begin(), effects.marks().end(),
                             [](const ScreenMark& m) { return m.kind == ScreenMark::Kind::Bar && m.color.a > 0.0f; });
    };
    float z = 0.0f;
    for (int i = 0; i < 60; ++i) Frame(1.0f / 60, {0, 0, z += 3.0f / 60});
    EXPECT_EQ(bars(), 0) << "a slow car draws none";
    for (int i = 0; i < 60; ++i) Frame(1.0f / 60, {0, 0, z += 14.0f / 60});
    EXPECT_GT(bars(), 4);
    Accessibility::setReducedMotion(true);
    Frame(1.0f / 60, {0, 0, z += 14.0f / 60});
    EXPECT_EQ(bars(), 0);
}

TEST_F(WorldEffectsTest, GoStandsStillInReducedMotion) {
    const auto size = [this] {
        for (const ScreenMark& m : effects.marks())
            if (m.text == "GO") return m.pixels;
        return 0.0f;
    };
    VisualEffects::Announce({"GO", "", Color::White(), 1.0f});
    Frame(0.01f);
    const float landing = size();
    Frame(0.3f);
    EXPECT_GT(landing, size() * 1.2f) << "lands big and settles";
    Accessibility::setReducedMotion(true);
    VisualEffects::Announce({"GO", "", Color::White(), 1.0f});
    Frame(0.01f);
    const float still = size();
    Frame(0.3f);
    EXPECT_FLOAT_EQ(still, size());
}

}  // namespace
}  // namespace engine
