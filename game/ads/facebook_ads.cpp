/*
 * Runs the first ad network's three rewarded slots and its interstitial as loops of callbacks.
 * Start loads all four ads; each load creates an ad object, stores it in its field, attaches the
 * callbacks and only then asks for the ad. The callbacks set the loaded flag, schedule a retry,
 * pay the reward or load the next ad, while a show uses the flag up. Refs ties a slot to its ad
 * field and flag, so the rewarded slots share one set of methods.
 */
#include "game/ads/facebook_ads.h"

#include "engine/core/log.h"

namespace zestrun {
namespace {

using engine::ads::InterstitialAd;
using engine::ads::RewardData;
using engine::ads::RewardedVideoAd;

constexpr float kRewardedRetrySeconds = 40.0f;
constexpr float kInterstitialRetrySeconds = 50.0f;

// A delayed call holds a member function and no argument, so each slot needs its own small loader
// to be retried by; LoadRewarded with its slot parameter could not be named here.
constexpr engine::DelayedCall<FacebookAds> kLoadDefault{"LoadRewardedVideoDefault",
                                                        &FacebookAds::LoadRewardedVideoDefault};
constexpr engine::DelayedCall<FacebookAds> kLoadSkipLevel{"LoadRewardedVideoSkipLevel",
                                                          &FacebookAds::LoadRewardedVideoSkipLevel};
constexpr engine::DelayedCall<FacebookAds> kLoad2x{"LoadRewardedVideo2x", &FacebookAds::LoadRewardedVideo2x};
constexpr engine::DelayedCall<FacebookAds> kLoadInterstitial{"LoadInterstitial", &FacebookAds::LoadInterstitial};

void Log(const std::string& line) { engine::LogGame(line); }

// A callback that does nothing once the controller is gone: ad objects it let
// go of without disposing them keep answering.
template <class F>
auto While(FacebookAds* controller, F f) {
    // The wrapped lambdas carry a bare this, so the handle has to be tested before they run.
    return [alive = engine::Handle<FacebookAds>(controller), f](auto&&... args) {
        if (alive) f(std::forward<decltype(args)>(args)...);
    };
}

}  // namespace


// ---------------------------------------------------------------------------
// Lifecycle

void FacebookAds::Start() {
    LoadInterstitial();
    LoadRewardedVideoDefault();
    LoadRewardedVideo2x();
    LoadRewardedVideoSkipLevel();
}

void FacebookAds::OnDestroy() {
    // Only the Default slot's object is released; the others go with the host.
    if (rewardedVideoAdDefault) rewardedVideoAdDefault->Dispose();
    Log("RewardedVideoAdTest was destroyed!");
}

// ---------------------------------------------------------------------------
// Rewarded slots

FacebookAds::SlotRefs FacebookAds::Refs(Slot slot) {
    // The result holds references to the controller's own fields, so assigning through it replaces
    // the slot's ad or changes its flag. It must not outlive the controller.
    switch (slot) {
        case Slot::SkipLevel:
            return {rewardedVideoAdSkipLevel, isLoadedSkip};
        case Slot::TwoX:
            return {rewardedVideoAd2xCoin, isLoaded2x};
        case Slot::Default:
            break;
    }
    // Default leaves the switch and ends here, which gives every path a return value.
    return {rewardedVideoAdDefault, isLoadedDefault};
}

void FacebookAds::LoadRewardedVideoDefault() { LoadRewarded(Slot::Default); }
void FacebookAds::LoadRewardedVideoSkipLevel() { LoadRewarded(Slot::SkipLevel); }
void FacebookAds::LoadRewardedVideo2x() { LoadRewarded(Slot::TwoX); }

void FacebookAds::LoadRewarded(Slot slot) {
    // The object already in the slot is replaced, not disposed.
    auto ad = RewardedVideoAd::Create(rewardId, RewardData{"1", "1"});
    Refs(slot).ad = ad;
    ad->Register(gameObject());
    ad->onLoaded = While(this, [this, slot] { OnRewardedLoaded(slot); });
    ad->onFailedToLoad = While(this, [this, slot](const std::string& error) {
        Log("RewardedVideo ad failed to load with error: " + error);
        RetryLater(slot);
    });
    // Callbacks that only log touch no member, so they are attached without the While guard.
    ad->onImpression = [] { Log("RewardedVideo ad logged impression."); };
    ad->onClicked = [] { Log("RewardedVideo ad clicked."); };
    // The reward is paid on the server's validation, not when the video ends or closes. The slot
    // is passed by value, so the callback pays and reloads the slot it was made for.
    ad->onRewardValidated = While(this, [this, slot] {
        Log("Rewarded video ad validated by server");
        Reward(slot);
        LoadRewarded(slot);
    });
    // Nothing is paid or loaded here; the close that follows brings the next ad.
    ad->onRewardNotValidated = [] { Log("Rewarded video ad not validated, or no response from server"); };
    ad->onClosed = While(this, [this, slot] { OnRewardedClosed(slot); });
    ad->onActivityDestroyed = While(this, [this] { OnActivityDestroyed(); });
    // The request comes last, so that any answer finds the slot filled and the callbacks in place.
    ad->LoadAd();
}

void FacebookAds::RetryLater(Slot slot) {
    switch (slot) {
        case Slot::Default:
            Invoke(kLoadDefault, kRewardedRetrySeconds);
            break;
        case Slot::SkipLevel:
            Invoke(kLoadSkipLevel, kRewardedRetrySeconds);
            break;
        case Slot::TwoX:
            Invoke(kLoad2x, kRewardedRetrySeconds);
            break;
    }
}

void FacebookAds::OnRewardedLoaded(Slot slot) {
    Log("RewardedVideo ad loaded.");
    didClose = false;
    SlotRefs refs = Refs(slot);
    refs.loaded = true;
    // Validity goes into the log line only; the slot counts as loaded either way.
    const bool valid = refs.ad && refs.ad->IsValid();
    Log(std::string("Ad loaded and is ") + (valid ? "valid" : "invalid") + ". Click show to present!");
}

void FacebookAds::OnRewardedClosed(Slot slot) {
    Log("Rewarded video ad did close.");
    // Set before anything else happens, so that an activity destroyed after a normal close is
    // passed over in silence by OnActivityDestroyed.
    didClose = true;
    // The slot's object at this moment: after a validation that already asked
    // for a new ad, that is the new one.
    if (auto& ad = Refs(slot).ad) ad->Dispose();
    LoadRewarded(slot);
}

void FacebookAds::OnActivityDestroyed() {
    // After a close there is nothing to report. Without one, the two lines are logged and no ad is
    // requested.
    if (didClose) return;
    Log("Rewarded video activity destroyed without being closed first.");
    Log("Game should resume. User should not get a reward.");
}

void FacebookAds::Reward(Slot slot) {
    AdRewardTarget* target = rewards.get();
    if (!target) return;  // between two scenes: nothing to pay into
    switch (slot) {
        case Slot::Default:
            target->GrantTwentyFiveCoins();
            break;
        case Slot::SkipLevel:
            target->ContinueGame();
            break;
        case Slot::TwoX:
            target->On2XCoinsRewarded();
            break;
    }
}

void FacebookAds::ShowRewardedVideo(const std::string& placementName) {
    // Any name other than these two selects the Default slot. "GameOver" picks SkipLevel, so once
    // that video is validated Reward calls ContinueGame.
    const Slot slot = placementName == "LevelComplete" ? Slot::TwoX
                      : placementName == "GameOver"    ? Slot::SkipLevel
                                                       : Slot::Default;
    SlotRefs refs = Refs(slot);
    if (!refs.loaded) {
        if (rewards) rewards->RewardNotAvailable();
        // This load is for a later call: the ad is not shown by itself when it arrives.
        LoadRewarded(slot);
        return;
    }
    // Cleared before the show, so a second call before the next load takes the branch above
    // instead of showing the same ad twice.
    refs.loaded = false;
    if (refs.ad) refs.ad->Show();  // the result does not matter to the game
}

// ---------------------------------------------------------------------------
// The interstitial

void FacebookAds::LoadInterstitial() {
    auto ad = InterstitialAd::Create(insterialID);
    interstitialAd = ad;
    ad->Register(gameObject());
    ad->onLoaded = While(this, [this] {
        Log("Interstitial ad loaded.");
        isIntersialLoaded = true;
    });
    ad->onFailedToLoad = While(this, [this](const std::string& error) {
        Log("Interstitial ad failed to load with error: " + error);
        Invoke(kLoadInterstitial, kInterstitialRetrySeconds);
    });
    ad->onImpression = [] { Log("Interstitial ad logged impression."); };
    ad->onClicked = [] { Log("Interstitial ad clicked."); };
    ad->onClosed = While(this, [this] {
        Log("Interstitial ad did close.");
        // The closed ad is disposed before LoadInterstitial puts a new object in the field;
        // afterwards the field would no longer lead to it.
        if (interstitialAd) interstitialAd->Dispose();
        LoadInterstitial();
    });
    ad->LoadAd();
}

void FacebookAds::ShowInterstitial() {
    if (!isIntersialLoaded) {
        Log("Interstitial Ad not loaded!");
        // As with the rewarded slots, the ad asked for here waits for the next call once it has
        // loaded.
        LoadInterstitial();
        return;
    }
    if (interstitialAd) interstitialAd->Show();
    isIntersialLoaded = false;
}

}  // namespace zestrun
