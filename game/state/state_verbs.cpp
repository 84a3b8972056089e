/*
 * Registers two console verbs that only read: one looks up a raw value in the open store, the
 * other prints the record held by the live manager. Both look up their source at each call, so
 * they can be registered before a store or a scene exists.
 */
#include "game/state/state_verbs.h"

#include "engine/system/prefs.h"
#include "game/state/player_data.h"
#include "game/state/player_data_manager.h"
#include "game/state/verb_context.h"

namespace zestrun {

void AddStateVerbs(engine::Console& console) {
    console.Add("store", "store KEY", [](const engine::ConsoleArgs& a) {
        if (a.size() != 1) return engine::ConsoleReply::Fail("usage: store KEY");
        const engine::KeyValueStore* store = engine::Prefs::store();
        if (!store) return engine::ConsoleReply::Fail("no store is open");
        const auto raw = store->Raw(a[0]);
        if (!raw) return engine::ConsoleReply::Value(nullptr);
        // The visitor turns whichever type the value holds into JSON, so a stored number stays
        // distinct from a text of digits.
        return engine::ConsoleReply::Value(std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, *raw));
    });
    console.Add("record", "record", [](const engine::ConsoleArgs& a) {
        if (!a.empty()) return engine::ConsoleReply::Fail("usage: record");
        const PlayerDataManager* manager = LiveOf<PlayerDataManager>();
        if (!manager) return engine::ConsoleReply::Fail("no PlayerDataManager is alive");
        return engine::ConsoleReply::Value(nlohmann::ordered_json::parse(ToJson(manager->_PlayerData)));
    });
}

}  // namespace zestrun
