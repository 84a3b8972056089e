/*
 * Copies the settings file into GameSettings key by key, stopping at the first error. Three keys
 * are required, the remote configuration's keys are optional, and the ad settings are read last by
 * their own reader.
 */
#include "game/assets/game_settings.h"

#include "engine/net/http_get.h"
#include "engine/system/settings.h"

namespace zestrun {
namespace {

// In seconds. The error text below spells out 120, so the two must change together.
constexpr double kLongestRemoteTimeout = 120.0;

// The remote configuration's keys may be left out: older settings files have none.
bool LoadRemoteSettings(const engine::Settings& settings, GameSettings& out, std::string& error) {
    // Asking Has first lets a missing key keep the value already in the struct.
    if (settings.Has("remoteConfigUrl") && !settings.Get("remoteConfigUrl", out.remoteConfigUrl, error)) return false;
    if (!out.remoteConfigUrl.empty() && !engine::IsWebAddress(out.remoteConfigUrl)) {
        error = settings.origin() + ": setting \"remoteConfigUrl\" must be an http or https address or \"\"";
        return false;
    }
    if (settings.Has("remoteTimeoutSeconds") && !settings.Get("remoteTimeoutSeconds", out.remoteTimeoutSeconds, error))
        return false;
    // Written as a negated range so that NaN is refused too; 0 fails and 120 passes.
    if (!(out.remoteTimeoutSeconds > 0.0 && out.remoteTimeoutSeconds <= kLongestRemoteTimeout)) {
        error = settings.origin() + ": setting \"remoteTimeoutSeconds\" must be more than 0 and at most 120";
        return false;
    }
    return true;
}

}  // namespace

bool LoadGameSettings(const std::filesystem::path& file, GameSettings& out, std::string& error) {
    engine::Settings settings;
    if (!settings.Load(file, error)) return false;
    // Checked up front, before anything is written to the output.
    if (!settings.Require({"applicationIdentifier", "storeWebBase", "privacyPolicyUrl"}, error)) return false;
    return settings.Get("applicationIdentifier", out.applicationIdentifier, error) &&
           settings.Get("storeWebBase", out.storeWebBase, error) &&
           settings.Get("privacyPolicyUrl", out.privacyPolicyUrl, error) && LoadRemoteSettings(settings, out, error) &&
           engine::ads::ReadAdSettings(settings, out.ads, error);
}

}  // namespace zestrun
