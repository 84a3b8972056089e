/*
 * Shows the console what the update manager holds. One verb reports the fetch and the prompt on
 * screen, if asked after running frames until the work is over, and a readable field is registered
 * for each of the manager's values. No pointer to the manager is kept between calls: it is looked
 * up in the running scene each time, since a frame may change the scene.
 */
#include "game/remote/remote_verbs.h"

#include <chrono>
#include <thread>

#include "engine/core/engine.h"
#include "game/remote/update_game_manager.h"

namespace zestrun {
namespace {

using engine::ConsoleArgs;
using engine::ConsoleReply;
using Json = nlohmann::ordered_json;

// Each name here must also be a key in Values, because the field readers look their value up there
// by name.
constexpr const char* kFields[] = {"currentVersion", "minVersion",          "letestVersion",  "letestAndroidURL",
                                   "letestIosURL",   "UpdateAvalibleMsg",   "UpdateNeedMsg",  "ShowNews",
                                   "NewsImageURL",   "NewsClickAndroidURL", "NewsClickIosURL"};

// The manager's values by field, in kFields' order: the defaults until a fetch succeeds.
Json Values(const UpdateGameManager& m) {
    return Json{{"currentVersion", m.currentVersion},  {"minVersion", m.minVersion},
                {"letestVersion", m.letestVersion},    {"letestAndroidURL", m.letestAndroidURL},
                {"letestIosURL", m.letestIosURL},      {"UpdateAvalibleMsg", m.UpdateAvalibleMsg},
                {"UpdateNeedMsg", m.UpdateNeedMsg},    {"ShowNews", m.ShowNews},
                {"NewsImageURL", m.NewsImageURL},      {"NewsClickAndroidURL", m.NewsClickAndroidURL},
                {"NewsClickIosURL", m.NewsClickIosURL}};
}

// In wall-clock seconds. The usage text of the verb repeats this number, so the two change
// together.
constexpr double kLongestWait = 300.0;

// The kept manager of the running scene: the first of its kind in scene order.
const UpdateGameManager* Kept() {
    const engine::Engine* live = engine::Engine::Current();
    return live ? live->FindObjectOfType<UpdateGameManager>() : nullptr;
}

// Report dereferences the service without a check, so it must only be given a manager that came
// from here.
const UpdateGameManager* Live() {
    const UpdateGameManager* m = Kept();
    return m && m->remoteConfig() ? m : nullptr;
}

ConsoleReply Report(const UpdateGameManager& m) {
    const engine::RemoteConfig& service = *m.remoteConfig();
    Json answer{{"status", engine::NameOf(service.status())}, {"origin", engine::NameOf(service.origin())},
                {"address", service.options().address},       {"error", service.lastError()},
                {"prompt", NameOf(m.shownPrompt())},          {"values", Values(m)},
                {"config", service.appConfig().json()}};
    return ConsoleReply::Value(std::move(answer));
}

}  // namespace

void AddRemoteVerbs(engine::Console& console, const GameVerbContext& context) {
    console.Add("remote", "remote [wait S]", [context](const ConsoleArgs& a) {
        double limit = 0.0;
        const bool wait = a.size() == 2 && a[0] == "wait";
        if (!(a.empty() ||
              (wait && engine::Console::ParseNumber(a[1], limit) && limit >= 0.0 && limit <= kLongestWait)))
            return ConsoleReply::Fail("usage: remote [wait S], S from 0 to 300 seconds of wall-clock time");
        if (!Live()) return ConsoleReply::Fail("no UpdateGameManager is running");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
        // Live is asked again after every frame, as the frame just run may have removed the
        // manager. With a limit of 0 a busy manager fails at once, before any frame is run.
        while (wait && Live() && Live()->busy()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return ConsoleReply::Fail("the remote configuration is still busy after " + a[1] + " s");
            context.runFrame();
            // The work being waited for takes real time, so a short sleep keeps the loop from
            // spinning through frames at full processor load.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!Live()) return ConsoleReply::Fail("no UpdateGameManager is running");
        return Report(*Live());
    });
    // Each field of the manager as `get UpdateGameManager.FIELD` reads it.
    for (const char* field : kFields) {
        const std::string name = field;
        console.AddField("UpdateGameManager." + name, [name]() -> std::optional<Json> {
            // Kept rather than Live: the fields can be read even while the manager has no service
            // yet.
            const UpdateGameManager* m = Kept();
            if (!m) return std::nullopt;
            // The object built by Values lives until the end of this statement, long enough for
            // the one value to be copied into the answer.
            return Values(*m)[name];
        });
    }
}

}  // namespace zestrun
