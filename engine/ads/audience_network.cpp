/*
 * Runs each ad as a small state machine: LoadAd queues an answer that FillError decides once it
 * falls due, Show hands a card to AdScreen, and the end of that card returns through OnViewerEnd,
 * which queues the closing callbacks. The event queue belongs to the ad, while the host holds the
 * dice and a shared pointer to the ad, so answers arrive only through the host's Update and
 * Register must come before LoadAd. Queued lambdas capture a bare this pointer because they live
 * in the ad's own queue; the card lives elsewhere and so gets a weak pointer.
 */
#include "engine/ads/audience_network.h"

#include <algorithm>

#include "engine/core/assert.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/system/ad_settings.h"

namespace engine::ads {
namespace {

constexpr std::string_view kTag = "AUDIENCE";
constexpr std::uint64_t kDiceSalt = 0xA0D1E7CEull;  // this network's dice differ from the other's
constexpr double kServerFailure = 0.02;             // of the loads that fill, the share the server fails

// Ad ids are unique in the process, not only in the run: they only name ads, in the log and to the card.
std::uint64_t NextId() {
    static std::uint64_t id = 0;
    return ++id;
}

std::string Name(const AudienceAd& ad) {
    return std::string(ad.kind() == AdKind::RewardedVideo ? "rewarded video" : "interstitial") + " #" +
           std::to_string(ad.id());
}

// Runs a callback if it is set; the copy keeps it alive while it runs.
template <class F, class... Args>
void Call(const F& f, Args&&... args) {
    if (!f) return;
    const F copy = f;  // the callback may replace itself on its object
    copy(std::forward<Args>(args)...);
}

}  // namespace

// ---------------------------------------------------------------------------
// Ad objects

AudienceAd::AudienceAd(AdKind kind, std::string placementId)
    : kind_(kind), placementId_(std::move(placementId)), id_(NextId()) {}

AudienceHost* AudienceAd::host() const { return host_.get(); }

// Finds or adds the pump on the object and puts the ad in that pump's list, leaving the old one
// first. Pending events move along, since the queue is a member of the ad. shared_from_this needs
// an ad already owned by a shared_ptr, which is why Create is the way to make one.
void AudienceAd::Register(GameObject* hostObject) {
    if (state_ == State::Disposed || !hostObject) return;
    AudienceHost* pump = hostObject->GetComponent<AudienceHost>();
    if (!pump) pump = hostObject->AddComponent<AudienceHost>();
    if (host_.get() == pump) return;
    if (AudienceHost* old = host_.get()) std::erase(old->ads_, shared_from_this());
    host_ = pump;
    pump->ads_.push_back(shared_from_this());
}

void AudienceAd::Post(std::function<void()> fn) { events_.Post(AdClockNow(), std::move(fn)); }

void AudienceAd::LoadAd() {
    AudienceHost* pump = host();
    if (!ZESTRUN_ASSERT(pump, "an ad loads through its host: register the ad with a scene object before LoadAd")) {
        LogError(kTag, Name(*this) + ": load without a host; register the ad with a scene object first");
        return;
    }
    // A failed ad may load again with the same object; a loading, loaded, showing or shown one is
    // refused here.
    if (state_ != State::Created && state_ != State::Failed) {
        LogWarning(kTag, Name(*this) + ": load asked again; an ad object loads once, make a new one");
        return;
    }
    const AdSettings& s = CurrentAdSettings();
    const double due = AdClockNow() + pump->dice().Between(s.latencyMin, s.latencyMax);
    state_ = State::Loading;
    Log(kTag, Name(*this) + ": loading placement " + placementId_);
    // Whether it fills is decided when the answer comes: a network that went
    // away meanwhile fails the request.
    events_.Post(due, [this] {
        const std::string error = FillError();
        if (!error.empty()) {
            // The state changes before the callback runs, so the handler may call LoadAd again at
            // once.
            state_ = State::Failed;
            Call(onFailedToLoad, error);
            return;
        }
        // State and expiry are both in place before onLoaded runs, so IsValid already sees them if
        // the handler calls Show directly.
        state_ = State::Loaded;
        expiresAt_ = AdClockNow() + CurrentAdSettings().expirySeconds;
        Call(onLoaded);
    });
}

// Offline answers before any draw and leaves the dice untouched. With a fillRate of 0.9 and
// several error texts, 10% of loads get the first text, 0.9 * 0.02 = 1.8% get one of the others
// and 88.2% fill. errorTexts must hold at least one entry, because front() is undefined on an
// empty vector.
std::string AudienceAd::FillError() {
    const AdSettings& s = CurrentAdSettings();
    AudienceHost* pump = host();
    if (s.offline) return s.offlineError;
    if (!pump) return s.errorTexts.front();
    AdDice& dice = pump->dice();
    if (!dice.Chance(s.fillRate)) return s.errorTexts.front();
    if (s.errorTexts.size() > 1 && dice.Chance(kServerFailure))
        return s.errorTexts[1 + dice.Pick(s.errorTexts.size() - 1)];
    return {};
}

// While an ad is loading, its queue holds just the load's answer, so the next due time is that
// answer's.
double AudienceAd::answerDue() const { return state_ == State::Loading ? events_.nextDue() : 0.0; }

// The end is exclusive: an ad loaded at 100 with 60 seconds of expiry is valid at 159.9 and no
// longer at 160.
bool AudienceAd::IsValid() const { return state_ == State::Loaded && AdClockNow() < expiresAt_; }

bool AudienceAd::Show() {
    if (!IsValid()) {
        LogWarning(kTag,
                   Name(*this) + ": show refused, the ad is " + (state_ == State::Loaded ? "expired" : "not loaded"));
        return false;
    }
    const AdSettings& s = CurrentAdSettings();
    std::weak_ptr<AudienceAd> self = weak_from_this();
    AdCard card;
    card.kind = kind_;
    card.network = "Audience";
    card.videoSeconds = s.videoSeconds;
    card.closeAfter = s.interstitialCloseAfter;
    card.onEnd = [self](ViewerEnd end) {
        // The card may outlast the ad or end after Dispose. The lock covers the first case and the
        // state test the second; a repeated end is dropped too, because the first one leaves
        // Showing.
        if (auto ad = self.lock(); ad && ad->state_ == State::Showing) {
            ad->state_ = State::Shown;
            ad->card_ = 0;
            ad->OnViewerEnd(end);
        }
    };
    card.onClick = [self] {
        // Queued rather than called, so onClicked runs from the host's pump and not inside the
        // screen's own call.
        if (auto ad = self.lock()) ad->Post([raw = ad.get()] { Call(raw->onClicked); });
    };
    if (!AdScreen::Present(std::move(card))) {
        LogWarning(kTag, Name(*this) + ": show refused, another ad is on screen");
        return false;
    }
    card_ = AdScreen::ShowingId();
    state_ = State::Showing;
    Post([this] { Call(onImpression); });
    return true;
}

void AudienceAd::Dispose() {
    if (state_ == State::Disposed) return;
    Log(kTag, Name(*this) + ": disposed");
    // Set before the dismissal, so that if Dismiss reports an end, onEnd finds the ad no longer
    // Showing and queues nothing.
    state_ = State::Disposed;
    events_.Clear();
    if (card_) AdScreen::Dismiss(card_);
    card_ = 0;
    // The host lets go of it at its next pump; until then this object stays alive.
}

// ---------------------------------------------------------------------------
// The two kinds

RewardedVideoAd::RewardedVideoAd(std::string placementId, RewardData reward)
    : AudienceAd(AdKind::RewardedVideo, std::move(placementId)), reward_(std::move(reward)) {}

std::shared_ptr<RewardedVideoAd> RewardedVideoAd::Create(std::string placementId, RewardData reward) {
    return std::shared_ptr<RewardedVideoAd>(new RewardedVideoAd(std::move(placementId), std::move(reward)));
}

void RewardedVideoAd::OnViewerEnd(ViewerEnd end) {
    const AdSettings& s = CurrentAdSettings();
    // Without a host there are no dice: a plain Watched then counts as validated, and the close
    // comes after the validation.
    AdDice* dice = host() ? &host()->dice() : nullptr;
    auto validated = [this] { Call(onRewardValidated); };
    auto notValidated = [this] { Call(onRewardNotValidated); };
    auto closed = [this] { Call(onClosed); };
    auto destroyed = [this] { Call(onActivityDestroyed); };
    switch (end) {
        case ViewerEnd::Watched:
        case ViewerEnd::WatchedValidated:
        case ViewerEnd::WatchedUnvalidated: {
            // Only a plain Watched is left to chance; the other two ends force the result. With an
            // unvalidatedFraction of 0.25, three of four plain views are validated on average.
            const bool valid = end == ViewerEnd::WatchedValidated ||
                               (end == ViewerEnd::Watched && !(dice && dice->Chance(s.unvalidatedFraction)));
            const bool closeFirst = dice && dice->Chance(s.validationAfterClose);
            if (closeFirst) Post(closed);
            if (valid)
                Post(validated);
            else
                Post(notValidated);
            if (!closeFirst) Post(closed);
            Post(destroyed);
            break;
        }
        case ViewerEnd::Closed:
            Post(closed);
            Post(destroyed);
            break;
        case ViewerEnd::Destroyed:
            Post(destroyed);
            break;
    }
}

InterstitialAd::InterstitialAd(std::string placementId) : AudienceAd(AdKind::Interstitial, std::move(placementId)) {}

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string placementId) {
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(placementId)));
}

void InterstitialAd::OnViewerEnd(ViewerEnd) {
    Post([this] { Call(onClosed); });
}

// ---------------------------------------------------------------------------
// The pump

AdDice& AudienceHost::dice() {
    // Seeded on first use and per host, so a cloned host, which starts unseeded, begins its own
    // sequence from the seed.
    if (!seeded_) {
        dice_ = AdDice(Random::seed() ^ kDiceSalt);
        seeded_ = true;
    }
    return dice_;
}

void AudienceHost::Update() {
    const double now = AdClockNow();
    // A copy: a callback may register new ads with this host, or dispose others.
    const std::vector<std::shared_ptr<AudienceAd>> pumping = ads_;
    // The state is read at each ad's turn, because an earlier ad's callback may have disposed this
    // one. The copied pointers also keep every ad alive until the loop ends.
    for (const auto& ad : pumping)
        if (ad->state_ != AudienceAd::State::Disposed) ad->events_.Pump(now);
    std::erase_if(ads_, [](const auto& ad) { return ad->state_ == AudienceAd::State::Disposed; });
}

void AudienceHost::OnDestroy() {
    // The host's activity is gone: its ads answer no more, and a card it showed goes too.
    for (const auto& ad : ads_) {
        // The game may still hold the ad and register it elsewhere, so its old events are dropped
        // here and not merely left unpumped.
        ad->events_.Clear();
        if (ad->card_) AdScreen::Dismiss(ad->card_);
        ad->card_ = 0;
    }
    ads_.clear();
}

}  // namespace engine::ads
