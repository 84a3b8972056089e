#include "game/flow/legacy_fields.h"

#include <optional>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "game/flow/links.h"
#include "game/flow/theme_painter.h"
#include "game/state/player_data_manager.h"
#include "game/state/progress.h"
#include "game/state/run_state.h"

namespace zestrun {
namespace {

using Json = nlohmann::ordered_json;

template <class Part>
Part* LivePart() {
    engine::Engine* live = engine::Engine::Current();
    return live ? live->FindObjectOfType<Part>() : nullptr;
}

// A field of one part of the scene's game controller; null (absent) when the scene has none.
template <class Part, class Read>
engine::ConsoleField PartField(Read read) {
    return [read]() -> std::optional<Json> {
        Part* part = LivePart<Part>();
        if (!part) return std::nullopt;
        return Json(read(*part));
    };
}

}  // namespace

std::vector<LegacyField> LegacyFields() {
    auto color = [](const engine::Color& c) { return Json::array({c.r, c.g, c.b, c.a}); };
    return {
        {"GameManager.isGameRunning", PartField<RunState>([](RunState& r) { return r.isGameRunning; })},
        {"GameManager.isPaused", PartField<RunState>([](RunState& r) { return r.isPaused; })},
        {"GameManager.isGameover", PartField<RunState>([](RunState& r) { return r.isGameover; })},
        {"GameManager.Speed", PartField<RunState>([](RunState& r) { return r.Speed; })},
        {"GameManager.CurrentLevelNumber", PartField<Progress>([](Progress& p) { return p.CurrentLevelNumber(); })},
        {"GameManager.previousCoins", PartField<RunState>([](RunState& r) { return r.previousCoins; })},
        {"GameManager.ContinuePosition", PartField<RunState>([](RunState& r) {
             return Json::array({r.ContinuePosition.x, r.ContinuePosition.y, r.ContinuePosition.z});
         })},
        {"GameManager.isAdsAllowed", PartField<RunState>([](RunState&) {
             const PlayerDataManager* data = PlayerDataManager::Instance.get();
             return data ? data->_PlayerData.isAdsAllowed : true;
         })},
        {"GameManager.storeURL", PartField<Links>([](Links& l) { return l.storeURL(); })},
        {"GameManager.PlayerMaterial", PartField<ThemePainter>([color](ThemePainter& t) {
             return t.PlayerMaterial ? color(t.PlayerMaterial->color) : Json();
         })},
        {"GameManager.ObstacleMaterial", PartField<ThemePainter>([color](ThemePainter& t) {
             return t.ObstacleMaterial ? color(t.ObstacleMaterial->color) : Json();
         })},
        {"GameManager.RoadMaterial", PartField<ThemePainter>([color](ThemePainter& t) {
             return t.RoadMaterial ? color(t.RoadMaterial->color) : Json();
         })},
        {"Camera.backgroundColor",
         [color]() -> std::optional<Json> {
             const engine::Camera* camera = engine::Camera::main();
             if (!camera) return std::nullopt;
             return color(camera->backgroundColor);
         }},
        {"PlayerDataManager.RatePopupClosed",
         []() -> std::optional<Json> {
             const PlayerDataManager* d = PlayerDataManager::Instance.get();
             if (!d) return std::nullopt;
             return Json(d->RatePopupClosed);
         }},
    };
}

void AddLegacyFields(engine::Console& console) {
    for (LegacyField& field : LegacyFields()) console.AddField(std::move(field.name), std::move(field.read));
}

}  // namespace zestrun
