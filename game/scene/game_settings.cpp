/*
 * Reads the settings file into GameSettings, each step running only if the one before it
 * succeeded.
 */
#include "game/scene/game_settings.h"

#include "engine/platform/settings.h"

namespace zestrun {

bool LoadGameSettings(const std::filesystem::path& file, GameSettings& out, std::string& error) {
    engine::Settings settings;
    if (!settings.Load(file, error)) return false;
    // Runs before the first Get, so a file refused here or by Load leaves `out` untouched.
    if (!settings.Require({"applicationIdentifier", "storeWebBase", "privacyPolicyUrl"}, error)) return false;
    return settings.Get("applicationIdentifier", out.applicationIdentifier, error) &&
           settings.Get("storeWebBase", out.storeWebBase, error) &&
           settings.Get("privacyPolicyUrl", out.privacyPolicyUrl, error) &&
           engine::ads::ReadAdSettings(settings, out.ads, error);
}

}  // namespace zestrun
