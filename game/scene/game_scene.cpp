#include "game/scene/game_scene.h"

#include "engine/anim/animator.h"
#include "engine/anim/clips.h"
#include "engine/audio/audio_source.h"
#include "engine/platform/os_services.h"
#include "engine/render/camera.h"
#include "game/ads/facebook_ads.h"
#include "game/audio/sound_manager.h"
#include "game/audio/vibration_manager.h"
#include "game/flow/game_manager.h"
#include "game/level/road_manager.h"
#include "game/player/cam_controller.h"
#include "game/player/object_shake.h"
#include "game/player/player_control.h"
#include "game/scene/screens.h"
#include "game/shop/shop_manager.h"
#include "game/state/coins_manager.h"
#include "game/state/player_data_manager.h"

namespace zestrun {
namespace {

// The camera's two views: the start menu looks at the car from high up;
// "Play" moves it down behind the car for driving.
std::shared_ptr<engine::AnimatorController> CameraController() {
    auto c = std::make_shared<engine::AnimatorController>();
    using engine::AnimProperty;
    c->states.push_back(engine::Merge(
        "Play", {engine::Move("", "", AnimProperty::LocalPosition, {0, 14, -6}, {0, 9, -9}, 0.8f),
                 engine::Move("", "", AnimProperty::LocalEuler, {55, 0, 0}, {38, 0, 0}, 0.8f)}));
    c->triggers.push_back({"Play", "Play"});
    return c;
}

engine::GameObject* CameraRig(engine::Engine& engine) {
    engine::GameObject* rig = engine.CreateObject("CameraRig");
    rig->AddComponent<CamController>();
    engine::GameObject* camera = engine.CreateObject("Main Camera", &rig->transform());
    camera->setTag("MainCamera");
    camera->transform().setLocalPosition({0, 14, -6});
    camera->transform().setLocalEulerAngles({55, 0, 0});
    camera->AddComponent<engine::Camera>();
    camera->AddComponent<engine::Animator>()->controller = CameraController();
    camera->AddComponent<ObjectShake>();
    return rig;
}

void BuildGameScene(engine::Engine& engine, const GameAssets& assets) {
    // Managers first: the data manager must load the record before anything
    // reads it. It survives every load after the first; the copy each later
    // load brings removes itself as it wakes (the sound manager likewise).
    engine.CreateObject("PlayerDataManager")->AddComponent<PlayerDataManager>()->_PlayerData = assets.initialRecord;
    engine.CreateObject("CoinsManager")->AddComponent<CoinsManager>();
    engine::GameObject* sound = engine.CreateObject("SoundManager");
    sound->AddComponent<SoundManager>()->musicSource = sound->AddComponent<engine::AudioSource>();
    engine.CreateObject("VibrationManager")->AddComponent<VibrationManager>();
    engine.CreateObject("FacebookAds")->AddComponent<FacebookAds>();
    engine.CreateObject("RoadManager")->AddComponent<RoadManager>();
    auto* shop = engine.CreateObject("ShopManager")->AddComponent<ShopManager>();

    // The world: the camera rig, the car, the road's start and finish.
    engine::GameObject* rig = CameraRig(engine);
    engine::GameObject* player = engine.CreateObject("Player");
    player->setTag("Player");
    player->AddComponent<PlayerControl>();
    engine::GameObject* startLine = engine.CreateObject("StartLine");
    engine::GameObject* finishLine = engine.CreateObject("FinishLine");
    finishLine->transform().setPosition({0, 0, 200});

    auto* gm = engine.CreateObject("GameManager")->AddComponent<GameManager>();
    gm->camController = rig;
    gm->shopManager = shop;
    gm->colors = assets.themes.palette;
    gm->ColorCombinations = assets.themes.combinations;
    gm->TestColorCombination = assets.themes.test;
    gm->PlayerMaterial = assets.playerMaterial;
    gm->ObstacleMaterial = assets.obstacleMaterial;
    gm->RoadMaterial = assets.roadMaterial;

    BuildScreens(engine, {gm, player, startLine, finishLine});
}

}  // namespace

void RegisterGameScenes(engine::Engine& engine, const GameAssets& assets) {
    engine::OsServices::SetApplicationId(assets.settings.applicationIdentifier);
    GameManager::Configure(assets.settings.storeWebBase, assets.settings.privacyPolicyUrl);
    engine.RegisterScene(std::string(kGameScene), [&assets](engine::Engine& e) { BuildGameScene(e, assets); });
}

}  // namespace zestrun
