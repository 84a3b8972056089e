/*
 * Builds a table that pairs console names with small readers, and hands it to the console. A
 * reader fetches its value from the live part when the console calls it, so the table itself holds
 * no game state. Fields under one prefix come from several parts, so moving a value to another
 * part changes its reader and leaves its name alone.
 */
#include "game/flow/legacy_fields.h"

#include <optional>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "game/flow/links.h"
#include "game/flow/theme_painter.h"
#include "game/state/player_data_manager.h"
#include "game/state/progress.h"
#include "game/state/run_state.h"
#include "game/state/verb_context.h"

namespace zestrun {
namespace {

using Json = nlohmann::ordered_json;

}  // namespace

std::vector<LegacyField> LegacyFields() {
    // The readers run after this function has returned, so they capture this helper by copy; a
    // reference would dangle.
    auto color = [](const engine::Color& c) { return Json::array({c.r, c.g, c.b, c.a}); };
    return {
        {"GameManager.isGameRunning", LiveField<RunState>([](RunState& r) { return r.isGameRunning; })},
        {"GameManager.isPaused", LiveField<RunState>([](RunState& r) { return r.isPaused; })},
        {"GameManager.isGameover", LiveField<RunState>([](RunState& r) { return r.isGameover; })},
        {"GameManager.Speed", LiveField<RunState>([](RunState& r) { return r.Speed; })},
        {"GameManager.CurrentLevelNumber", LiveField<Progress>([](Progress& p) { return p.CurrentLevelNumber(); })},
        {"GameManager.previousCoins", LiveField<RunState>([](RunState& r) { return r.previousCoins; })},
        {"GameManager.ContinuePosition", LiveField<RunState>([](RunState& r) {
             return Json::array({r.ContinuePosition.x, r.ContinuePosition.y, r.ContinuePosition.z});
         })},
        {"GameManager.isAdsAllowed", LiveField<RunState>([](RunState&) {
             // The value comes from the player data, and without player data the answer is true.
             const PlayerDataManager* data = LiveOf<PlayerDataManager>();
             return data ? data->_PlayerData.isAdsAllowed : true;
         })},
        {"GameManager.storeURL", LiveField<Links>([](Links& l) { return l.storeURL(); })},
        {"GameManager.PlayerMaterial", LiveField<ThemePainter>([color](ThemePainter& t) {
             // A missing material answers JSON null, which is still a value; the camera field
             // below answers with an empty optional instead.
             return t.PlayerMaterial ? color(t.PlayerMaterial->color) : Json();
         })},
        {"GameManager.ObstacleMaterial", LiveField<ThemePainter>([color](ThemePainter& t) {
             return t.ObstacleMaterial ? color(t.ObstacleMaterial->color) : Json();
         })},
        {"GameManager.RoadMaterial", LiveField<ThemePainter>([color](ThemePainter& t) {
             return t.RoadMaterial ? color(t.RoadMaterial->color) : Json();
         })},
        {"Camera.backgroundColor",
         [color]() -> std::optional<Json> {
             const engine::Camera* camera = engine::Camera::main();
             if (!camera) return std::nullopt;
             return color(camera->backgroundColor);
         }},
        {"PlayerDataManager.RatePopupClosed",
         LiveField<PlayerDataManager>([](PlayerDataManager& d) { return d.RatePopupClosed; })},
    };
}

void AddLegacyFields(engine::Console& console) {
    // The loop keeps the returned table alive and nothing uses it afterwards, so names and readers
    // are moved out.
    for (LegacyField& field : LegacyFields()) console.AddField(std::move(field.name), std::move(field.read));
}

}  // namespace zestrun
