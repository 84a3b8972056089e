// Test support for the car, the camera rig, obstacles, coins and the shake: a
// real engine with its input and physics systems on an in-memory store, and
// a small "GameScene" holding the managers the car talks to, the rig and the
// car exactly as the game builds them (BuildCarAndRig), and a road under the
// car for the touch ray to hit.
//
// With `withSound` the engine also has an audio system on OpenAL's loopback
// device and the sound manager the game's own clips, so a test can listen.
//
// Frames are `frame` seconds long (1/50 by default, so that every frame runs
// exactly one physics step of 0.02 s). The camera is put in the driving view
// at once unless `menuView` is set.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/clips.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/system/analytics.h"
#include "engine/system/input.h"
#include "engine/system/memory_store.h"
#include "engine/system/prefs.h"
#include "engine/system/vibration.h"
#include "engine/ui/graphic.h"
#include "game/ads/facebook_ads.h"
#include "game/audio/sound_bank.h"
#include "game/audio/sound_manager.h"
#include "game/audio/vibration_manager.h"
#include "game/player/cam_controller.h"
#include "game/player/car_builder.h"
#include "game/player/coin_script.h"
#include "game/player/object_shake.h"
#include "game/player/obstacle_script.h"
#include "game/player/player_control.h"
#include "game/scene/game_scene.h"
#include "game/state/coins_manager.h"
#include "game/state/player_data_manager.h"
#include "game/ui/toast_script.h"
#include "support/game_parts.h"
#include "tests/support/borrowed_store.h"
#include "tests/support/quiet_log.h"

namespace zestrun::player_test {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

inline constexpr double kStep = 0.02;  // the engine's default physics step

inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance) {
    const float off = engine::Distance(actual, expected);
    if (off <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is " << off
                                         << " from (" << expected.x << ", " << expected.y << ", " << expected.z
                                         << "), more than " << tolerance;
}

class PlayerScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Random::Seed(11);
        store_.SetInt("NewUser", 1);  // a returning player: no tutorial
        store_.SetInt("CurrentLevelNumber", level);
    }

    void TearDown() override {
        engine_.reset();  // before the systems: the engine tells them about every component as it ends
        audio_.reset();
        physics_.reset();
        input_.reset();
    }

    // Makes the engine and its systems, loads the scene and runs its first frame (every Start).
    void Build() {
        engine_.reset();  // a table's next row starts from nothing
        audio_.reset();
        physics_.reset();
        input_.reset();
        log_.clear();
        events_.clear();
        played_.clear();
        vibrations_ = 0;
        engine::TakeLogLines();
        services_.sounds() = {};  // the rows share the fixture's services
        services_.vibration() = {};
        services_.analytics().TakeEvents();
        store_.SetInt("CurrentLevelNumber", level);
        engine_ = std::make_unique<engine::Engine>(services_.links());
        input_ = std::make_unique<engine::InputSystem>();
        physics_ = std::make_unique<engine::PhysicsWorld>();
        engine_->AddSystem(input_.get());  // first: every phase sees this frame's pointer
        physics_->Attach(*engine_);
        if (withSound) {
            audio_ = std::make_unique<engine::AudioSystem>(*engine_, engine::AudioOutput::Loopback);
            engine_->AddSystem(audio_.get());
        }
        engine_->clock().timeScale = timeScaleAtLoad;
        engine_->RegisterScene("GameScene", [this](engine::Engine& e) { BuildScene(e); });
        ASSERT_TRUE(engine_->LoadSceneNow("GameScene"));
        Frame();
    }

    // Builds the scene as BuildGameScene does, with only what the car's side needs.
    void BuildScene(engine::Engine& e) {
        e.CreateObject("PlayerDataManager")->AddComponent<PlayerDataManager>()->_PlayerData.SoundVolume = 0.8f;
        wallet_ = e.CreateObject("CoinsManager")->AddComponent<CoinsManager>();
        GameObject* soundObject = e.CreateObject("SoundManager");
        auto* sound = soundObject->AddComponent<SoundManager>();
        sound->musicSource = soundObject->AddComponent<engine::AudioSource>();
        if (withSound)
            sound->WorldMusic = WorldMusicTable();  // the game's clips, to be heard
        else
            for (const char* name :
                 {"bump", "crash", "finish", "coin", "m1", "m2", "m3", "m4", "m5", "m6", "m7", "engine"})
                sound->WorldMusic.push_back(std::make_shared<engine::AudioClip>(engine::AudioClip{name, 0.5f}));
        // The engine loop on the channel, as the scene start leaves it: the steering bends its pitch.
        sound->musicSource->clip = sound->WorldMusic[SoundManager::kEngineClip];
        auto* vibration = e.CreateObject("VibrationManager")->AddComponent<VibrationManager>();
        auto* ads = e.CreateObject("FacebookAds")->AddComponent<FacebookAds>();
        // As the scene builder hands them: the kept managers, first in scene order (a reload's copies remove
        // themselves as they wake), and the scene's own.
        const Managers managers{e.FindObjectOfType<PlayerDataManager>(), e.FindObjectOfType<SoundManager>(), ads,
                                vibration};
        managers.sound->data = managers.data;
        wallet_->data = managers.data;
        vibration->data = managers.data;

        refs = BuildCarAndRig(e, playerMaterial);
        road = e.CreateObject("Road");
        road->transform().setPosition({0.0f, -0.1f, 400.0f});
        road->AddComponent<engine::BoxCollider>()->size = {12.0f, 0.2f, 1000.0f};

        const GameParts parts = MakeGameManager(e);
        Menus* gm = parts.menus;
        parts.game->camController = refs.rig;
        parts.themes->PlayerMaterial = playerMaterial;
        parts.themes->ObstacleMaterial = obstacleMaterial;
        GameObject* bonus = e.CreateObject("BonusCoinCounter");
        e.CreateObject("Count", &bonus->transform())->AddComponent<engine::Text>();
        bonus->SetActive(false);
        gm->BonusCoinCounter = bonus;
        gm->HomeCoinsText = e.CreateObject("HomeCoinsText")->AddComponent<engine::Text>();
        GameObject* banner = e.CreateObject("AfterRewardedImage");
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->states.push_back(engine::ScaleTo("Play", "", {1, 1, 1}, {1.2f, 1.2f, 1}, 1.0f));
        controller->triggers.push_back({"Play", "Play"});
        banner->AddComponent<engine::Animator>()->controller = controller;
        GameObject* bannerBody = e.CreateObject("Banner", &banner->transform());
        e.CreateObject("Caption", &bannerBody->transform())->AddComponent<engine::Text>()->text = "REWARD";
        e.CreateObject("RewardText", &bannerBody->transform())->AddComponent<engine::Text>()->text = "untouched";
        gm->AfterRewardedImage = banner;
        GameObject* toast = e.CreateObject("Toast");
        auto* toastScript = toast->AddComponent<ToastScript>();
        toastScript->lblText = e.CreateObject("lblText", &toast->transform())->AddComponent<engine::Text>();
        gm->toast = toastScript;
        parts.game->ads = ads;
        WireWallet(*wallet_, parts);  // as the scene builder wires the wallet and the car
        WireManagers(managers, parts);
        WireCar(refs, parts, managers);

        if (!menuView) {
            engine::Transform& camera = refs.camera->transform();
            camera.setLocalPosition(kDrivingViewPosition);
            camera.setLocalEulerAngles(kDrivingViewEuler);
        }
    }

    // Frames and time.
    void Frame(double seconds) { engine_->RunFrame(seconds); }
    void Frame() { Frame(frame); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    void RunFor(double seconds) {
        const double end = Now() + seconds - 1e-9;
        while (Now() < end) Frame();
    }
    double Now() const { return engine_->clock().time; }
    // Physics steps run so far.
    long Steps() const { return std::lround(engine_->clock().fixedTime / engine_->clock().fixedDeltaTime); }
    // A frame too short for a physics step: only the per-frame phases run (Update, LateUpdate).
    void FrameWithoutStep() {
        ASSERT_LT(engine_->clock().fixedAccumulator + 0.001, engine_->clock().fixedDeltaTime);
        const long before = Steps();
        Frame(0.001);
        ASSERT_EQ(Steps(), before);
    }

    // The scene's parts.
    GameRun& game() { return *LivePart<GameRun>(); }
    RunState& state() { return *LivePart<RunState>(); }
    Menus& menus() { return *LivePart<Menus>(); }
    GameObject& carObject() { return *refs.player; }
    PlayerControl& car() { return *refs.player->GetComponent<PlayerControl>(); }
    engine::RigidBody& body() { return *refs.player->GetComponent<engine::RigidBody>(); }
    engine::Collider& carCollider() { return *refs.player->GetComponent<engine::Collider>(); }
    CamController& rig() { return *refs.rig->GetComponent<CamController>(); }
    ObjectShake& shake() { return *refs.camera->GetComponent<ObjectShake>(); }
    engine::Camera& camera() { return *refs.camera->GetComponent<engine::Camera>(); }
    GameObject& blast() { return *refs.player->transform().GetChild(0)->gameObject(); }
    engine::ParticleSystem& blastParticles() { return *blast().GetComponent<engine::ParticleSystem>(); }
    GameObject& crashMarker() { return *refs.player->transform().GetChild(1)->gameObject(); }
    engine::Animator& modelAnimator() {
        engine::Transform& car = refs.player->transform();
        return *car.GetChild(car.childCount() - 1)->GetChild(0)->gameObject()->GetComponent<engine::Animator>();
    }
    engine::AudioSource& music() { return *LivePart<SoundManager>()->musicSource; }
    Vector3 carPosition() const { return refs.player->transform().position(); }
    float rigZ() const { return refs.rig->transform().position().z; }
    int coins() const { return LivePart<CoinsManager>()->GetAvailableCoins(); }

    void Run() { game().StartGame(); }
    void Stop() { game().StopGame(); }
    void PlaceCar(Vector3 worldPosition) { refs.player->transform().setPosition(worldPosition); }

    // The pointer, in screen pixels or at the screen point over a world point.
    Vector2 ScreenOf(Vector3 world) const {
        const Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    void Press(Vector2 screen) { input_->QueuePointerDown(screen); }
    void MoveTo(Vector2 screen) { input_->QueuePointerMove(screen); }
    void Release(Vector2 screen) { input_->QueuePointerUp(screen); }
    void PressAt(Vector3 world) { Press(ScreenOf(world)); }
    void MoveOver(Vector3 world) { MoveTo(ScreenOf(world)); }

    // Scene content made after the load, as the road builder's copies are.
    GameObject* Obstacle(const std::string& name, const engine::MaterialRef& material, Vector3 position,
                         GameObject* parent = nullptr) {
        GameObject* o = engine_->CreateObject(name, parent ? &parent->transform() : nullptr);
        o->setTag("Obstacle");
        o->transform().setPosition(position);
        auto* rb = o->AddComponent<engine::RigidBody>();
        rb->setUseGravity(false);
        o->AddComponent<engine::BoxCollider>()->size = {1.0f, 1.0f, 1.0f};
        auto* renderer = o->AddComponent<engine::MeshRenderer>();
        renderer->sharedMaterial = material;
        o->AddComponent<ObstacleScript>();
        return o;
    }
    GameObject* Volume(const std::string& name, const std::string& tag, Vector3 position,
                       Vector3 size = {12.0f, 4.0f, 1.0f}) {
        GameObject* o = engine_->CreateObject(name);
        o->setTag(tag);
        o->transform().setPosition(position);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->size = size;
        box->isTrigger = true;
        return o;
    }
    // The finish as the end piece carries it: a trigger with two particle effects as its first children.
    GameObject* FinishVolume(Vector3 position) {
        GameObject* finish = Volume("Finish", "Finish", position);
        for (const char* name : {"ConfettiLeft", "ConfettiRight"})
            engine_->CreateObject(name, &finish->transform())->AddComponent<engine::ParticleSystem>();
        return finish;
    }
    GameObject* Coin(Vector3 position) {
        GameObject* coin = Volume("Coin", "Untagged", position, {1.0f, 1.0f, 1.0f});
        coin->AddComponent<CoinScript>();
        return coin;
    }

    // A contact as the physics world hands it over.
    static engine::Collision ContactWith(GameObject& other, Vector3 point = {}) {
        engine::Collision c;
        c.gameObject = &other;
        c.collider = other.GetComponent<engine::Collider>();
        c.contacts.push_back({point, {0, 0, -1}});
        return c;
    }

    // Log lines since the test began that contain `text`. Every sound played counts as a line too, written
    // as the call that played it: "playSound(CLIP, VOL)", VOL the volume argument (the source plays at VOL x 0.5).
    int Logged(std::string_view text) {
        Collect();
        return static_cast<int>(std::count_if(log_.begin(), log_.end(), [text](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }
    // Sounds played since the test began, by clip name (the audio sources record every play).
    int Played(const std::string& clip) {
        Collect();
        return static_cast<int>(std::count(played_.begin(), played_.end(), clip));
    }
    void Collect() {
        for (std::string& line : engine::TakeLogLines()) log_.push_back(std::move(line));
        for (engine::PlayedSound& p : engine::TakePlayedSounds()) {
            log_.push_back("played: playSound(" + p.clip + ", " + std::to_string(p.volume * 2.0f) + ")");
            played_.push_back(std::move(p.clip));
        }
    }
    // Device vibrations since the test began (the platform counts every one).
    int Vibrations() {
        vibrations_ += engine::Vibration::TakeCount();
        return vibrations_;
    }
    // Analytics events since the test began that equal `name`.
    int Events(const std::string& name) {
        for (std::string& e : engine::Analytics::TakeEvents()) events_.push_back(std::move(e));
        return static_cast<int>(std::count(events_.begin(), events_.end(), name));
    }

    // Configuration, before Build.
    int level = 3;
    double frame = kStep;
    double timeScaleAtLoad = 1.0;
    bool menuView = false;
    bool withSound = false;  // an audio system on OpenAL's loopback device, and the game's own clips
    engine::MaterialRef playerMaterial = std::make_shared<engine::Material>("Player");
    engine::MaterialRef obstacleMaterial = std::make_shared<engine::Material>("Obstacle");

    CarRefs refs;
    CoinsManager* wallet_ = nullptr;  // the scene's wallet, handed to the menus and the car's coins
    GameObject* road = nullptr;

private:
    engine::MemoryStore store_;
    engine::Services services_{std::make_unique<testing_support::BorrowedStore>(store_), {}};  // outlive the engine
    std::unique_ptr<engine::InputSystem> input_;
    std::unique_ptr<engine::PhysicsWorld> physics_;
    std::unique_ptr<engine::AudioSystem> audio_;
    std::unique_ptr<engine::Engine> engine_;
    std::vector<std::string> log_;
    std::vector<std::string> events_;
    std::vector<std::string> played_;
    int vibrations_ = 0;
    testing_support::QuietLog quiet_;  // last: what the members logged as they were made is gone

protected:
    engine::Engine& engine() { return *engine_; }
    engine::AudioSystem* audio() { return audio_.get(); }
};

}  // namespace zestrun::player_test
