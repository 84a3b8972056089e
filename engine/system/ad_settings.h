// AdSettings: how the two simulated ad networks behave, and the game's ids
// with them.
//
// The real ad SDKs exist only on phones; on the desktop both networks are
// simulations that answer like the real ones: a load answers after a
// latency, fills with a probability, fails with the network's error texts
// otherwise, and a loaded ad expires after a while. Every value is read from
// the "ads" object of the settings file at start-up; the console may change
// the fill and the reachability of the network while the game runs.
//
// Times are real seconds of the engine's clock: a headless run advances it by
// the fixed frame time, so scripted runs replay exactly with --seed.
#pragma once

#include <string>
#include <vector>

#include "engine/system/settings.h"

namespace engine::ads {

struct AdSettings {
    // The first network's placement ids: two 16-digit numbers joined by an
    // underscore, the first number (the application's) the same in both.
    std::string rewardedPlacementId;
    std::string interstitialPlacementId;
    // The second network's application id and signature (one pair per store; this build has one).
    std::string chartboostAppId;
    std::string chartboostAppSignature;

    double fillRate = 0.9;    // the share of loads that bring an ad
    double latencyMin = 0.3;  // a load answers after a latency drawn from [min, max] seconds
    double latencyMax = 2.0;
    double expirySeconds = 3600.0;        // a loaded ad that is not shown within this expires
    double unvalidatedFraction = 0.05;    // watched rewarded videos the server does not validate
    double validationAfterClose = 0.0;    // watched videos whose validation comes after the close
    double videoSeconds = 15.0;           // a rewarded video's length
    double interstitialCloseAfter = 5.0;  // an interstitial's close control appears after this
    // The first network's error texts: a load that does not fill fails with
    // the first, other failures with one of the rest; offline loads fail with
    // `offlineError`.
    std::vector<std::string> errorTexts = {"No fill", "Server Error", "Ad was re-loaded too frequently"};
    std::string offlineError = "Network Error";
    int chartboostRewardAmount = 10;  // the amount the second network reports with a completed video

    bool offline = false;     // every load fails as with no network (--ads offline, `ads offline`)
    bool configured = false;  // the settings held an "ads" object; without one the networks stay offline
};

// Reads the "ads" object; false with a one-line error naming the file and the
// key. A settings file without one (an older file) leaves the networks
// unconfigured: every ad request then fails as with no network.
bool ReadAdSettings(const Settings& settings, AdSettings& out, std::string& error);

// Checks a first-network placement id's form: "<16 digits>_<16 digits>".
bool IsPlacementId(const std::string& id);

// The settings both networks read at every request: the current engine's,
// owned by its application's Services and set at start-up (the console
// changes them through Engine::services().ads). With none (no engine, or an
// engine made without services) the defaults of an unconfigured game, whose
// networks stay offline.
const AdSettings& CurrentAdSettings();

}  // namespace engine::ads
