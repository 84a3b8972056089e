/*
 * Keeps one slot for each ad kind and location and moves it from Empty through Loading, Cached and
 * Showing back to Empty. The static calls find the running object through Started and pass on to
 * Cache, Has or Show. Answers go into one queue that Update pumps, so the game's handlers run from
 * there and not inside the request. When a shown ad ends, its card calls OnViewerEnd, which frees
 * the slot and queues the closing events.
 */
#include "engine/ads/chartboost.h"

#include "engine/core/assert.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/system/ad_settings.h"
#include "engine/system/ads_on_screen.h"

namespace engine::ads {
namespace {

constexpr std::string_view kTag = "CHARTBOOST";
constexpr std::uint64_t kDiceSalt = 0xC4A87B00ull;
constexpr double kServerFailure = 0.02;  // of the requests that fill, the share the network fails

const char* KindName(AdKind kind) { return kind == AdKind::RewardedVideo ? "rewarded video" : "interstitial"; }

// Returns null after reporting the name of the call, so callers must test the result; a request is
// then dropped, and a has-query answers false.
Chartboost* Started(const char* what) {
    Chartboost* network = Chartboost::Current();
    ZESTRUN_ASSERT(network, "the network was called before it started: the scene must hold a Chartboost object");
    if (!network) LogError(kTag, std::string(what) + " before the network started; the scene must hold its object");
    return network;
}

}  // namespace

std::string_view ErrorName(CBImpressionError error) {
    switch (error) {
        case CBImpressionError::Internal:
            return "INTERNAL";
        case CBImpressionError::InternetUnavailable:
            return "INTERNET_UNAVAILABLE";
        case CBImpressionError::TooManyConnections:
            return "TOO_MANY_CONNECTIONS";
        case CBImpressionError::NetworkFailure:
            return "NETWORK_FAILURE";
        case CBImpressionError::NoAdFound:
            return "NO_AD_FOUND";
        case CBImpressionError::ImpressionAlreadyVisible:
            return "IMPRESSION_ALREADY_VISIBLE";
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return "INTERNAL";
}

Chartboost* Chartboost::Current() {
    // Null both when there is no AdsOnScreen to ask and when no Chartboost has entered itself
    // there in Awake.
    const AdsOnScreen* on = CurrentPart(&ServiceLinks::adsOnScreen);
    return on ? on->chartboost.get() : nullptr;
}

void Chartboost::cacheRewardedVideo(std::string_view location) {
    if (Chartboost* n = Started("cacheRewardedVideo")) n->Cache(AdKind::RewardedVideo, location);
}
bool Chartboost::hasRewardedVideo(std::string_view location) {
    Chartboost* n = Started("hasRewardedVideo");
    return n && n->Has(AdKind::RewardedVideo, location);
}
void Chartboost::showRewardedVideo(std::string_view location) {
    if (Chartboost* n = Started("showRewardedVideo")) n->Show(AdKind::RewardedVideo, location);
}
void Chartboost::cacheInterstitial(std::string_view location) {
    if (Chartboost* n = Started("cacheInterstitial")) n->Cache(AdKind::Interstitial, location);
}
bool Chartboost::hasInterstitial(std::string_view location) {
    Chartboost* n = Started("hasInterstitial");
    return n && n->Has(AdKind::Interstitial, location);
}
void Chartboost::showInterstitial(std::string_view location) {
    if (Chartboost* n = Started("showInterstitial")) n->Show(AdKind::Interstitial, location);
}

// ---------------------------------------------------------------------------
// Lifecycle

void Chartboost::Awake() {
    AdsOnScreen* on = gameObject()->engine().services().adsOnScreen;
    if (!ZESTRUN_ASSERT(on, "the network needs a run: make the engine with the links of an engine::Services")) return;
    // The first object to wake takes the place. A later one removes its whole game object, not
    // just this component, and returns before it can replace the handle.
    if (on->chartboost) {
        Destroy(gameObject());  // the network runs once per run of the application
        return;
    }
    on->chartboost = this;
    DontDestroyOnLoad(gameObject());
    Log(kTag, "started with app id " + appId);
}

void Chartboost::Update() { events_.Pump(AdClockNow()); }

void Chartboost::OnDestroy() {
    // An object turned away in Awake never showed a card, so its card_ is 0 and it leaves the
    // running network's card alone.
    events_.Clear();
    if (card_) AdScreen::Dismiss(card_);
}

AdDice& Chartboost::dice() {
    // Seeding waits for the first draw, so the seed in force at that moment fixes the sequence.
    if (!seeded_) {
        dice_ = AdDice(Random::seed() ^ kDiceSalt);
        seeded_ = true;
    }
    return dice_;
}

// ---------------------------------------------------------------------------
// Requests

void Chartboost::Cache(AdKind kind, std::string_view where) {
    // Indexing creates an Empty slot for a new location. An expired ad is turned back to Empty
    // here, which lets the same call request a fresh one; otherwise it would count as cached and
    // block the request.
    Slot& slot = SlotsOf(kind)[std::string(where)];
    if (slot.state == Slot::State::Cached && AdClockNow() >= slot.expiresAt) slot.state = Slot::State::Empty;
    if (slot.state != Slot::State::Empty) return;  // already cached, on its way or on screen
    const AdSettings& s = CurrentAdSettings();
    slot.state = Slot::State::Loading;
    slot.due = AdClockNow() + dice().Between(s.latencyMin, s.latencyMax);
    // Whether it fills is decided when the answer comes: a network that went
    // away meanwhile fails the request.
    events_.Post(slot.due, [this, kind, location = std::string(where)] {
        // Slots are never erased from the map, so this finds the same entry that Cache marked as
        // Loading.
        Slot& answered = SlotsOf(kind)[location];
        if (const std::optional<CBImpressionError> error = FillError()) {
            // Emptied before the event goes out, so a handler may ask to cache the same location
            // again at once.
            answered.state = Slot::State::Empty;
            Fail(kind, location, *error);
            return;
        }
        answered.state = Slot::State::Cached;
        answered.expiresAt = AdClockNow() + CurrentAdSettings().expirySeconds;
        (kind == AdKind::RewardedVideo ? didCacheRewardedVideo : didCacheInterstitial).Raise(location);
    });
}

// Offline is decided without a draw. With a fillRate of 0.8, 20% of requests find no ad, 0.8 *
// 0.02 = 1.6% fail, split evenly between the two codes, and the remaining 78.4% fill.
std::optional<CBImpressionError> Chartboost::FillError() {
    const AdSettings& s = CurrentAdSettings();
    if (s.offline) return CBImpressionError::InternetUnavailable;
    if (!dice().Chance(s.fillRate)) return CBImpressionError::NoAdFound;
    if (dice().Chance(kServerFailure))
        return dice().Chance(0.5) ? CBImpressionError::NetworkFailure : CBImpressionError::Internal;
    return std::nullopt;
}

bool Chartboost::Has(AdKind kind, std::string_view where) {
    // A lookup with find adds no slot for an unknown location, and the map's transparent
    // comparison takes the string_view without building a string. An expired ad reads as absent,
    // though its slot stays Cached until the next Cache.
    const auto it = SlotsOf(kind).find(where);
    return it != SlotsOf(kind).end() && it->second.state == Slot::State::Cached && AdClockNow() < it->second.expiresAt;
}

// Refused shows are reported here as well as failed loads, so a handler tells them apart by the
// error code at most.
void Chartboost::Fail(AdKind kind, const std::string& location, CBImpressionError error) {
    (kind == AdKind::RewardedVideo ? didFailToLoadRewardedVideo : didFailToLoadInterstitial).Raise(location, error);
}

void Chartboost::Show(AdKind kind, std::string_view where) {
    const std::string location(where);
    if (!Has(kind, where)) {
        // Raised at a later pump, not from inside Show. The slot is left as it is, so a request
        // still loading there goes on.
        events_.Post(AdClockNow(), [this, kind, location] { Fail(kind, location, CBImpressionError::NoAdFound); });
        return;
    }
    const AdSettings& s = CurrentAdSettings();
    AdCard card;
    card.kind = kind;
    card.network = "Chartboost";
    card.videoSeconds = s.videoSeconds;
    card.closeAfter = s.interstitialCloseAfter;
    // The card may outlive the network object, and the handle then tests false and the end is
    // ignored.
    card.onEnd = [h = Handle<Chartboost>(this), kind, location](ViewerEnd end) {
        if (h) h->OnViewerEnd(kind, location, end);
    };
    if (!AdScreen::Present(std::move(card))) {
        events_.Post(AdClockNow(),
                     [this, kind, location] { Fail(kind, location, CBImpressionError::ImpressionAlreadyVisible); });
        // The slot is still Cached at this point, so the refused ad can be shown later until it
        // expires.
        return;
    }
    card_ = AdScreen::ShowingId();
    SlotsOf(kind)[location].state = Slot::State::Showing;
    Log(kTag, std::string("showing the ") + KindName(kind) + " at " + location);
}

void Chartboost::OnViewerEnd(AdKind kind, const std::string& location, ViewerEnd end) {
    card_ = 0;
    // Freed before any closing event is raised, so a close handler can cache the next ad at this
    // location.
    SlotsOf(kind)[location].state = Slot::State::Empty;  // a shown ad is used up
    const AdSettings& s = CurrentAdSettings();
    const double now = AdClockNow();
    // An interstitial closes the same way however the viewer ended it; only videos look at the
    // end.
    if (kind == AdKind::Interstitial) {
        events_.Post(now, [this, location] { didCloseInterstitial.Raise(location); });
        return;
    }
    // The network counts a video as completed when it played to the end; the
    // close follows when the viewer leaves it.
    const bool completed =
        end == ViewerEnd::WatchedValidated || (end == ViewerEnd::Watched && !dice().Chance(s.unvalidatedFraction));
    // Completion is queued ahead of the close, and the reward amount is copied now, so a settings
    // change before the pump does not alter it.
    if (completed)
        events_.Post(now, [this, location, amount = s.chartboostRewardAmount] {
            didCompleteRewardedVideo.Raise(location, amount);
        });
    events_.Post(now, [this, location] { didCloseRewardedVideo.Raise(location); });
}

// Lists rewarded videos first, then interstitials, each sorted by location because the slots sit
// in a std::map; the order does not follow the due times.
std::vector<Chartboost::Pending> Chartboost::PendingRequests() const {
    std::vector<Pending> pending;
    for (AdKind kind : {AdKind::RewardedVideo, AdKind::Interstitial})
        for (const auto& [location, slot] : kind == AdKind::RewardedVideo ? rewarded_ : interstitials_)
            if (slot.state == Slot::State::Loading) pending.push_back({kind, location, slot.due});
    return pending;
}

}  // namespace engine::ads
