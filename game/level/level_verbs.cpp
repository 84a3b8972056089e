/*
 * Registers the road builder's console fields. Those made by Field look up the live builder at
 * each read and answer nothing without one, so they can be registered before a scene exists and
 * keep working after a reload. The two stored properties read Progress directly and need no
 * builder.
 */
#include "game/level/level_verbs.h"

#include <optional>

#include "engine/core/engine.h"
#include "game/level/road_manager.h"

namespace zestrun {
namespace {

using Json = nlohmann::ordered_json;

// A field of the live builder; null (absent) when there is none.
template <class Read>
engine::ConsoleField Field(Read read) {
    // The reader is captured by copy because the console calls this after Field has returned.
    return [read]() -> std::optional<Json> {
        engine::Engine* live = engine::Engine::Current();
        RoadManager* road = live ? live->FindObjectOfType<RoadManager>() : nullptr;
        if (!road) return std::nullopt;
        // Parentheses, not braces: Json{5} would become the array [5].
        return Json(read(*road));
    };
}

}  // namespace

void AddLevelVerbs(engine::Console& console) {
    console.AddField("RoadManager.NoOfRoads", Field([](RoadManager& r) { return r.noOfRoads(); }));
    console.AddField("RoadManager._RoadList", Field([](RoadManager& r) { return r._RoadList.r; }));
    console.AddField("RoadManager.LengthOfRoad", Field([](RoadManager& r) { return r.LengthOfRoad; }));
    console.AddField("RoadManager.BonusLevelNumber", Field([](RoadManager& r) { return r.BonusLevelNumber; }));
    // Answers the number of blocks, not the blocks themselves.
    console.AddField("RoadManager.Roads", Field([](RoadManager& r) { return r.Roads.size(); }));
    console.AddField("RoadManager.BonusRoads", Field([](RoadManager& r) { return r.BonusRoads.size(); }));
    console.AddField("RoadManager.position", Field([](RoadManager& r) {
                         const engine::Vector3 p = r.cursor();
                         return Json::array({p.x, p.y, p.z});
                     }));
    console.AddField("RoadManager.Pools", Field([](RoadManager& r) {
                         const RoadData& pools = r.Pools();
                         // Each inner pair begins with a string, so the JSON library builds an
                         // object keyed by pool name rather than an array of arrays.
                         return Json{{"EasyRoads", pools.EasyRoads},
                                     {"MediumRoads", pools.MediumRoads},
                                     {"HardRoads", pools.HardRoads}};
                     }));
    // The stored properties answer with or without a live builder.
    console.AddField("RoadManager.Shuffle", [] { return std::optional<Json>(Progress().Shuffle()); });
    console.AddField("RoadManager.CurrentLevelRoadBlocks",
                     [] { return std::optional<Json>(Progress().CurrentLevelRoadBlocks()); });
}

}  // namespace zestrun
