#include "game/bot/autoplay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include "engine/ads/ad_screen.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_system.h"
#include "game/bot/footprints.h"
#include "game/bot/lane_plans.h"
#include "game/flow/game_run.h"
#include "game/flow/menus.h"
#include "game/flow/theme_painter.h"
#include "game/player/cam_controller.h"
#include "game/player/coin_script.h"
#include "game/player/obstacle_script.h"
#include "game/player/player_control.h"
#include "game/state/coins_manager.h"
#include "game/state/progress.h"
#include "game/state/run_state.h"
#include "game/ui/popup.h"

namespace zestrun {
namespace {

using footprints::kCarHalfLength;
using footprints::kStepSeconds;
using footprints::Path;
using lanes::Across;
using lanes::kRoadHalfWidth;
using lanes::kSteps;
using lanes::Level;

constexpr float kLookBehind = 2.5f;     // obstacles this far behind the car still matter
constexpr float kLookAhead = 18.0f;     // and this far ahead
constexpr float kWindowAhead = 8.0f;    // where the bot keeps the car ahead of the rig
constexpr float kSteerGain = 3.0f;      // the car's sideways speed per unit of drag: 2 x 1.5 x thrust
constexpr float kForwardGain = 2.0f;    // its forward speed per unit of drag along z

int Balance(const engine::Engine& engine) {
    const CoinsManager* wallet = engine.FindObjectOfType<CoinsManager>();
    return wallet ? wallet->GetAvailableCoins() : 0;
}

bool IsOpen(const engine::Handle<engine::GameObject>& panel) { return panel && Popup::IsOpen(*panel); }

// The car, the obstacles and the coins in play, from the engine's registries.
struct RoadView {
    const PlayerControl* car = nullptr;
    std::vector<ObstacleScript*> obstacles;
    std::vector<CoinScript*> coins;
};

RoadView Look(const engine::Engine& e) {
    return {e.FindObjectOfType<PlayerControl>(), e.FindObjectsOfType<ObstacleScript>(),
            e.FindObjectsOfType<CoinScript>()};
}

// How the car will move while the finger holds a lane. Sideways it closes
// on the lane at the steering's gain. Forward the drag pulls it toward the
// place the bot keeps it ahead of the rig, as a velocity (not relative to the
// rig's), so it settles a little behind that place; the rig speeds up toward
// the level's speed, and the window's near edge never lets the car fall behind.
struct DriveModel {
    std::array<float, kSteps> z{};      // the car's z at each look-ahead step
    std::array<float, kSteps> decay{};  // what is left of its distance to the lane, steps after making for it

    DriveModel(float carZ, float rigZ, float rigSpeed, float rigDrag, float levelSpeed, float steerGain) {
        for (int i = 0; i < kSteps; ++i) decay[static_cast<std::size_t>(i)] = std::exp(-steerGain * i * kStepSeconds);
        float car = carZ;
        float rig = rigZ;
        float speed = rigSpeed;
        for (float& at : z) {
            at = car;
            const float pull = kForwardGain * (rig + kWindowAhead - car);
            speed = speed < levelSpeed ? std::min(levelSpeed, speed + rigDrag * kStepSeconds) : speed;
            rig += speed * kStepSeconds;
            car = std::max(car + pull * kStepSeconds, rig + 1.0f);
        }
    }
};

}  // namespace

void Autoplay::setMode(AutoplayMode mode) {
    mode_ = mode;
    done_ = false;
    phase_ = Phase::Menu;
    tapping_.clear();
    if (mode == AutoplayMode::Off) ReleasePointer();
}

void Autoplay::ReleasePointer() {
    if (!pointerDown_) return;
    input_.QueuePointerUp(engine::Input::mousePosition());
    pointerDown_ = false;
}

bool Autoplay::TapIfReady(const std::string& control) {
    const engine::UiElement element = engine::FindUiElement(engine_, control);
    if (element.state != engine::UiElementState::Ready) return false;
    if (engine::CanvasGroup::EffectiveAlpha(*element.object) <= 0.0f) return false;
    const engine::Vector2 at = engine::ScreenCenterOf(*element.object);
    if (engine::RaycastUi(engine_, at).selectable != element.selectable) return false;
    input_.QueuePointerDown(at);
    tapping_ = control;
    return true;
}

void Autoplay::EndRun(bool finished) {
    ReleasePointer();
    phase_ = Phase::Ended;
    if (mode_ == AutoplayMode::Run || mode_ == AutoplayMode::Crash) done_ = true;
    if (onRunEnded)
        onRunEnded({levelAtStart_, finished, std::max(0, Balance(engine_) - coinsAtStart_), engine_.clock().time - runStart_});
    levelAtStart_ = 0;  // the next run's start is still to be seen
}

// An obstacle that rides on no moving group keeps its footprint until its
// transform moves; the others move along their clips every frame.
struct Autoplay::Footprints {
    struct Seen {
        engine::Handle<engine::GameObject> object;  // null once the object is gone
        std::uint64_t version = 0;                  // its transform's pose version then
        Path path{};
    };
    static constexpr std::size_t kKept = 512;  // past this many, the gone ones are forgotten
    std::unordered_map<const engine::GameObject*, Seen> seen;
    Path moving{};  // a moving obstacle's, this frame, at the steps where the car may meet it
    Level level;    // this frame's, its storage kept from frame to frame

    const Path& Of(const engine::GameObject& o, const std::array<float, kSteps>& carZ) {
        const footprints::MovingGroup group = footprints::MovingGroupOf(o);
        if (group.animator) return moving = footprints::PathOf(o, group, &carZ);
        if (seen.size() > kKept) std::erase_if(seen, [](const auto& e) { return !e.second.object; });
        Seen& s = seen[&o];
        if (s.object.get() != &o || s.version != o.transform().poseVersion()) {
            s.object = engine::Handle<engine::GameObject>(const_cast<engine::GameObject*>(&o));
            s.version = o.transform().poseVersion();
            s.path = footprints::PathOf(o, group, nullptr);
        }
        return s.path;
    }
};

Autoplay::Autoplay(engine::Engine& engine, engine::InputSystem& input)
    : engine_(engine), input_(input), footprints_(std::make_unique<Footprints>()) {}

Autoplay::~Autoplay() = default;

float Autoplay::ChooseLane(float carX, float carZ, float* nearestCrashX) {
    const GameRun* game = engine_.FindObjectOfType<GameRun>();
    const RoadView view = Look(engine_);
    const PlayerControl* car = view.car;
    const CamController* rig =
        game && game->camController ? game->camController->GetComponent<CamController>() : nullptr;
    const DriveModel drive(carZ, rig ? rig->transform().position().z : carZ, rig ? rig->camSpeed() : 0.0f,
                           rig ? rig->drag : 1.0f, game ? game->run->Speed : 0.0f,
                           kSteerGain * (car ? car->thrust : 1.0f));

    // At each look-ahead step, the crash obstacles the car will be level with
    // then (the moving ones moved along their clips), by their extent across
    // the road: where along the road the car will be does not depend on the lane.
    Level& level = footprints_->level;
    for (std::vector<Across>& at : level) at.clear();
    float nearest = std::numeric_limits<float>::max();
    *nearestCrashX = carX;
    for (const ObstacleScript* obstacle : view.obstacles) {
        const engine::GameObject& o = *obstacle->gameObject();
        const engine::Vector3 p = o.transform().position();
        const float dz = p.z - carZ;
        if (dz < -kLookBehind || dz > kLookAhead) continue;
        const auto* renderer = o.GetComponent<engine::MeshRenderer>();
        if (!renderer || !game || renderer->sharedMaterial != game->themes->ObstacleMaterial)
            continue;  // bumped, not a crash
        if (dz > 0.0f && dz < nearest) {
            nearest = dz;
            *nearestCrashX = p.x;
        }
        const Path& path = footprints_->Of(o, drive.z);
        for (std::size_t i = 0; i < path.size(); ++i) {
            const footprints::Footprint& f = path[i];
            const float z = drive.z[i];
            if (f.low && footprints::NearAlong(z, f.minZ, f.maxZ))
                level[i].push_back({f.minX, f.maxX, z + kCarHalfLength > f.minZ && z - kCarHalfLength < f.maxZ});
        }
    }

    // Coins pull the car: the one ahead nearest along the road and across it
    // is where it would like to be (across counts double, so that two rows of
    // coins do not pull it back and forth).
    float wanted = carX;
    float bestCoin = std::numeric_limits<float>::max();
    for (const CoinScript* coin : view.coins) {
        const engine::Vector3 p = coin->transform().position();
        const float dz = p.z - carZ;
        const float reach = dz + 2.0f * std::fabs(p.x - carX);
        if (dz > 0.5f && dz < kLookAhead && reach < bestCoin) {
            bestCoin = reach;
            wanted = p.x;
        }
    }

    return lanes::BestLane(level, drive.decay, carX, wanted);
}

void Autoplay::Steer() {
    GameRun* game = engine_.FindObjectOfType<GameRun>();
    const engine::Camera* camera = engine::Camera::main();
    const PlayerControl* car = engine_.FindObjectOfType<PlayerControl>();
    if (!game || !camera || !car) return;
    const engine::Vector3 carPos = car->transform().position();
    if (!pointerDown_) {
        // Put the finger on the car itself: the touch ray hits its collider,
        // and the grab offset stays near zero.
        const engine::Vector3 s = camera->WorldToScreenPoint(carPos);
        input_.QueuePointerDown({s.x, s.y});
        pointerDown_ = true;
        waitFrames_ = 2;  // the press is latched next frame and taken by the first fixed step from then on
        return;
    }
    // A press that did not grab the car (its touch ray found nothing) leaves
    // it without a drag plane, and a held finger then steers nothing. Lift
    // the finger and press again, as a player whose car does not follow would.
    if (car->objPlane.normal == engine::Vector3::zero()) {
        ReleasePointer();
        return;
    }
    float crashX = carPos.x;
    const float laneX = ChooseLane(carPos.x, carPos.z, &crashX);
    const float rigZ = game->camController ? game->camController->transform().position().z : carPos.z;
    const float x = mode_ == AutoplayMode::Crash ? crashX : laneX;
    const engine::Vector3 target{std::clamp(x, -kRoadHalfWidth, kRoadHalfWidth), carPos.y, rigZ + kWindowAhead};
    const engine::Vector3 s = camera->WorldToScreenPoint(target);
    if (s.z > 0.0f) input_.QueuePointerMove({s.x, s.y});
}

void Autoplay::BeginFrame() {
    if (!acting()) return;
    if (!tapping_.empty()) {  // lift the finger from last frame's tap
        const engine::UiElement element = engine::FindUiElement(engine_, tapping_);
        input_.QueuePointerUp(element.object ? engine::ScreenCenterOf(*element.object)
                                             : engine::Input::mousePosition());
        tapping_.clear();
        waitFrames_ = 20;
        return;
    }
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    GameRun* game = engine_.FindObjectOfType<GameRun>();
    if (!game) return;
    // An ad covers the screen: an interstitial is closed as soon as it can be;
    // a rewarded video is watched to its end (closing it would forfeit the reward).
    if (engine::ads::AdScreen::Showing()) {
        if (engine::ads::AdScreen::ShowingKind() == engine::ads::AdKind::Interstitial) TapIfReady("AdClose");
        return;
    }

    switch (phase_) {
        case Phase::Menu:
            if (IsOpen(game->menus->TutorialPanel) && TapIfReady("CloseTutorial")) return;
            if (IsOpen(game->menus->RateusPanel) && TapIfReady("CloseRateUSPanel")) return;
            if (IsOpen(game->menus->QuitPanel) && TapIfReady("CloseQuit")) return;
            // Switched on over the end of a run (after `crash`, say): carry on from its popup.
            if (IsOpen(game->menus->LevelCompletedPanel) || IsOpen(game->menus->GameOverPanel)) {
                phase_ = Phase::Ended;
                return;
            }
            if (game->run->isGameRunning) {
                phase_ = Phase::Driving;
                if (levelAtStart_ == 0) {  // a run someone else started: the bot drives it from here
                    runStart_ = engine_.clock().time;
                    coinsAtStart_ = Balance(engine_);
                    levelAtStart_ = game->progress->CurrentLevelNumber();
                }
                return;
            }
            // Play is pressed once a scene: the menu stays up while it animates out, and the
            // run starts 0.6 s later, both after the bot's next look.
            if (playTappedOn_.get() == game) return;
            if (!game->run->isGameover && game->menus->Startpanel && game->menus->Startpanel->activeInHierarchy() &&
                TapIfReady("Play")) {
                playTappedOn_ = game;
                runStart_ = engine_.clock().time;
                coinsAtStart_ = Balance(engine_);
                levelAtStart_ = game->progress->CurrentLevelNumber();
            }
            return;
        case Phase::Driving:
            if (!game->run->isGameRunning) {
                EndRun(!game->run->isGameover);
                return;
            }
            Steer();
            return;
        case Phase::Ended:
            // A new player's tutorial opens by itself 2 s into the first scene,
            // most likely over the run, and would cover the end popup's controls.
            if (IsOpen(game->menus->TutorialPanel) && TapIfReady("CloseTutorial")) return;
            if (IsOpen(game->menus->RateusPanel) && TapIfReady("CloseRateUSPanel")) return;
            if (IsOpen(game->menus->QuitPanel) && TapIfReady("CloseQuit")) return;
            if (IsOpen(game->menus->LevelCompletedPanel) && TapIfReady("MovetoNextLevel")) {
                phase_ = Phase::Menu;
                return;
            }
            if (IsOpen(game->menus->GameOverPanel) && TapIfReady("ReplayBtn")) phase_ = Phase::Menu;
            // A bonus level reloads by itself; the next scene's controller starts at the menu.
            if (game != nullptr && !game->run->isGameover && !game->run->isGameRunning && game->menus->Startpanel &&
                game->menus->Startpanel->activeInHierarchy())
                phase_ = Phase::Menu;
            return;
    }
}

}  // namespace zestrun
