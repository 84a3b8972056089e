/*
 * Turns the "ads" object of the settings into a checked AdSettings and hands the current one to
 * whoever asks. ReadAdSettings fills a local copy through Reader, whose methods each look up one
 * key, test type and range, and write either the value or an error. Checks that span several
 * values follow, and only then does the copy replace the caller's. CurrentAdSettings looks the
 * result up through the current engine at each call.
 */
#include "engine/system/ad_settings.h"

#include <algorithm>
#include <cctype>

#include "engine/core/engine.h"
#include "engine/system/json_text.h"

namespace engine::ads {
namespace {

using Json = nlohmann::json;

// Holds references to the settings object and the caller's error text, so it must not outlive
// either. A method writes its output only on success, and the error only on failure.
struct Reader {
    const Json& ads;
    std::string origin;
    std::string& error;

    // The pointer leads into the settings object itself and is good only while that stays
    // unchanged.
    const Json* Find(const char* key) {
        const auto it = ads.find(key);
        if (it == ads.end()) {
            error = origin + ": missing setting \"ads." + key + "\"";
            return nullptr;
        }
        return &*it;
    }
    // Always returns false, so a check can set the error and leave in one statement.
    bool Fail(const char* key, const std::string& wanted) {
        error = origin + ": setting \"ads." + key + "\" must be " + wanted;
        return false;
    }
    bool Number(const char* key, double& out, double low, double high) {
        const Json* v = Find(key);
        if (!v) return false;
        // The type test comes first because get<double>() throws on a value that is not a number.
        // Both bounds are allowed values.
        if (!v->is_number() || v->get<double>() < low || v->get<double>() > high)
            return Fail(key, "a number from " + NumberText(low) + " to " + NumberText(high));
        out = v->get<double>();
        return true;
    }
    bool Integer(const char* key, int& out) {
        const Json* v = Find(key);
        if (!v) return false;
        // A number written as 10.0 is refused, since JSON holds it as floating point. The range is
        // tested as long long, before the narrowing to int could change the value.
        if (!v->is_number_integer() || v->get<long long>() < 0 || v->get<long long>() > 1000000)
            return Fail(key, "a whole number from 0 to 1000000");
        out = v->get<int>();
        return true;
    }
    bool String(const char* key, std::string& out) {
        const Json* v = Find(key);
        if (!v) return false;
        if (!v->is_string() || v->get<std::string>().empty()) return Fail(key, "a text that is not empty");
        out = v->get<std::string>();
        return true;
    }
    bool Strings(const char* key, std::vector<std::string>& out) {
        const Json* v = Find(key);
        if (!v) return false;
        // all_of is true for an empty list, hence the separate test for empty.
        const bool texts = v->is_array() && !v->empty() &&
                           std::all_of(v->begin(), v->end(), [](const Json& t) { return t.is_string(); });
        if (!texts) return Fail(key, "a list of one or more texts");
        out = v->get<std::vector<std::string>>();
        return true;
    }
};

}  // namespace

bool IsPlacementId(const std::string& id) {
    constexpr std::size_t kDigits = 16;
    // The length, 16 + 1 + 16 = 33, is tested first, so that reading index 16 stays within the
    // text.
    if (id.size() != 2 * kDigits + 1 || id[kDigits] != '_') return false;
    for (std::size_t i = 0; i < id.size(); ++i)
        if (i != kDigits && !std::isdigit(static_cast<unsigned char>(id[i]))) return false;
    return true;
}

bool ReadAdSettings(const Settings& settings, AdSettings& out, std::string& error) {
    const std::string origin = settings.origin().empty() ? "settings" : settings.origin();
    const auto it = settings.json().find("ads");
    if (it == settings.json().end()) {
        // A missing object counts as success: the caller's settings are reset to the defaults,
        // with the networks offline.
        out = AdSettings{};
        out.offline = true;
        return true;
    }
    if (!it->is_object()) {
        error = origin + ": setting \"ads\" must be an object (the ad networks' settings)";
        return false;
    }
    // Filled apart from `out`, so a failure at any later check leaves the caller's settings as
    // they were.
    AdSettings read;
    read.configured = true;
    Reader r{*it, origin, error};
    // The chain stops at the first failure, so the error names the first bad key in this order and
    // is not overwritten by later ones.
    const bool ok = r.String("rewardedPlacementId", read.rewardedPlacementId) &&
                    r.String("interstitialPlacementId", read.interstitialPlacementId) &&
                    r.String("chartboostAppId", read.chartboostAppId) &&
                    r.String("chartboostAppSignature", read.chartboostAppSignature) &&
                    r.Number("fillRate", read.fillRate, 0.0, 1.0) &&
                    r.Number("latencyMin", read.latencyMin, 0.0, 600.0) &&
                    r.Number("latencyMax", read.latencyMax, 0.0, 600.0) &&
                    r.Number("expirySeconds", read.expirySeconds, 1.0, 1e7) &&
                    r.Number("unvalidatedFraction", read.unvalidatedFraction, 0.0, 1.0) &&
                    r.Number("validationAfterClose", read.validationAfterClose, 0.0, 1.0) &&
                    r.Number("videoSeconds", read.videoSeconds, 1.0, 600.0) &&
                    r.Number("interstitialCloseAfter", read.interstitialCloseAfter, 0.0, 600.0) &&
                    r.Strings("errorTexts", read.errorTexts) && r.String("offlineError", read.offlineError) &&
                    r.Integer("chartboostRewardAmount", read.chartboostRewardAmount);
    if (!ok) return false;
    const std::pair<const char*, const std::string*> ids[] = {
        {"rewardedPlacementId", &read.rewardedPlacementId}, {"interstitialPlacementId", &read.interstitialPlacementId}};
    for (const auto& [key, id] : ids)
        if (!IsPlacementId(*id)) return r.Fail(key, "two 16-digit numbers joined by an underscore, not '" + *id + "'");
    // Both ids have passed the form check, so the first 16 characters are the whole number before
    // the underscore.
    if (read.rewardedPlacementId.substr(0, 16) != read.interstitialPlacementId.substr(0, 16)) {
        error = origin +
                ": settings \"ads.rewardedPlacementId\" and \"ads.interstitialPlacementId\" must start "
                "with the same 16-digit application number";
        return false;
    }
    // Each latency was checked only against 0 to 600; a minimum of 3 with a maximum of 2 gets that
    // far and is refused here. Equal values pass.
    if (read.latencyMax < read.latencyMin) return r.Fail("latencyMax", "at least ads.latencyMin");
    out = std::move(read);
    return true;
}

const AdSettings& CurrentAdSettings() {
    static const AdSettings kUnconfigured;
    const Engine* engine = Engine::Current();
    return engine && engine->services().ads ? *engine->services().ads : kUnconfigured;
}

}  // namespace engine::ads
