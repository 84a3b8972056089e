/*
 * Runs the second ad network from its events. Start subscribes the handlers and makes the first
 * requests; from then on a failure or a close leads to the next request, and a completed video
 * leads to the payout in onRewardAd. The two show methods ask the network what it has cached and,
 * with nothing there, request an ad instead of showing one. The payout reads RewardIndex and
 * rewards when the video completes, not when it is shown.
 */
#include "game/ads/chartboost_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/state/event_log.h"

namespace zestrun {
namespace {

using engine::ads::CBLocation;
using engine::ads::Chartboost;

constexpr float kRewardedRetrySeconds = 20.0f;
constexpr float kInterstitialRetrySeconds = 10.0f;

constexpr engine::DelayedCall<ChartBoostController> kRequestRewardBasedVideo{
    "RequestRewardBasedVideo", &ChartBoostController::RequestRewardBasedVideo};

void Log(const std::string& line) { engine::LogGame(line); }

// A handler bound to the controller; the network's lists are never unsubscribed,
// so a handler outliving its controller does nothing.
template <class F>
auto On(ChartBoostController* controller, F f) {
    // The handle is looked up again at each event, and the member is called only when the lookup
    // gives a controller. A captured bare pointer would let the network call into a destroyed
    // object.
    return [alive = engine::Handle<ChartBoostController>(controller), f](auto&&... args) {
        if (ChartBoostController* c = alive.get()) (c->*f)(std::forward<decltype(args)>(args)...);
    };
}

}  // namespace

void ChartBoostController::Awake() {
    // The first scene's controller is kept for every later one: the copy a later load brings goes at once, with
    // the object it sits on. The kept one comes first in scene order.
    if (gameObject()->engine().FindObjectOfType<ChartBoostController>() != this) {
        engine::Destroy(gameObject());
        // Leaving here keeps the copy's object from being marked to survive scene loads after it
        // was told to go.
        return;
    }
    engine::DontDestroyOnLoad(gameObject());
}

void ChartBoostController::Start() {
    Chartboost* network = Chartboost::Current();
    if (!network) {
        engine::LogError("ADS",
                         "ChartBoostController: the second ad network has not started; its object must "
                         "come before the controller in the scene");
        // Nothing has been subscribed or requested at this point, so no event will start the
        // request loop later.
        return;
    }
    // Each kind of ad has its handlers attached before its first request, so an answer that came
    // back at once would still find them.
    network->didFailToLoadRewardedVideo += On(this, &ChartBoostController::didFailToLoadRewardedVideo);
    network->didCacheRewardedVideo += On(this, &ChartBoostController::didCacheRewardedVideo);
    network->didCloseRewardedVideo += On(this, &ChartBoostController::didCloseRewardedVideo);
    network->didCompleteRewardedVideo += On(this, &ChartBoostController::didCompleteRewardedVideo);
    RequestRewardBasedVideo();
    network->didFailToLoadInterstitial += On(this, &ChartBoostController::didFailToLoadInterstitial);
    network->didCloseInterstitial += On(this, &ChartBoostController::didCloseInterstitial);
    RequestInterstitial();
}

// ---------------------------------------------------------------------------
// Requests and shows

void ChartBoostController::RequestRewardBasedVideo() { Chartboost::cacheRewardedVideo(CBLocation::Default); }
void ChartBoostController::RequestInterstitial() { Chartboost::cacheInterstitial(CBLocation::Default); }
bool ChartBoostController::RewardedAdLoaded() const { return Chartboost::hasRewardedVideo(CBLocation::Default); }

void ChartBoostController::showRewardAds() {
    if (Chartboost::hasRewardedVideo(CBLocation::Default)) {
        Chartboost::showRewardedVideo(CBLocation::Default);
        return;
    }
    // The handle can be empty, so it is tested first. The request that follows only fills the
    // cache for a later call.
    if (rewards) rewards->RewardNotAvailable();
    RequestRewardBasedVideo();
}

void ChartBoostController::showInterstitial() {
    if (Chartboost::hasInterstitial(CBLocation::Default)) {
        Chartboost::showInterstitial(CBLocation::Default);
        return;
    }
    // The ad requested here is not shown when it arrives; it waits for the next call.
    RequestInterstitial();
}

// ---------------------------------------------------------------------------
// The network's events (the location is always the default one)

void ChartBoostController::didFailToLoadRewardedVideo(const std::string&, engine::ads::CBImpressionError error) {
    Log("HandleRewardBasedVideoFailedToLoad event received with message: " +
        std::string(engine::ads::ErrorName(error)));
    // The delay puts a pause between failing requests: with no network, asking again at once would
    // fail over and over without a break.
    Invoke(kRequestRewardBasedVideo, kRewardedRetrySeconds);
    LogEvent("Reward Ad loading Failed");
}

void ChartBoostController::didCacheRewardedVideo(const std::string&) {
    Log("HandleRewardBasedVideoLoaded event received");
}

void ChartBoostController::didCloseRewardedVideo(const std::string&) {
    Log("HandleRewardBasedVideoClosed event received");
    // The next video is requested at the close and not at the completion, so a video stopped early
    // is replaced as well.
    RequestRewardBasedVideo();
}

// The amount the network passes is ignored; what the video pays depends on RewardIndex alone.
void ChartBoostController::didCompleteRewardedVideo(const std::string&, int) {
    Log("HandleRewardBasedVideoRewarded event received for ");
    onRewardAd();
}

void ChartBoostController::didFailToLoadInterstitial(const std::string&, engine::ads::CBImpressionError error) {
    Log("HandleInterstitialFailedToLoad event received with message: " + std::string(engine::ads::ErrorName(error)));
    // This call is defined inside the member because RequestInterstitial is private: naming it at
    // namespace scope, as is done for the public video request, would not compile.
    static constexpr engine::DelayedCall<ChartBoostController> kRequestInterstitial{
        "RequestInterstitial", &ChartBoostController::RequestInterstitial};
    Invoke(kRequestInterstitial, kInterstitialRetrySeconds);
}

void ChartBoostController::didCloseInterstitial(const std::string&) {
    Log("HandleInterstitialClosed event received");
    RequestInterstitial();
}

void ChartBoostController::onRewardAd() {
    // With no target nothing is paid, yet 1 and 2 still fall back to 0. An index of 1 thus serves
    // one completed video, and the next one pays coins unless the index is set again.
    AdRewardTarget* target = rewards.get();
    switch (RewardIndex) {
        case 0:
            if (target) target->GrantTwentyFiveCoins();
            break;
        case 1:
            if (target) target->ContinueGame();
            RewardIndex = 0;
            break;
        case 2:
            if (target) target->On2XCoinsRewarded();
            RewardIndex = 0;
            break;
        default:
            break;
    }
}

}  // namespace zestrun
