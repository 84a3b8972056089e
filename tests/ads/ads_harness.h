// The whole game with its two simulated ad networks, driven through the
// console as a player and the network's viewer would.
#pragma once

#include <memory>
#include <string>

#include "engine/system/ad_settings.h"
#include "engine/ads/audience_network.h"
#include "flow/game_harness.h"
#include "game/ads/chartboost_controller.h"
#include "game/ads/facebook_ads.h"

namespace zestrun::ads_test {

using flow_test::CountLines;
using flow_test::Json;
using flow_test::kFrame;
using State = engine::ads::AudienceAd::State;

class AdsHarness : public flow_test::GameHarness {
protected:
    // A returning player at `level` (nothing covers the start menu), every video loaded.
    void LaunchLoaded(int level = 3) {
        PresetReturningPlayer(level);
        Launch();
        UntilVideosLoad();
        TakeLog();
        Events();
    }

    static FacebookAds& Fb() { return *LivePart<FacebookAds>(); }
    static ChartBoostController& Cb() { return *LivePart<ChartBoostController>(); }
    static engine::ads::AdSettings& Network() { return *engine::Engine::Current()->services().ads; }  // this run's

    Json Ads() { return Value("ads"); }
    Json OnScreen() { return Ads()["onScreen"]; }

    // The first network's requests on their way for one slot ("Default", "SkipLevel", "2x",
    // "interstitial", or "replaced" for objects no field holds any more).
    int Pending(const std::string& slot) {
        int n = 0;
        const Json ads = Ads();
        for (const Json& p : ads["pending"])
            if (p.value("slot", "") == slot) ++n;
        return n;
    }

    // The lines of `log` that contain `text`.
    static std::vector<std::string> Lines(const std::vector<std::string>& log, const std::string& text) {
        std::vector<std::string> found;
        for (const std::string& line : log)
            if (line.find(text) != std::string::npos) found.push_back(line);
        return found;
    }
    // How the first network names an ad object in its log.
    static std::string Name(const engine::ads::AudienceAd& ad) {
        return std::string("AUDIENCE: ") +
               (ad.kind() == engine::ads::AdKind::RewardedVideo ? "rewarded video" : "interstitial") + " #" +
               std::to_string(ad.id());
    }

    // Runs frames until the ad answers have been delivered (answers due now come at the next pump).
    void Deliver() { Do("frames 2"); }
};

}  // namespace zestrun::ads_test
