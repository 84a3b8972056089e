// Camera: which camera is the main one, and the projection between screen
// pixels (top-left origin, y down) and the world.
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/screen.h"
#include "engine/services/services.h"
#include "tests/support/quiet_log.h"

namespace rendertest {
namespace {

using engine::Camera;
using engine::GameObject;
using engine::Quaternion;
using engine::Screen;
using engine::Vector2;
using engine::Vector3;

// Close enough for points up to the far plane: a relative tolerance.
::testing::AssertionResult Near(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    const float scale = std::max({1.0f, a.magnitude(), b.magnitude()});
    if (engine::Distance(a, b) <= tolerance * scale) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}

class CameraTest : public ::testing::Test {
protected:
    Camera* MakeCamera(const std::string& name, bool tagged = true, engine::Transform* parent = nullptr) {
        GameObject* o = engine.CreateObject(name, parent);
        if (tagged) o->setTag("MainCamera");
        return o->AddComponent<Camera>();
    }

    engine::Services services;  // the screen starts at its default size in every test
    engine::Engine engine{services.links()};
    testing_support::QuietLog quiet_;
};

// ---------------------------------------------------------------------------
// Projection

struct Pose {
    const char* label;
    Vector3 position;
    Vector3 euler;
    float fieldOfView;
};

void PrintTo(const Pose& p, std::ostream* os) { *os << p.label; }

class PoseTest : public CameraTest, public ::testing::WithParamInterface<Pose> {
protected:
    Camera* Posed() {
        Camera* c = MakeCamera("Main Camera");
        c->transform().setPosition(GetParam().position);
        c->transform().setEulerAngles(GetParam().euler);
        c->fieldOfView = GetParam().fieldOfView;
        return c;
    }
};

INSTANTIATE_TEST_SUITE_P(Poses, PoseTest,
                         ::testing::Values(Pose{"AtOrigin", {0, 0, 0}, {0, 0, 0}, 60.0f},
                                           Pose{"DrivingView", {0, 9, -12}, {35, 0, 0}, 60.0f},
                                           Pose{"Turned", {3, -2, 400}, {-20, 130, 15}, 40.0f},
                                           Pose{"Wide", {-7, 1, 2}, {10, 270, 0}, 110.0f}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_P(PoseTest, ScreenCentreLiesOnTheForwardAxis) {
    const Camera* c = Posed();
    const Vector3 position = c->transform().position();
    const Vector3 forward = c->transform().forward();
    const Vector2 centre = Screen::size() * 0.5f;
    for (const float depth : {c->nearClipPlane, 5.0f, c->farClipPlane})
        EXPECT_TRUE(Near(c->ScreenToWorldPoint({centre.x, centre.y, depth}), position + forward * depth)) << depth;
    const engine::Ray ray = c->ScreenPointToRay(centre);
    EXPECT_TRUE(Near(ray.direction, forward));
    EXPECT_TRUE(Near(ray.origin, position + forward * c->nearClipPlane));
}

const Vector3 kScreenPoints[] = {{540, 960, 10},  {0, 0, 0.3f},      {1080, 1920, 1000}, {0, 1920, 42},
                                 {1080, 0, 7.5f}, {123.5f, 1700, 3}, {-200, 2500, 20},   {540, 0, 0.3f}};

TEST_P(PoseTest, WorldToScreenUndoesScreenToWorld) {
    const Camera* c = Posed();
    for (const Vector3& p : kScreenPoints) {
        // A world point is a float: far from the origin and close to the camera its rounding
        // spans a good part of a pixel, so the allowance grows with the distance and the zoom.
        const float pixelsPerUnit =
            Screen::height() / (2.0f * p.z * std::tan(c->fieldOfView * 0.5f * engine::kDeg2Rad));
        const float rounding = 4e-7f * (c->transform().position().magnitude() + p.z);
        const float slack = 0.05f + pixelsPerUnit * rounding;
        const Vector3 back = c->WorldToScreenPoint(c->ScreenToWorldPoint(p));
        EXPECT_NEAR(back.x, p.x, slack) << p.x << ", " << p.y << ", " << p.z;
        EXPECT_NEAR(back.y, p.y, slack) << p.x << ", " << p.y << ", " << p.z;
        EXPECT_NEAR(back.z, p.z, 1e-4f * std::max(1.0f, p.z) + rounding) << p.x << ", " << p.y << ", " << p.z;
    }
}

// The touch ray of the car's steering: origin on the near plane, pointing at
// the same screen point on the far plane.
TEST_P(PoseTest, RayPassesThroughTheScreenPointAtNearAndFar) {
    const Camera* c = Posed();
    for (const Vector3& p : kScreenPoints) {
        const engine::Ray ray = c->ScreenPointToRay({p.x, p.y});
        const Vector3 nearPoint = c->ScreenToWorldPoint({p.x, p.y, c->nearClipPlane});
        const Vector3 farPoint = c->ScreenToWorldPoint({p.x, p.y, c->farClipPlane});
        EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5f);
        EXPECT_TRUE(Near(ray.origin, nearPoint)) << p.x << ", " << p.y;
        const float along = engine::Dot(farPoint - ray.origin, ray.direction);
        EXPECT_GT(along, 0.0f);
        EXPECT_TRUE(Near(ray.GetPoint(along), farPoint)) << p.x << ", " << p.y;
    }
}

// Which way is up and which is left: the round trips above hold for a mirrored
// projection too, so pin the corners. A 90 degree view over a 2:1 screen sees
// 2 units to either side and 1 up and down at distance 1.
TEST_F(CameraTest, TopLeftPixelIsUpAndToTheLeft) {
    Screen::SetSize(1000, 500);
    Camera* c = MakeCamera("Main Camera");
    c->fieldOfView = 90.0f;
    c->transform().setPosition({1, 2, 3});
    const struct {
        Vector3 screen;
        Vector3 world;
    } cases[] = {
        {{0, 0, 1}, {-1, 3, 4}},      // top-left: left and up
        {{1000, 500, 1}, {3, 1, 4}},  // bottom-right
        {{500, 0, 2}, {1, 4, 5}},     // top edge, twice as far
        {{750, 375, 4}, {5, 0, 7}},   // right and down of the centre
    };
    for (const auto& k : cases) {
        EXPECT_TRUE(Near(c->ScreenToWorldPoint(k.screen), k.world)) << k.screen.x << ", " << k.screen.y;
        EXPECT_TRUE(Near(c->WorldToScreenPoint(k.world), k.screen)) << k.screen.x << ", " << k.screen.y;
    }
    // Turned to face -z, the camera's right is world -x.
    c->transform().setEulerAngles({0, 180, 0});
    EXPECT_TRUE(Near(c->ScreenToWorldPoint({0, 0, 1}), {3, 3, 2}));
    EXPECT_LT(c->WorldToScreenPoint({1, 2, 10}).z, 0.0f) << "a point behind the camera has a negative depth";
}

TEST_F(CameraTest, ScreenSizeRefusesEmptySides) {
    Screen::SetSize(800, 600);
    Screen::SetSize(0, 600);
    Screen::SetSize(800, -1);
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::height(), 600);
}

// ---------------------------------------------------------------------------
// The main camera

TEST_F(CameraTest, MainFollowsTheTagAndTheActiveFlag) {
    EXPECT_EQ(Camera::main(), nullptr);
    MakeCamera("Untagged", false);
    EXPECT_EQ(Camera::main(), nullptr) << "a camera without the tag is never the main one";

    GameObject* rig = engine.CreateObject("Rig");
    Camera* first = MakeCamera("First", true, &rig->transform());
    Camera* second = MakeCamera("Second");
    EXPECT_EQ(Camera::main(), first) << "the first tagged object in creation order";

    rig->SetActive(false);
    EXPECT_EQ(Camera::main(), second) << "an object inactive through its parent is skipped";
    rig->SetActive(true);
    first->setEnabled(false);
    EXPECT_EQ(Camera::main(), second) << "a disabled camera is skipped";
    first->setEnabled(true);
    first->gameObject()->setTag("Untagged");
    EXPECT_EQ(Camera::main(), second) << "the tag is read on every call";
    first->gameObject()->setTag("MainCamera");

    engine::Destroy(rig);
    EXPECT_EQ(Camera::main(), second) << "a camera asked to go is no longer the main one, even this frame";
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace rendertest
