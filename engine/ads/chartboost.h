// The second ad network: rewarded videos and interstitials cached at named
// locations, and event lists to subscribe to.
//
// The network's own scene object (a Chartboost behaviour, made with the
// application id and signature from the settings) starts it and keeps it for
// the run (engine::Services remembers it): the first one survives scene
// loads, a later scene's copy removes itself as it wakes. The game asks it, at a location,
// to cache an ad, whether one is cached and to show it; the answers come as
// events, raised by that object's Update on the main thread during a frame,
// never inside the call that caused them.
//
// The simulation answers as the real network does (see AdSettings): a cache
// request answers after a latency, fills with a probability and fails with
// one of the network's error codes otherwise; a cached ad expires. A shown
// rewarded video watched to the end raises completed (with a reward amount)
// and then closed; one closed early raises only closed. Asking to cache what
// is already cached or on its way does nothing.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ads/ad_events.h"
#include "engine/ads/ad_screen.h"
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace engine::ads {

enum class CBImpressionError {
    Internal,
    InternetUnavailable,
    TooManyConnections,
    NetworkFailure,
    NoAdFound,
    ImpressionAlreadyVisible,
};
std::string_view ErrorName(CBImpressionError error);  // e.g. "INTERNET_UNAVAILABLE"

struct CBLocation {
    static constexpr std::string_view Default = "Default";
};

// Handlers are called in the order they were added; they are never removed.
template <class... Args>
class AdEventList {
public:
    AdEventList& operator+=(std::function<void(Args...)> handler) {
        handlers_.push_back(std::move(handler));
        return *this;
    }
    void Raise(Args... args) const {
        const auto copy = handlers_;  // a handler may subscribe another
        for (const auto& h : copy) h(args...);
    }
    std::size_t size() const { return handlers_.size(); }

private:
    std::vector<std::function<void(Args...)>> handlers_;
};

class Chartboost final : public Cloneable<Chartboost, Behaviour> {
public:
    Chartboost() = default;
    Chartboost(const Chartboost& o) : Cloneable(o), appId(o.appId), appSignature(o.appSignature) {}

    std::string appId;         // the application's id with the network (a setting)
    std::string appSignature;  // its signature (a setting)

    // The started network, null before its object woke or after it went.
    static Chartboost* Current();

    static void cacheRewardedVideo(std::string_view location);
    static bool hasRewardedVideo(std::string_view location);
    static void showRewardedVideo(std::string_view location);
    static void cacheInterstitial(std::string_view location);
    static bool hasInterstitial(std::string_view location);
    static void showInterstitial(std::string_view location);

    AdEventList<std::string, CBImpressionError> didFailToLoadRewardedVideo;
    AdEventList<std::string> didCacheRewardedVideo;
    AdEventList<std::string> didCloseRewardedVideo;
    AdEventList<std::string, int> didCompleteRewardedVideo;
    AdEventList<std::string, CBImpressionError> didFailToLoadInterstitial;
    AdEventList<std::string> didCacheInterstitial;
    AdEventList<std::string> didCloseInterstitial;

    // A cache request on its way, for the console.
    struct Pending {
        AdKind kind;
        std::string location;
        double due;  // real seconds
    };
    std::vector<Pending> PendingRequests() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Slot {
        enum class State { Empty, Loading, Cached, Showing } state = State::Empty;
        double due = 0.0;        // when the request answers, while loading
        double expiresAt = 0.0;  // while cached
    };
    using Slots = std::map<std::string, Slot, std::less<>>;

    void Cache(AdKind kind, std::string_view location);
    bool Has(AdKind kind, std::string_view location);
    void Show(AdKind kind, std::string_view location);
    void Fail(AdKind kind, const std::string& location, CBImpressionError error);
    std::optional<CBImpressionError> FillError();  // none when a request fills
    void OnViewerEnd(AdKind kind, const std::string& location, ViewerEnd end);
    Slots& SlotsOf(AdKind kind) { return kind == AdKind::RewardedVideo ? rewarded_ : interstitials_; }
    AdDice& dice();

    Slots rewarded_;
    Slots interstitials_;
    AdEventQueue events_;
    AdDice dice_{0};
    bool seeded_ = false;
    std::uint64_t card_ = 0;
};

}  // namespace engine::ads
