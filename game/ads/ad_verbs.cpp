/*
 * Gives the console two commands and several readable fields for the ads. With no arguments `ads`
 * reports the state as JSON, otherwise it changes the fill rate or the offline flag; `ad` ends the
 * ad on screen in a chosen way. AddAdVerbs registers them all. The controllers are looked up in
 * the current engine at each use and not kept, so a change of scene or engine leaves no stale
 * pointer, and a missing controller shows as null or as an absent field.
 */
#include "game/ads/ad_verbs.h"

#include <charconv>
#include <cmath>

#include "engine/ads/ad_events.h"
#include "engine/ads/ad_screen.h"
#include "engine/ads/audience_network.h"
#include "engine/ads/chartboost.h"
#include "engine/core/engine.h"
#include "engine/system/ad_settings.h"
#include "game/ads/chartboost_controller.h"
#include "game/ads/facebook_ads.h"

namespace zestrun {
namespace {

using engine::ConsoleArgs;
using engine::ConsoleReply;
using engine::ads::AdKind;
using Json = nlohmann::ordered_json;

const char* KindName(AdKind kind) { return kind == AdKind::RewardedVideo ? "rewarded" : "interstitial"; }

// Time left until `due` on the ad clock, rounded to milliseconds: 1.23456 seconds left gives
// 1.235. A time already past gives 0, not a negative number.
double Seconds(double due) { return std::round(std::max(0.0, due - engine::ads::AdClockNow()) * 1000.0) / 1000.0; }

// Which field of the controller holds an ad object, if any.
// The kept controllers of the running scene: the first, in scene order, of their kind.
FacebookAds* LiveFacebookAds() {
    engine::Engine* live = engine::Engine::Current();
    return live ? live->FindObjectOfType<FacebookAds>() : nullptr;
}
ChartBoostController* LiveChartBoost() {
    engine::Engine* live = engine::Engine::Current();
    return live ? live->FindObjectOfType<ChartBoostController>() : nullptr;
}

// A field of a live controller; absent when there is none.
template <class T, class Read>
engine::ConsoleField LiveField(T* (*live)(), Read read) {
    // Captures the finder function, not the object it finds, so each read of the field sees the
    // controller that is live at that moment.
    return [live, read]() -> std::optional<Json> {
        T* t = live();
        if (!t) return std::nullopt;
        return Json(read(*t));
    };
}

// Compares addresses, not ids or kinds: an ad counts as in a slot only while that very object is
// held by the controller's field. An ad that a host still lists but no field holds is "replaced".
std::string SlotOf(const FacebookAds& fb, const engine::ads::AudienceAd& ad) {
    if (fb.interstitialAd.get() == &ad) return "interstitial";
    if (fb.rewardedVideoAdDefault.get() == &ad) return "Default";
    if (fb.rewardedVideoAdSkipLevel.get() == &ad) return "SkipLevel";
    if (fb.rewardedVideoAd2xCoin.get() == &ad) return "2x";
    return "replaced";
}

Json Pending() {
    Json pending = Json::array();
    const FacebookAds* fb = LiveFacebookAds();
    // Only ads still in the Loading state are listed. Without a live FacebookAds there are no
    // fields to compare with, so the slot reads "replaced" there too.
    if (engine::Engine* engine = engine::Engine::Current())
        for (const engine::ads::AudienceHost* host : engine->FindObjectsOfType<engine::ads::AudienceHost>())
            for (const auto& ad : host->ads())
                if (ad->state() == engine::ads::AudienceAd::State::Loading)
                    pending.push_back(Json{{"network", "audience"},
                                           {"kind", KindName(ad->kind())},
                                           {"slot", fb ? SlotOf(*fb, *ad) : "replaced"},
                                           {"ad", ad->id()},
                                           {"in", Seconds(ad->answerDue())}});
    if (const engine::ads::Chartboost* cb = engine::ads::Chartboost::Current())
        for (const auto& p : cb->PendingRequests())
            pending.push_back(Json{{"network", "chartboost"},
                                   {"kind", KindName(p.kind)},
                                   {"location", p.location},
                                   {"in", Seconds(p.due)}});
    return pending;
}

Json State() {
    Json j;
    if (const FacebookAds* fb = LiveFacebookAds())
        j["FacebookAds"] = Json{{"isIntersialLoaded", fb->isIntersialLoaded},
                                {"isLoadedDefault", fb->isLoadedDefault},
                                {"isLoadedSkip", fb->isLoadedSkip},
                                {"isLoaded2x", fb->isLoaded2x}};
    else
        j["FacebookAds"] = nullptr;
    if (const ChartBoostController* cb = LiveChartBoost()) {
        const auto location = engine::ads::CBLocation::Default;
        j["ChartBoostController"] = Json{{"RewardIndex", cb->RewardIndex},
                                         {"hasRewardedVideo", engine::ads::Chartboost::hasRewardedVideo(location)},
                                         {"hasInterstitial", engine::ads::Chartboost::hasInterstitial(location)}};
    } else {
        j["ChartBoostController"] = nullptr;
    }
    j["pending"] = Pending();
    // The default Json is null, which marks that no ad is showing.
    j["onScreen"] = engine::ads::AdScreen::Showing() ? Json(KindName(engine::ads::AdScreen::ShowingKind())) : Json();
    const engine::ads::AdSettings& s = engine::ads::CurrentAdSettings();
    j["fill"] = s.fillRate;
    j["offline"] = s.offline;
    return j;
}

ConsoleReply Finish(const ConsoleArgs& a) {
    using engine::ads::ViewerEnd;
    // The words the user types, each with the way of ending the ad that it stands for.
    static const std::pair<const char*, ViewerEnd> kEnds[] = {{"watch", ViewerEnd::WatchedValidated},
                                                              {"close", ViewerEnd::Closed},
                                                              {"unvalidated", ViewerEnd::WatchedUnvalidated},
                                                              {"destroyed", ViewerEnd::Destroyed}};
    if (a.size() == 1)
        for (const auto& [word, end] : kEnds)
            if (a[0] == word) {
                std::string error;
                // The ad screen decides whether the ad can end this way; its own error text
                // becomes the reply.
                if (!engine::ads::AdScreen::Finish(end, error)) return ConsoleReply::Fail(error);
                return ConsoleReply::Ok();
            }
    return ConsoleReply::Fail("usage: ad watch|close|unvalidated|destroyed");
}

ConsoleReply Change(const ConsoleArgs& a) {
    if (a.empty()) return ConsoleReply::Value(State());
    const engine::Engine* current = engine::Engine::Current();
    // Both the engine and its ad settings may be null, so the reference below is taken only after
    // the check.
    engine::ads::AdSettings* settings = current ? current->services().ads : nullptr;
    if (!settings) return ConsoleReply::Fail("this engine has no ad settings (it was made without services)");
    engine::ads::AdSettings& s = *settings;
    if (a.size() == 1 && (a[0] == "offline" || a[0] == "online")) {
        // Going online needs configured settings, while going offline is accepted without them.
        if (a[0] == "online" && !s.configured)
            return ConsoleReply::Fail("the settings have no \"ads\" object: the ad networks stay offline");
        s.offline = a[0] == "offline";
        return ConsoleReply::Ok();
    }
    if (a.size() == 2 && a[0] == "fill") {
        double fill = -1.0;
        const auto [end, ec] = std::from_chars(a[1].data(), a[1].data() + a[1].size(), fill);
        // The whole word must be a number: "0.5x" parses as 0.5 but stops at the x, so it is
        // refused. Writing the range test as a negation also refuses NaN, for which both
        // comparisons are false.
        if (ec != std::errc() || end != a[1].data() + a[1].size() || !(fill >= 0.0 && fill <= 1.0))
            return ConsoleReply::Fail("ads fill needs a number from 0 to 1, not '" + a[1] + "'");
        // Reached only after the checks, so a refused value leaves the old rate in place.
        s.fillRate = fill;
        return ConsoleReply::Ok();
    }
    return ConsoleReply::Fail("usage: ads [fill F|offline|online]");
}

}  // namespace

void AddAdVerbs(engine::Console& console) {
    console.Add("ads", "ads [fill F|offline|online]", Change);
    console.Add("ad", "ad watch|close|unvalidated|destroyed", Finish);
    using F = FacebookAds;
    // LiveField takes its controller type from the finder passed in, and the lambda's parameter
    // must match that type.
    console.AddField("FacebookAds.isIntersialLoaded",
                     LiveField(LiveFacebookAds, [](F& f) { return f.isIntersialLoaded; }));
    console.AddField("FacebookAds.isLoadedDefault", LiveField(LiveFacebookAds, [](F& f) { return f.isLoadedDefault; }));
    console.AddField("FacebookAds.isLoadedSkip", LiveField(LiveFacebookAds, [](F& f) { return f.isLoadedSkip; }));
    console.AddField("FacebookAds.isLoaded2x", LiveField(LiveFacebookAds, [](F& f) { return f.isLoaded2x; }));
    using C = ChartBoostController;
    console.AddField("ChartBoostController.RewardIndex", LiveField(LiveChartBoost, [](C& c) { return c.RewardIndex; }));
}

}  // namespace zestrun
