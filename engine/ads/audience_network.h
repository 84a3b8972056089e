// The first ad network: ad objects made with a placement id.
//
// The game makes one ad object per request: a rewarded video (with reward
// data) or an interstitial, registers it with a host scene object, sets one
// callback per event, asks it to load, shows it once it loaded and disposes
// of it. The host carries the network's pump (AudienceHost): every callback
// runs there, on the main thread during a frame, never inside the call that
// caused it, never after the object was disposed, and never after the host
// is gone.
//
// The simulation answers as the real network does (see AdSettings): a load
// answers after a latency (whether it fills is drawn then) with loaded, or failed with an error text; a loaded
// ad is valid until it expires or is shown; a shown rewarded video is watched
// to the end (the server validates the reward, or does not), or closed
// early, or its activity is destroyed. After a watched video the validation
// and the close come in an order the network chooses; the activity-destroyed
// callback follows the close. Only `Dispose` ends an ad object's callbacks:
// an object the game lets go of without disposing it keeps answering, as a
// real SDK's native object would.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ads/ad_events.h"
#include "engine/ads/ad_screen.h"

namespace engine::ads {

class AudienceHost;

struct RewardData {
    std::string UserId;
    std::string Currency;
};

// What both kinds of ad object share.
class AudienceAd : public std::enable_shared_from_this<AudienceAd> {
public:
    enum class State { Created, Loading, Loaded, Failed, Showing, Shown, Disposed };

    virtual ~AudienceAd() = default;
    AudienceAd(const AudienceAd&) = delete;
    AudienceAd& operator=(const AudienceAd&) = delete;

    // Its callbacks run on `host`'s pump from now on.
    void Register(GameObject* host);
    // Later: loaded, or failed to load with an error text.
    void LoadAd();
    // Loaded, not yet shown, not expired, not disposed.
    bool IsValid() const;
    // Presents the ad full screen; false (nothing shown, nothing follows) when it is not valid.
    bool Show();
    // Releases it: no callback arrives afterwards, and its card goes if it shows.
    void Dispose();

    std::function<void()> onLoaded;
    std::function<void(const std::string& error)> onFailedToLoad;
    std::function<void()> onImpression;
    std::function<void()> onClicked;

    AdKind kind() const { return kind_; }
    const std::string& placementId() const { return placementId_; }
    std::uint64_t id() const { return id_; }  // unique in the process, for logs and the console
    State state() const { return state_; }
    double answerDue() const;  // while loading: when the load answers (real seconds)

protected:
    AudienceAd(AdKind kind, std::string placementId);
    void Post(std::function<void()> fn);  // an answer delivered at the host's next pump
    virtual void OnViewerEnd(ViewerEnd end) = 0;
    AudienceHost* host() const;
    std::string FillError();  // empty when a load fills

private:
    friend class AudienceHost;

    AdKind kind_;
    std::string placementId_;
    std::uint64_t id_ = 0;
    State state_ = State::Created;
    double expiresAt_ = 0.0;
    std::uint64_t card_ = 0;  // the card while it shows
    Handle<AudienceHost> host_;
    AdEventQueue events_;
};

class RewardedVideoAd final : public AudienceAd {
public:
    static std::shared_ptr<RewardedVideoAd> Create(std::string placementId, RewardData reward);
    const RewardData& reward() const { return reward_; }

    std::function<void()> onRewardValidated;
    std::function<void()> onRewardNotValidated;
    std::function<void()> onClosed;
    std::function<void()> onActivityDestroyed;

private:
    RewardedVideoAd(std::string placementId, RewardData reward);
    void OnViewerEnd(ViewerEnd end) override;
    RewardData reward_;
};

class InterstitialAd final : public AudienceAd {
public:
    static std::shared_ptr<InterstitialAd> Create(std::string placementId);

    std::function<void()> onClosed;

private:
    explicit InterstitialAd(std::string placementId);
    void OnViewerEnd(ViewerEnd end) override;
};

// The network's pump on a host object: it keeps the ad objects registered
// with it (disposed ones leave) and delivers their answers each frame.
class AudienceHost final : public Cloneable<AudienceHost, Behaviour> {
public:
    AudienceHost() = default;
    AudienceHost(const AudienceHost& o) : Cloneable(o) {}  // a copy starts with no ads of its own

    void Update() override;
    void OnDestroy() override;

    const std::vector<std::shared_ptr<AudienceAd>>& ads() const { return ads_; }
    AdDice& dice();  // seeded from the game's seed when first used

private:
    friend class AudienceAd;
    std::vector<std::shared_ptr<AudienceAd>> ads_;
    AdDice dice_{0};
    bool seeded_ = false;
};

}  // namespace engine::ads
