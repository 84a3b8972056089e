// The two simulated ad networks on a bare engine: answers come after a
// latency, during a frame, never inside the call that asked, never after a
// disposal or after the host has gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/audience_network.h"
#include "engine/ads/chartboost.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/services/services.h"
#include "engine/system/ad_settings.h"
#include "tests/support/quiet_log.h"

namespace {

using engine::ads::AdScreen;
using engine::ads::AudienceAd;
using engine::ads::Chartboost;
using engine::ads::InterstitialAd;
using engine::ads::RewardedVideoAd;
using State = AudienceAd::State;

// Drives the simulated ad networks by stepping frames by hand and comparing the ordered names of
// the callbacks that arrive. A test adjusts the shared settings, asks for a load, runs frames past
// the latency, then shows the ad and ends it through AdScreen or lets its clock run out. Rewarded
// videos report through callbacks into the fixture's list, while Chartboost reports through events
// into a list local to its test. Lists are cleared between phases, so an expected list covers just
// the phase before it.
constexpr double kFrame = 1.0 / 60.0;

class NetworkTest : public ::testing::Test {
protected:
    // Takes chance out of the outcome: equal latency bounds pin an answer to 0.5 s, a fill rate of
    // 1 makes loads succeed, and an unvalidated share of 0 makes watched videos count. Tests then
    // override just the setting they are about.
    void SetUp() override {
        engine::Random::Seed(11);
        engine::ads::AdSettings& s = Settings();
        s.errorTexts = {"No fill", "Server Error"};
        s.offlineError = "Network Error";
        s.fillRate = 1.0;
        s.latencyMin = 0.5;
        s.latencyMax = 0.5;
        s.unvalidatedFraction = 0.0;
        host_ = engine_.CreateObject("Host");
        engine_.RunFrame(kFrame);
    }
    // The settings both networks read: this run's (each test starts from the defaults).
    engine::ads::AdSettings& Settings() { return services_.ads(); }

    // Runs frames for `seconds` of real time.
    void Run(double seconds) {
        // The small tolerance absorbs rounding in the summed frame times. Run(0.6) is meant to be
        // 36 frames; if the sum landed a hair under 0.6, a plain comparison would run a 37th.
        for (double t = 0.0; t < seconds - 1e-9; t += kFrame) engine_.RunFrame(kFrame);
    }

    // A rewarded video that records its callbacks by name.
    std::shared_ptr<RewardedVideoAd> Recorded() {
        // The callbacks write to the fixture's one list, so two ads alive in the same test would
        // mix their entries there. Clear heard_ before the phase being checked.
        auto ad = RewardedVideoAd::Create("1111111111111111_2222222222222222", {"1", "1"});
        ad->onLoaded = [this] { heard_.push_back("loaded"); };
        ad->onFailedToLoad = [this](const std::string& e) { heard_.push_back("failed: " + e); };
        ad->onImpression = [this] { heard_.push_back("impression"); };
        ad->onClicked = [this] { heard_.push_back("clicked"); };
        ad->onRewardValidated = [this] { heard_.push_back("validated"); };
        ad->onRewardNotValidated = [this] { heard_.push_back("not validated"); };
        ad->onClosed = [this] { heard_.push_back("closed"); };
        ad->onActivityDestroyed = [this] { heard_.push_back("destroyed"); };
        ad->Register(host_);
        return ad;
    }

    // Must stay declared before engine_, which is built from services_.links(). Members are
    // destroyed in reverse order, so the services also outlive the engine.
    engine::Services services_;
    engine::Engine engine_{services_.links()};
    engine::GameObject* host_ = nullptr;
    std::vector<std::string> heard_;
    testing_support::QuietLog quiet_;
};

TEST_F(NetworkTest, ALoadAnswersAfterItsLatencyDuringAFrameNeverInsideTheCall) {
    Settings().latencyMin = Settings().latencyMax = 0.0;
    auto ad = Recorded();
    ad->LoadAd();
    EXPECT_TRUE(heard_.empty()) << "no answer inside the call, even with no latency";
    EXPECT_EQ(ad->state(), State::Loading);
    engine_.RunFrame(kFrame);
    EXPECT_EQ(heard_, std::vector<std::string>{"loaded"});
    EXPECT_TRUE(ad->IsValid());

    Settings().latencyMin = Settings().latencyMax = 0.5;
    heard_.clear();
    auto late = Recorded();
    late->LoadAd();
    // This is 28 frames, about 0.467 s, just short of the 0.5 s latency. The three frames that
    // follow reach 31, about 0.517 s, so the answer has to fall in that narrow window.
    Run(0.5 - 2 * kFrame);
    EXPECT_TRUE(heard_.empty());
    Run(3 * kFrame);
    EXPECT_EQ(heard_, std::vector<std::string>{"loaded"});
}

TEST_F(NetworkTest, LoadsFailWithTheNetworksTextsWhenTheyDoNotFillOrTheNetworkIsAway) {
    struct Case {
        double fill;
        bool offline;
        std::string heard;
    };
    // The offline case keeps a fill rate of 1, so its failure can come from nothing but the
    // missing network.
    for (const Case& c :
         {Case{0.0, false, "failed: No fill"}, Case{1.0, true, "failed: Network Error"}, Case{1.0, false, "loaded"}}) {
        SCOPED_TRACE(c.heard);
        Settings().fillRate = c.fill;
        Settings().offline = c.offline;
        heard_.clear();
        auto ad = Recorded();
        ad->LoadAd();
        Run(0.6);
        EXPECT_EQ(heard_, std::vector<std::string>{c.heard});
        EXPECT_EQ(ad->IsValid(), c.heard == "loaded");
        // Show is on the left of the && so that it runs in every case; the loaded ad really is
        // shown here, which is why the next line has to dispose of it.
        EXPECT_FALSE(ad->Show() && c.heard != "loaded") << "an ad that did not load never shows";
        if (AdScreen::Showing()) ad->Dispose();
    }
}

TEST_F(NetworkTest, ANetworkThatGoesAwayWhileARequestIsOnItsWayFailsIt) {
    auto ad = Recorded();
    ad->LoadAd();
    // Switched after LoadAd has returned, so the request set out while the network was there. The
    // failure shows that the outcome is not settled at the time of asking.
    Settings().offline = true;
    Run(0.6);
    EXPECT_EQ(heard_, std::vector<std::string>{"failed: Network Error"});
}

TEST_F(NetworkTest, ALoadedAdExpires) {
    Settings().expirySeconds = 10.0;
    auto ad = Recorded();
    ad->LoadAd();
    Run(0.6);
    EXPECT_TRUE(ad->IsValid());
    // The ad loaded at about 0.5 s and was about 0.1 s old at the check above; ten more seconds
    // take it past the 10 s expiry.
    Run(10.0);
    EXPECT_FALSE(ad->IsValid());
    EXPECT_FALSE(ad->Show());
    EXPECT_FALSE(AdScreen::Showing());
}

TEST_F(NetworkTest, AWatchedVideoIsValidatedOrNotThenClosedThenItsActivityGoes) {
    struct Case {
        engine::ads::ViewerEnd end;
        double afterClose;  // the share of validations that come after the close
        std::vector<std::string> heard;
    };
    using engine::ads::ViewerEnd;
    // The shares are 0 or 1, which leaves nothing to the random draw. A viewer who closes early
    // gets no verdict on the reward at all, and a destroyed activity reports no close either.
    const Case cases[] = {
        {ViewerEnd::WatchedValidated, 0.0, {"impression", "validated", "closed", "destroyed"}},
        {ViewerEnd::WatchedValidated, 1.0, {"impression", "closed", "validated", "destroyed"}},
        {ViewerEnd::WatchedUnvalidated, 0.0, {"impression", "not validated", "closed", "destroyed"}},
        {ViewerEnd::Closed, 0.0, {"impression", "closed", "destroyed"}},
        {ViewerEnd::Destroyed, 0.0, {"impression", "destroyed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heard.size());
        Settings().validationAfterClose = c.afterClose;
        auto ad = Recorded();
        ad->LoadAd();
        Run(0.6);
        heard_.clear();
        ASSERT_TRUE(ad->Show());
        EXPECT_TRUE(heard_.empty()) << "the impression comes during a frame, not inside Show";
        EXPECT_FALSE(ad->Show()) << "an ad shows once";
        engine_.RunFrame(kFrame);
        std::string error;
        ASSERT_TRUE(AdScreen::Finish(c.end, error)) << error;
        // One frame is enough to deliver everything still due, including a validation that follows
        // the close.
        engine_.RunFrame(kFrame);
        EXPECT_EQ(heard_, c.heard);
        EXPECT_FALSE(AdScreen::Showing());
    }
}

TEST_F(NetworkTest, AVideoEndsByItselfAndTheServerRefusesTheConfiguredShare) {
    Settings().videoSeconds = 3.0;
    // Nothing calls Finish here: the video's own length ends it. The first check comes after 178
    // frames and the second after 181, on either side of the 180 frames that make 3 s.
    for (double refused : {0.0, 1.0}) {
        Settings().unvalidatedFraction = refused;
        auto ad = Recorded();
        ad->LoadAd();
        Run(0.6);
        heard_.clear();
        ASSERT_TRUE(ad->Show());
        Run(3.0 - 2 * kFrame);
        EXPECT_TRUE(AdScreen::Showing()) << "still playing";
        Run(3 * kFrame);
        EXPECT_FALSE(AdScreen::Showing());
        const std::string reward = refused > 0.0 ? "not validated" : "validated";
        EXPECT_EQ(heard_, (std::vector<std::string>{"impression", reward, "closed", "destroyed"}));
    }
}

TEST_F(NetworkTest, NothingArrivesAfterADisposalOrOnceTheHostIsGone) {
    auto disposed = Recorded();
    disposed->LoadAd();
    disposed->Dispose();
    Run(1.0);
    EXPECT_TRUE(heard_.empty());
    EXPECT_EQ(disposed->state(), State::Disposed);

    // Disposed by its own close: the validation queued after the close never comes.
    Settings().validationAfterClose = 1.0;
    auto shown = Recorded();
    // Replaces the recorder's onClosed, so it has to log "closed" itself. Capturing the pointer by
    // reference avoids a cycle in which the ad would own itself through its own callback; the
    // local variable keeps the ad alive while Dispose runs inside that callback.
    shown->onClosed = [this, &shown] {
        heard_.push_back("closed");
        shown->Dispose();
    };
    shown->LoadAd();
    Run(0.6);
    heard_.clear();
    ASSERT_TRUE(shown->Show());
    std::string error;
    ASSERT_TRUE(AdScreen::Finish(engine::ads::ViewerEnd::WatchedValidated, error));
    // Six frames, where a single one delivered the whole sequence in the earlier test, so the
    // missing "validated" and "destroyed" are not merely late.
    Run(0.1);
    EXPECT_EQ(heard_, (std::vector<std::string>{"impression", "closed"}));

    heard_.clear();
    auto orphan = Recorded();
    orphan->LoadAd();
    // Kept as the last case because host_ must not be used after this, and Recorded registers its
    // ads with it.
    engine_.Destroy(host_);
    Run(1.0);
    EXPECT_TRUE(heard_.empty()) << "the host's activity is gone";
}

TEST_F(NetworkTest, TheSecondNetworkCachesHasAndShowsAtALocation) {
    // The static calls below name no instance; they depend on this component having become
    // Current, hence the assert straight after.
    auto* network = engine_.CreateObject("Chartboost")->AddComponent<Chartboost>();
    ASSERT_EQ(Chartboost::Current(), network);
    std::vector<std::string> heard;
    network->didCacheRewardedVideo += [&](const std::string& where) { heard.push_back("cached " + where); };
    network->didFailToLoadRewardedVideo += [&](const std::string&, engine::ads::CBImpressionError e) {
        heard.push_back(std::string("failed ") + std::string(engine::ads::ErrorName(e)));
    };
    network->didCompleteRewardedVideo +=
        [&](const std::string&, int amount) { heard.push_back("completed " + std::to_string(amount)); };
    network->didCloseRewardedVideo += [&](const std::string&) { heard.push_back("closed"); };
    const auto where = engine::ads::CBLocation::Default;

    Chartboost::cacheRewardedVideo(where);
    Chartboost::cacheRewardedVideo(where);  // already on its way: no second answer
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(network->PendingRequests().size(), 1u);
    Run(0.6);
    EXPECT_EQ(heard, std::vector<std::string>{"cached Default"});
    EXPECT_TRUE(Chartboost::hasRewardedVideo(where));

    heard.clear();
    Chartboost::showRewardedVideo(where);
    EXPECT_TRUE(AdScreen::Showing());
    EXPECT_FALSE(Chartboost::hasRewardedVideo(where)) << "a shown video is used up";
    std::string error;
    ASSERT_TRUE(AdScreen::Finish(engine::ads::ViewerEnd::WatchedValidated, error));
    engine_.RunFrame(kFrame);
    EXPECT_EQ(heard, (std::vector<std::string>{"completed 10", "closed"}));

    heard.clear();
    // Two failures reach the same event by different routes: the cache request fails once its
    // latency has passed, then the show fails because the earlier video was used up and no new one
    // arrived.
    Settings().offline = true;
    Chartboost::cacheRewardedVideo(where);
    Run(0.6);
    Chartboost::showRewardedVideo(where);  // nothing cached: the network says so
    engine_.RunFrame(kFrame);
    EXPECT_EQ(heard, (std::vector<std::string>{"failed INTERNET_UNAVAILABLE", "failed NO_AD_FOUND"}));
    EXPECT_FALSE(AdScreen::Showing());

    // A later scene's copy of the network's object removes itself.
    engine_.CreateObject("Chartboost")->AddComponent<Chartboost>();
    // Gives the duplicate a frame to go before the count. The first instance has to remain
    // Current, since the handlers above are attached to it.
    engine_.RunFrame(kFrame);
    EXPECT_EQ(Chartboost::Current(), network);
    EXPECT_EQ(engine_.FindObjectsOfType<Chartboost>().size(), 1u);
}

}  // namespace
