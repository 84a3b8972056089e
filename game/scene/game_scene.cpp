#include "game/scene/game_scene.h"

#include "engine/audio/audio_source.h"
#include "engine/system/os_services.h"
#include "engine/system/ad_settings.h"
#include "game/ads/ad_scene.h"
#include "game/audio/sound_manager.h"
#include "game/audio/vibration_manager.h"
#include "game/flow/accessibility_manager.h"
#include "game/flow/game_manager.h"
#include "engine/render/visual_effects.h"
#include "game/level/road_builder.h"
#include "game/level/road_dressing.h"
#include "game/level/road_manager.h"
#include "game/player/car_builder.h"
#include "game/remote/update_prompts.h"
#include "game/scene/screens.h"
#include "game/shop/shop_manager.h"
#include "game/shop/shop_screen.h"
#include "game/state/coins_manager.h"
#include "game/state/player_data_manager.h"

namespace zestrun {
namespace {

void BuildGameScene(engine::Engine& engine, const GameAssets& assets) {
    // Managers first: the data manager must load the record before anything
    // reads it. It survives every load after the first; the copy each later
    // load brings removes itself as it wakes (the sound manager likewise).
    engine.CreateObject("PlayerDataManager")->AddComponent<PlayerDataManager>()->_PlayerData = assets.initialRecord;
    engine.CreateObject("CoinsManager")->AddComponent<CoinsManager>();
    engine::GameObject* sound = engine.CreateObject("SoundManager");
    auto* soundManager = sound->AddComponent<SoundManager>();
    soundManager->musicSource = sound->AddComponent<engine::AudioSource>();
    soundManager->WorldMusic = assets.worldMusic;
    engine.CreateObject("VibrationManager")->AddComponent<VibrationManager>();
    engine.CreateObject("AccessibilityManager")->AddComponent<AccessibilityManager>()->PlayerMaterial =
        assets.playerMaterial;
    BuildAdObjects(engine, assets.settings.ads);
    // The road is laid at scene start, before the progress bar (made later)
    // reads where the finish is.
    const BuiltRoad road =
        BuildRoad(engine, assets.roads, {assets.playerMaterial, assets.obstacleMaterial, assets.roadMaterial}, nullptr);

    // The world: the camera rig, the car, the road's start and finish.
    const CarRefs car = BuildCarAndRig(engine, assets.playerMaterial);
    engine::GameObject* rig = car.rig;
    engine::GameObject* player = car.player;
    engine::GameObject* startLine = engine.CreateObject("StartLine");
    startLine->transform().setPosition(kCarStart);  // the bar starts empty under the car

    auto* gm = engine.CreateObject("GameManager")->AddComponent<GameManager>();
    gm->camController = rig;
    gm->colors = assets.themes.palette;
    gm->ColorCombinations = assets.themes.combinations;
    gm->TestColorCombination = assets.themes.test;
    gm->PlayerMaterial = assets.playerMaterial;
    gm->ObstacleMaterial = assets.obstacleMaterial;
    gm->RoadMaterial = assets.roadMaterial;

    BuildScreens(engine, {gm, player, startLine, road.finish});
    gm->shopManager = BuildShopScreen(engine, {gm->ShopPanel.get(), player, &assets.cars, assets.playerMaterial});
    road.manager->LevelText = gm->LevelText;
    // Only a window sees the road's markings, kerbs and scenery; headless there is nothing to dress.
    if (engine::VisualEffects::enabled()) {
        auto* dressing = engine.CreateObject("RoadDressing")->AddComponent<RoadDressing>();
        dressing->content = &assets.roads;
        dressing->scenery = &assets.scenery;
        dressing->materials = {assets.playerMaterial, assets.obstacleMaterial, assets.roadMaterial};
        dressing->startLineZ = kCarStart.z + 2.5f;
    }
    BuildUpdatePrompts(engine, assets);
}

}  // namespace

void RegisterGameScenes(engine::Engine& engine, const GameAssets& assets) {
    engine::OsServices::SetApplicationId(assets.settings.applicationIdentifier);
    GameManager::Configure(assets.settings.storeWebBase, assets.settings.privacyPolicyUrl);
    if (engine::ads::AdSettings* ads = engine.services().ads) *ads = assets.settings.ads;
    engine.RegisterScene(std::string(kGameScene), [&assets](engine::Engine& e) { BuildGameScene(e, assets); });
}

}  // namespace zestrun
