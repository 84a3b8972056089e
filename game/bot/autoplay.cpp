#include "game/bot/autoplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_system.h"
#include "game/flow/game_manager.h"
#include "game/flow/popup.h"
#include "game/player/coin_script.h"
#include "game/player/obstacle_script.h"
#include "game/player/player_control.h"
#include "game/state/coins_manager.h"

namespace zestrun {
namespace {

constexpr float kRoadHalfWidth = 3.9f;   // lanes the bot considers, inside the side bounds
constexpr float kCarHalfWidth = 0.9f;    // half the car's width plus a hand's uncertainty
constexpr float kLookBehind = 2.5f;      // obstacles this far behind the car still matter
constexpr float kLookAhead = 15.0f;      // and this far ahead
constexpr float kWindowAhead = 8.0f;     // where the bot keeps the car ahead of the rig

int Balance() {
    const CoinsManager* wallet = CoinsManager::instance.get();
    return wallet ? wallet->GetAvailableCoins() : 0;
}

bool IsOpen(const engine::Handle<engine::GameObject>& panel) { return panel && Popup::IsOpen(*panel); }

// Half the footprint of an object across the road, from its scale (the
// primitives are unit sized), at least a little.
float HalfWidth(const engine::GameObject& o) {
    const engine::Vector3 s = o.transform().lossyScale();
    return std::max(0.3f, std::max(std::fabs(s.x), std::fabs(s.z)) * 0.5f);
}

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
        onRunEnded({levelAtStart_, finished, std::max(0, Balance() - coinsAtStart_),
                    engine_.clock().time - runStart_});
}

float Autoplay::ChooseLane(float carX, float carZ, float* nearestCrashX) const {
    const GameManager* gm = GameManager::instance.get();
    struct Blocked {
        float from, to;
    };
    std::vector<Blocked> blocked;
    float nearest = std::numeric_limits<float>::max();
    *nearestCrashX = carX;
    for (ObstacleScript* obstacle : engine_.FindObjectsOfType<ObstacleScript>()) {
        const engine::GameObject& o = *obstacle->gameObject();
        const auto* renderer = o.GetComponent<engine::MeshRenderer>();
        if (!renderer || !gm || renderer->sharedMaterial != gm->ObstacleMaterial) continue;  // bumped, not a crash
        const engine::Vector3 p = o.transform().position();
        const float dz = p.z - carZ;
        if (dz < -kLookBehind || dz > kLookAhead) continue;
        const float half = HalfWidth(o) + kCarHalfWidth + (dz > 6.0f ? 0.2f : 0.0f);
        blocked.push_back({p.x - half, p.x + half});
        if (dz > 0.0f && dz < nearest) {
            nearest = dz;
            *nearestCrashX = p.x;
        }
    }
    // Coins pull the car a little; free lanes nearest the wanted x win.
    float wanted = carX;
    float bestCoin = kLookAhead;
    for (CoinScript* coin : engine_.FindObjectsOfType<CoinScript>()) {
        const engine::Vector3 p = coin->transform().position();
        const float dz = p.z - carZ;
        if (dz > 0.5f && dz < bestCoin) {
            bestCoin = dz;
            wanted = p.x;
        }
    }
    auto isFree = [&](float x) {
        return std::none_of(blocked.begin(), blocked.end(), [x](const Blocked& b) { return x > b.from && x < b.to; });
    };
    float best = carX;
    float bestCost = std::numeric_limits<float>::max();
    for (float x = -kRoadHalfWidth; x <= kRoadHalfWidth + 1e-3f; x += 0.3f) {
        if (!isFree(x)) continue;
        const float cost = std::fabs(x - wanted) + 2.0f * std::fabs(x - carX);
        if (cost < bestCost) {
            bestCost = cost;
            best = x;
        }
    }
    return best;
}

void Autoplay::Steer() {
    GameManager* gm = GameManager::instance.get();
    const engine::Camera* camera = engine::Camera::main();
    const PlayerControl* car = engine_.FindObjectOfType<PlayerControl>();
    if (!gm || !camera || !car) return;
    const engine::Vector3 carPos = car->transform().position();
    if (!pointerDown_) {
        // Put the finger on the car itself: the touch ray hits its collider,
        // and the grab offset stays near zero.
        const engine::Vector3 s = camera->WorldToScreenPoint(carPos);
        input_.QueuePointerDown({s.x, s.y});
        pointerDown_ = true;
        return;
    }
    float crashX = carPos.x;
    const float laneX = ChooseLane(carPos.x, carPos.z, &crashX);
    const float rigZ = gm->camController ? gm->camController->transform().position().z : carPos.z;
    const float x = mode_ == AutoplayMode::Crash ? crashX : laneX;
    const engine::Vector3 target{std::clamp(x, -kRoadHalfWidth, kRoadHalfWidth), carPos.y, rigZ + kWindowAhead};
    const engine::Vector3 s = camera->WorldToScreenPoint(target);
    if (s.z > 0.0f) input_.QueuePointerMove({s.x, s.y});
}

void Autoplay::BeginFrame() {
    if (!acting()) return;
    if (!tapping_.empty()) {  // lift the finger from last frame's tap
        const engine::UiElement element = engine::FindUiElement(engine_, tapping_);
        input_.QueuePointerUp(element.object ? engine::ScreenCenterOf(*element.object) : engine::Input::mousePosition());
        tapping_.clear();
        waitFrames_ = 20;
        return;
    }
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;

    switch (phase_) {
        case Phase::Menu:
            if (IsOpen(gm->TutorialPanel) && TapIfReady("CloseTutorial")) return;
            if (IsOpen(gm->RateusPanel) && TapIfReady("CloseRateUSPanel")) return;
            if (IsOpen(gm->QuitPanel) && TapIfReady("CloseQuit")) return;
            if (gm->isGameRunning) {
                phase_ = Phase::Driving;
                return;
            }
            if (!gm->isGameover && gm->Startpanel && gm->Startpanel->activeInHierarchy() && TapIfReady("Play")) {
                runStart_ = engine_.clock().time;
                coinsAtStart_ = Balance();
                levelAtStart_ = gm->CurrentLevelNumber();
            }
            return;
        case Phase::Driving:
            if (!gm->isGameRunning) {
                EndRun(!gm->isGameover);
                return;
            }
            Steer();
            return;
        case Phase::Ended:
            if (IsOpen(gm->RateusPanel) && TapIfReady("CloseRateUSPanel")) return;
            if (IsOpen(gm->LevelCompletedPanel) && TapIfReady("MovetoNextLevel")) {
                phase_ = Phase::Menu;
                return;
            }
            if (IsOpen(gm->GameOverPanel) && TapIfReady("ReplayBtn")) phase_ = Phase::Menu;
            // A bonus level reloads by itself; the next scene's controller starts at the menu.
            if (gm != nullptr && !gm->isGameover && !gm->isGameRunning && gm->Startpanel &&
                gm->Startpanel->activeInHierarchy())
                phase_ = Phase::Menu;
            return;
    }
}

}  // namespace zestrun
