// The game's settings, read from assets/settings.json or --settings FILE.
#pragma once

#include <filesystem>
#include <string>

#include "engine/system/ad_settings.h"

namespace zestrun {

struct GameSettings {
    std::string applicationIdentifier;  // the store's application id
    std::string storeWebBase;           // the app store's web address, before "/store/apps/details?id="
    std::string privacyPolicyUrl;       // the privacy-policy page
    // Optional: the remote configuration's http(s) address ("" fetches nothing)
    // and the timeout of its fetch and of the news picture's download.
    std::string remoteConfigUrl;
    double remoteTimeoutSeconds = 10.0;
    engine::ads::AdSettings ads;  // the "ads" object: the ad networks' ids and behaviour
};

// Reads and checks every key; false with a one-line error naming the file and the key.
bool LoadGameSettings(const std::filesystem::path& file, GameSettings& out, std::string& error);

}  // namespace zestrun
