// The car's look and the crash beat are only seen: in a window's scene the
// model leans into a drag and tumbles at a crash, the camera punches and
// the obstacle flashes, yet the car's body, the camera's pose, the game's
// random numbers and every answer of the console come out as they do
// headless, where neither behaviour exists.
#include "game/player/car_look.h"

#include <filesystem>

#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/system/accessibility.h"
#include "flow/game_harness.h"
#include "game/player/crash_beat.h"

namespace zestrun::flow_test {
namespace {

using engine::Quaternion;
using engine::Vector3;

// What a run shows of the rules: where the car and camera are, and the next random number.
struct Outcome {
    Vector3 car;
    Vector3 camera;
    float nextRandom = 0.0f;
    std::string position;  // the console's answer
};

class CarLookTest : public GameHarness {
protected:
    void TearDown() override {
        engine::Accessibility::setReducedMotion(false);
        GameHarness::TearDown();
    }

    // A fresh run of a returning player, drawn (as in a window) or not.
    void Begin(bool drawn) {
        console_.reset();
        app_.reset();
        std::filesystem::remove_all(data_.path());
        PresetReturningPlayer(2);
        app_ = std::make_unique<Application>(options_);
        app_->setDrawn(drawn);  // as a window does: its runs take the visual effects
        std::string error;
        ASSERT_TRUE(app_->Start(error)) << error;
        console_ = std::make_unique<ConsoleLoop>(*app_, [this] { app_->RunFixedFrame(); });
        PlayUntilRunning();
        Do("wait 0.5");
    }
    engine::GameObject& Car() { return *app_->engine().FindIncludingInactive("Player"); }
    engine::Transform& Model() { return *CarModelOf(Car().transform()); }
    engine::Transform& Camera() { return engine::Camera::main()->transform(); }

    // Steers right, then into an obstacle that ends the run, and watches a second of the crash.
    Outcome SteerAndCrash(const std::function<void()>& whileSteering = {}, const std::function<void()>& atCrash = {}) {
        engine::InputSystem& input = *app_->input();
        input.SetKeyHeld(engine::Key::Right, true);
        Do("wait 0.3");
        if (whileSteering) whileSteering();
        input.SetKeyHeld(engine::Key::Right, false);
        Do("wait 0.3");
        Do("autoplay crash");
        EXPECT_GT(Until(30, "get GameManager.isGameover", "true"), 0.0);
        Do("frames 8");
        if (atCrash) atCrash();
        Do("wait 1");
        Outcome o{Car().transform().position(), Camera().position(), engine::Random::value(), Run("pos Player").dump()};
        return o;
    }
};

TEST_F(CarLookTest, TheLookAndTheBeatChangeNothingButWhatIsDrawn) {
    Begin(false);
    EXPECT_EQ(Car().GetComponent<CarLook>(), nullptr) << "headless, the looks do not exist";
    EXPECT_EQ(Car().GetComponent<CrashBeat>(), nullptr);
    const Outcome headless = SteerAndCrash();

    Begin(true);
    bool leaned = false, tumbled = false, punched = false;
    const Outcome drawn = SteerAndCrash(
        [&] {
            const CarLook* look = Car().GetComponent<CarLook>();
            ASSERT_NE(look, nullptr);
            leaned = look->yaw() > 5.0f && look->roll() > 1.0f;  // toward the drag, leaning out of it
            // The front wheels turn with it; the model's own pose does not.
            EXPECT_EQ(Model().rotation(), Car().transform().rotation());
        },
        [&] {
            const CrashBeat* beat = Car().GetComponent<CrashBeat>();
            ASSERT_NE(beat, nullptr);
            EXPECT_TRUE(beat->playing());
            const engine::DrawnPose model = Model().drawnPose();
            tumbled = engine::Distance(model.position, Model().position()) > 0.2f;
            punched = !(Camera().drawnOffset(engine::DrawnLayer::Look) == engine::DrawnOffset{});
        });
    EXPECT_TRUE(leaned);
    EXPECT_TRUE(tumbled);
    EXPECT_TRUE(punched);
    EXPECT_EQ(drawn.car, headless.car);
    EXPECT_EQ(drawn.camera, headless.camera);
    EXPECT_EQ(drawn.nextRandom, headless.nextRandom) << "the beat draws none of the game's random numbers";
    EXPECT_EQ(drawn.position, headless.position);
}

TEST_F(CarLookTest, TheObstacleFlashesAndGetsItsOwnLookBack) {
    Begin(true);
    engine::Handle<engine::MeshRenderer> hit;
    SteerAndCrash({}, [&] {
        // The flashed obstacle is the one whose own material copy lights up in the blinks.
        for (int frame = 0; frame < 20 && !hit; ++frame) {
            for (engine::MeshRenderer* r : app_->engine().FindObjectsOfType<engine::MeshRenderer>())
                if (r->gameObject()->CompareTag("Obstacle") && r->drawnMaterial() && r->drawnMaterial()->glow > 0.2f)
                    hit = r;
            Do("frames 1");
        }
        ASSERT_NE(hit, nullptr) << "the obstacle that ended the run flashes";
    });
    if (hit) {
        EXPECT_LT(hit->drawnMaterial()->glow, 0.2f) << "the flash is over and undone";
    }
}

TEST_F(CarLookTest, ReducedMotionKeepsTheWreckStillAndTheCameraUnpunched) {
    Begin(true);
    engine::Accessibility::setReducedMotion(true);
    SteerAndCrash({}, [&] {
        const CrashBeat* beat = Car().GetComponent<CrashBeat>();
        ASSERT_NE(beat, nullptr);
        EXPECT_TRUE(beat->playing());
        EXPECT_EQ(Model().drawnOffset(engine::DrawnLayer::Look), engine::DrawnOffset{}) << "no tumble";
        const engine::DrawnOffset camera = Camera().drawnOffset(engine::DrawnLayer::Look);
        EXPECT_EQ(camera.rotation, Quaternion::identity()) << "no punch";
        EXPECT_EQ(camera.position.x, 0.0f);
        EXPECT_EQ(camera.position.y, 0.0f);
        EXPECT_LE(camera.position.z, 0.0f) << "only held back over the wreck";
    });
}

}  // namespace
}  // namespace zestrun::flow_test
