#include "game/scene/game_scene.h"

#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/core/assert.h"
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

void WireWallet(CoinsManager& wallet, const GameParts& parts) {
    parts.menus->wallet = &wallet;
    parts.rewards->wallet = &wallet;
    // The coins on the road and the shop's purchases show the new balance on the menus' counters.
    wallet.showBalance = [menus = engine::Handle<Menus>(parts.menus)] {
        if (menus) menus->UpdateCoinsCounterText();
    };
}

void WireManagers(const Managers& managers, const GameParts& parts) {
    if (!ZESTRUN_ASSERT(managers.data && managers.sound,
                        "WireManagers needs the record and the sound manager: make them first (game/scene/managers.h)"))
        return;
    parts.game->data = managers.data;
    parts.game->sound = managers.sound;
    parts.menus->data = managers.data;
    parts.menus->sound = managers.sound;
    parts.links->sound = managers.sound;
}

void WireCar(const CarRefs& car, const GameParts& parts, const Managers& managers) {
    car.rig->GetComponent<CamController>()->run = parts.run;
    auto* finger = car.player->GetComponent<VirtualFinger>();
    finger->run = parts.run;
    finger->pausePanel = parts.menus->PausePanel;
    auto* control = car.player->GetComponent<PlayerControl>();
    control->run = parts.run;
    control->toast = parts.menus->toast;
    control->ads = parts.game->ads;
    ZESTRUN_ASSERT(managers.sound && managers.vibration,
                   "WireCar needs the sound and vibration managers: make them first (game/scene/managers.h)");
    control->sound = managers.sound;
    control->vibration = managers.vibration;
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

// The sound manager with its music channel and the game's clip table, on `object`.
void AddSoundManager(engine::GameObject& object, const GameAssets& assets) {
    auto* sound = object.AddComponent<SoundManager>();
    sound->musicSource = object.AddComponent<engine::AudioSource>();
    sound->WorldMusic = assets.worldMusic;
}

// The ad controllers outlive the scene: they show this scene's ads and pay into its rewards.
void WireAds(engine::GameObject& lasting, const Managers& managers, const GameParts& parts) {
    lasting.GetComponent<ChartBoostController>()->rewards = parts.rewards;
    managers.ads->rewards = parts.rewards;
    parts.game->ads = managers.ads;
    parts.menus->ads = managers.ads;
    parts.rewards->ads = managers.ads;
}

// The scene's managers. `kept` is the object that lives across loads: the first load makes it. Its parts are added
// among the scene's own managers, in the order the scene has always attached them: behaviours start and update in
// the order they were attached, and the replays of the game rely on that order.
Managers MakeManagers(engine::Engine& engine, const GameAssets& assets, engine::Handle<engine::GameObject>& kept) {
    const bool firstLoad = !kept;
    if (firstLoad) {
        kept = engine.CreateObject("Managers");
        engine.DontDestroyOnLoad(kept.get());
    }
    engine::GameObject& lasting = *kept;
    // The data manager first: it must load the record before anything reads it.
    if (firstLoad) lasting.AddComponent<PlayerDataManager>()->_PlayerData = assets.initialRecord;
    auto* wallet = engine.CreateObject("CoinsManager")->AddComponent<CoinsManager>();
    if (firstLoad) AddSoundManager(lasting, assets);
    auto* vibration = engine.CreateObject("VibrationManager")->AddComponent<VibrationManager>();
    engine.CreateObject("AccessibilityManager")->AddComponent<AccessibilityManager>()->PlayerMaterial =
        assets.playerMaterial;
    if (firstLoad) AddAdParts(lasting, assets.settings.ads);
    const Managers managers{lasting.GetComponent<PlayerDataManager>(), lasting.GetComponent<SoundManager>(),
                            lasting.GetComponent<FacebookAds>(), vibration, wallet};
    if (!firstLoad) managers.sound->OnSceneLoaded();
    managers.sound->data = managers.data;
    wallet->data = managers.data;
    vibration->data = managers.data;
    return managers;
}

void BuildGameScene(engine::Engine& engine, const GameAssets& assets, engine::Handle<engine::GameObject>& kept) {
    const bool firstLoad = !kept;
    const Managers managers = MakeManagers(engine, assets, kept);
    CoinsManager* wallet = managers.wallet;
    engine::GameObject& lasting = *kept;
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
    WireManagers(managers, parts);

    BuildScreens(engine, {parts, managers, wallet, player, startLine, road.finish});
    Menus& menus = *parts.menus;
    parts.links->toast = menus.toast;
    ShopManager* shop = BuildShopScreen(
        engine, {menus.ShopPanel.get(), player, &assets.cars, assets.playerMaterial, managers.data, managers.sound});
    shop->run = parts.run;
    shop->toast = menus.toast;
    shop->wallet = wallet;
    parts.game->shopManager = shop;
    themes.shopManager = shop;
    WireAds(lasting, managers, parts);
    WireCar(car, parts, managers);
    road.manager->LevelText = menus.LevelText;
    road.manager->progress = parts.progress;
    road.manager->run = parts.run;
    road.manager->data = managers.data;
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
    // The update and news prompts live across loads too, on the canvas they are drawn on (a canvas is the root
    // of its tree): made once, with the object above.
    if (firstLoad) BuildUpdatePrompts(engine, assets);
}

}  // namespace

void RegisterGameScenes(engine::Engine& engine, const GameAssets& assets) {
    engine::OsServices::SetApplicationId(assets.settings.applicationIdentifier);
    if (engine::ads::AdSettings* ads = engine.services().ads) *ads = assets.settings.ads;
    // The object that lives across the loads of this engine's scene, made by its first load.
    auto kept = std::make_shared<engine::Handle<engine::GameObject>>();
    engine.RegisterScene(std::string(kGameScene),
                         [&assets, kept](engine::Engine& e) { BuildGameScene(e, assets, *kept); });
}

}  // namespace zestrun
