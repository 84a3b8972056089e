// FacebookAds: the first ad network's controller (rewarded videos and the
// interstitial). This version has no network: nothing is ever loaded, and
// every request is only logged.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace zestrun {

class FacebookAds final : public engine::Cloneable<FacebookAds, engine::Behaviour> {
public:
    static engine::Handle<FacebookAds> instance;  // the newest controller always registers

    bool isLoaded2x = false;    // the level-complete doubling video is loaded
    bool isLoadedSkip = false;  // the continue video is loaded

    void Awake() override { instance = this; }
    void ShowInterstitial();
    void ShowRewardedVideo(const std::string& placement);
    void LoadRewardedVideoSkipLevel();
};

}  // namespace zestrun
