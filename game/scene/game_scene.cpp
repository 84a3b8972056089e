#include "game/scene/game_scene.h"

#include "engine/audio/audio_source.h"
#include "engine/render/visual_effects.h"
#include "engine/system/ad_settings.h"
#include "engine/system/os_services.h"
#include "game/ads/ad_scene.h"
#include "game/ads/chartboost_controller.h"
#include "game/ads/facebook_ads.h"
#include "game/audio/sound_manager.h"
#include "game/audio/vibration_manager.h"
#include "game/flow/accessibility_manager.h"
#include "game/flow/ad_rewards.h"
#include "game/flow/game_parts.h"
#include "game/flow/game_run.h"
#include "game/flow/links.h"
#include "game/flow/menus.h"
#include "game/flow/theme_painter.h"
#include "game/level/road_builder.h"
#include "game/level/road_dressing.h"
#include "game/level/road_manager.h"
#include "game/player/cam_controller.h"
#include "game/player/car_builder.h"
#include "game/player/player_control.h"
#include "game/player/virtual_finger.h"
#include "game/remote/update_prompts.h"
#include "game/scene/screens.h"
#include "game/shop/shop_manager.h"
#include "game/shop/shop_screen.h"
#include "game/state/coins_manager.h"
#include "game/state/player_data_manager.h"
#include "game/state/progress.h"
#include "game/state/run_state.h"

namespace zestrun {
namespace {}  // namespace

void WireWallet(CoinsManager& wallet, const GameParts& parts) {
    parts.menus->wallet = &wallet;
    parts.rewards->wallet = &wallet;
    // The coins on the road and the shop's purchases show the new balance on the menus' counters.
    wallet.showBalance = [menus = engine::Handle<Menus>(parts.menus)] {
        if (menus) menus->UpdateCoinsCounterText();
    };
}

void WireCar(const CarRefs& car, const GameParts& parts) {
    car.rig->GetComponent<CamController>()->run = parts.run;
    auto* finger = car.player->GetComponent<VirtualFinger>();
    finger->run = parts.run;
    finger->pausePanel = parts.menus->PausePanel;
    auto* control = car.player->GetComponent<PlayerControl>();
    control->run = parts.run;
    control->toast = parts.menus->toast;
    control->ads = parts.game->ads;
    const engine::Handle<GameRun> game = parts.game;
    const engine::Handle<RunState> run = parts.run;
    const engine::Handle<Menus> menus = parts.menus;
    control->crashed = [game, run] {
        game->LevelFailed();
        run->isGameover = true;
    };
    control->finished = [game, menus] {
        menus->ShowBonusBanner();  // a bonus level: the banner shows the coins taken on this run
        return game->LevelFinished();
    };
}

namespace {

// The ad controllers outlive the scene: the ones kept (the first scene's, first in scene order) show this scene's
// ads and pay into its rewards; a later load's copies go as they wake.
void WireAds(engine::Engine& engine, const GameParts& parts) {
    for (ChartBoostController* c : engine.FindObjectsOfType<ChartBoostController>()) c->rewards = parts.rewards;
    for (FacebookAds* f : engine.FindObjectsOfType<FacebookAds>()) f->rewards = parts.rewards;
    FacebookAds* kept = engine.FindObjectOfType<FacebookAds>();
    parts.game->ads = kept;
    parts.menus->ads = kept;
    parts.rewards->ads = kept;
}

void BuildGameScene(engine::Engine& engine, const GameAssets& assets) {
    // Managers first: the data manager must load the record before anything
    // reads it. It survives every load after the first; the copy each later
    // load brings removes itself as it wakes (the sound manager likewise).
    engine.CreateObject("PlayerDataManager")->AddComponent<PlayerDataManager>()->_PlayerData = assets.initialRecord;
    auto* wallet = engine.CreateObject("CoinsManager")->AddComponent<CoinsManager>();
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

    const GameParts parts = AddGameParts(*engine.CreateObject("GameManager"));
    parts.game->camController = rig;
    ThemePainter& themes = *parts.themes;
    themes.colors = assets.themes.palette;
    themes.ColorCombinations = assets.themes.combinations;
    themes.TestColorCombination = assets.themes.test;
    themes.PlayerMaterial = assets.playerMaterial;
    themes.ObstacleMaterial = assets.obstacleMaterial;
    themes.RoadMaterial = assets.roadMaterial;
    parts.links->storeWebBase = assets.settings.storeWebBase;
    parts.links->privacyPolicyUrl = assets.settings.privacyPolicyUrl;
    WireWallet(*wallet, parts);

    BuildScreens(engine, {parts, wallet, player, startLine, road.finish});
    Menus& menus = *parts.menus;
    parts.links->toast = menus.toast;
    ShopManager* shop = BuildShopScreen(engine, {menus.ShopPanel.get(), player, &assets.cars, assets.playerMaterial});
    shop->run = parts.run;
    shop->toast = menus.toast;
    shop->wallet = wallet;
    parts.game->shopManager = shop;
    themes.shopManager = shop;
    WireAds(engine, parts);
    WireCar(car, parts);
    road.manager->LevelText = menus.LevelText;
    road.manager->progress = parts.progress;
    road.manager->run = parts.run;
    // Only a window sees the road's markings, kerbs and scenery; headless there is nothing to dress.
    if (engine::VisualEffects::enabled()) {
        auto* dressing = engine.CreateObject("RoadDressing")->AddComponent<RoadDressing>();
        dressing->content = &assets.roads;
        dressing->scenery = &assets.scenery;
        dressing->materials = {assets.playerMaterial, assets.obstacleMaterial, assets.roadMaterial};
        dressing->startLineZ = kCarStart.z + 2.5f;
        dressing->roadManager = road.manager;
        dressing->progress = parts.progress;
    }
    BuildUpdatePrompts(engine, assets);
}

}  // namespace

void RegisterGameScenes(engine::Engine& engine, const GameAssets& assets) {
    engine::OsServices::SetApplicationId(assets.settings.applicationIdentifier);
    if (engine::ads::AdSettings* ads = engine.services().ads) *ads = assets.settings.ads;
    engine.RegisterScene(std::string(kGameScene), [&assets](engine::Engine& e) { BuildGameScene(e, assets); });
}

}  // namespace zestrun
