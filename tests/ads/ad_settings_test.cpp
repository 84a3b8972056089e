// The ad networks' settings and the --ads flag: a bad value stops the game at
// start-up with one line naming the file and the key.
#include "engine/system/ad_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/options.h"
#include "engine/system/settings.h"

namespace {

// Feeds JSON text through the engine's settings loader and checks what ReadAdSettings and
// ParseOptions make of good and bad input. The game's own "ads" object is the baseline: one test
// reads it untouched, and the table of bad values spoils one key of a fresh copy, so the error can
// be laid to that key. Messages are compared whole, so a changed wording, key name or range fails
// here.
nlohmann::json GameAds() {
    std::ifstream file(std::string(ZESTRUN_SOURCE_ASSETS) + "/settings.json");
    return nlohmann::json::parse(file)["ads"];
}

// Null `ads` means a file with no "ads" key, not a key that holds null. Going through dump and
// LoadText takes the same path as a settings text, and the name given there is what the error
// messages begin with. The load itself is expected to succeed, so the returned value is the
// verdict of ReadAdSettings alone.
bool Read(const nlohmann::json& ads, engine::ads::AdSettings& out, std::string& error) {
    engine::Settings settings;
    nlohmann::json top = {{"ads", ads}};
    if (ads.is_null()) top = nlohmann::json::object();
    EXPECT_TRUE(settings.LoadText(top.dump(), "settings.json", error)) << error;
    return engine::ads::ReadAdSettings(settings, out, error);
}

TEST(AdSettingsTest, TheGamesSettingsReadWithPlacementIdsOfTheRightForm) {
    engine::ads::AdSettings s;
    std::string error;
    ASSERT_TRUE(Read(GameAds(), s, error)) << error;
    EXPECT_TRUE(s.configured);
    EXPECT_TRUE(engine::ads::IsPlacementId(s.rewardedPlacementId));
    EXPECT_TRUE(engine::ads::IsPlacementId(s.interstitialPlacementId));
    EXPECT_EQ(s.rewardedPlacementId.substr(0, 16), s.interstitialPlacementId.substr(0, 16));
    EXPECT_NEAR(s.fillRate, 0.9, 1e-9);
    EXPECT_NEAR(s.latencyMin, 0.3, 1e-9);
    EXPECT_NEAR(s.latencyMax, 2.0, 1e-9);
    EXPECT_FALSE(s.offline);
}

TEST(AdSettingsTest, EachBadValueIsOneLineNamingTheKey) {
    struct Case {
        const char* key;
        nlohmann::json value;  // null: the key is removed
        std::string error;
    };
    // The values fail at different depths. A latencyMax of 0.1 is a valid number but lies below
    // the file's latencyMin of 0.3, so the check between keys catches it. The second placement id
    // has the right form and fails only when its first 16 digits are compared with the other id's.
    const Case cases[] = {
        {"fillRate", 1.5, "settings.json: setting \"ads.fillRate\" must be a number from 0 to 1"},
        {"fillRate", "most", "settings.json: setting \"ads.fillRate\" must be a number from 0 to 1"},
        {"latencyMax", nullptr, "settings.json: missing setting \"ads.latencyMax\""},
        {"latencyMax", 0.1, "settings.json: setting \"ads.latencyMax\" must be at least ads.latencyMin"},
        {"errorTexts", nlohmann::json::array(),
         "settings.json: setting \"ads.errorTexts\" must be a list of one or more texts"},
        {"rewardedPlacementId", "123_456",
         "settings.json: setting \"ads.rewardedPlacementId\" must be two 16-digit numbers joined by an underscore, "
         "not '123_456'"},
        {"interstitialPlacementId", "9999999999999999_1111222233334444",
         "settings.json: settings \"ads.rewardedPlacementId\" and \"ads.interstitialPlacementId\" must start with "
         "the same 16-digit application number"},
        {"chartboostRewardAmount", 2.5,
         "settings.json: setting \"ads.chartboostRewardAmount\" must be a whole number from 0 to 1000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        nlohmann::json ads = GameAds();
        // A null in the table cannot be stored as the value, since it is the mark for a missing
        // key.
        if (c.value.is_null())
            ads.erase(c.key);
        else
            ads[c.key] = c.value;
        engine::ads::AdSettings s;
        std::string error;
        EXPECT_FALSE(Read(ads, s, error));
        EXPECT_EQ(error, c.error);
    }
    engine::ads::AdSettings s;
    std::string error;
    EXPECT_FALSE(Read("on", s, error));
    EXPECT_EQ(error, "settings.json: setting \"ads\" must be an object (the ad networks' settings)");
}

TEST(AdSettingsTest, AnOlderSettingsFileWithoutAdsLeavesTheNetworksOffline) {
    engine::ads::AdSettings s;
    std::string error;
    // The null makes Read pass an empty top object, and that counts as success rather than as an
    // error.
    ASSERT_TRUE(Read(nullptr, s, error)) << error;
    EXPECT_FALSE(s.configured);
    EXPECT_TRUE(s.offline);
}

TEST(AdSettingsTest, TheAdsFlagTakesOnlineOrOffline) {
    for (const auto& [value, offline] : {std::pair{"online", false}, std::pair{"offline", true}}) {
        zestrun::Options o;
        std::string error;
        ASSERT_TRUE(zestrun::ParseOptions({"--ads", value}, o, error)) << error;
        EXPECT_EQ(o.adsOffline, offline);
    }
    zestrun::Options o;
    std::string error;
    EXPECT_FALSE(zestrun::ParseOptions({"--ads", "sometimes"}, o, error));
    EXPECT_EQ(error, "--ads needs online or offline, not 'sometimes'");
}

}  // namespace
