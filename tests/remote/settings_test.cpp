// Where the remote configuration is fetched from: the setting, the
// command-line flag, and the clear refusal of addresses and timeouts that
// cannot work.
#include "app/options.h"
#include "remote/remote_game.h"

namespace zestrun::remote_test {
namespace {

TEST(RemoteOptionsTest, TheFlagTakesOnlyWebAddresses) {
    Options options;
    std::string error;
    ASSERT_TRUE(ParseOptions({"--remote-config", "http://127.0.0.1:8000/config.json"}, options, error)) << error;
    EXPECT_EQ(options.remoteConfig, "http://127.0.0.1:8000/config.json");
    for (const char* bad : {"file:///etc/passwd", "ftp://host/config.json", "127.0.0.1:8000", "https://"}) {
        // Fresh options for each address, so nothing accepted earlier can carry over into the next
        // parse.
        Options o;
        EXPECT_FALSE(ParseOptions({"--remote-config", bad}, o, error)) << bad;
        EXPECT_NE(error.find("--remote-config needs an http or https address"), std::string::npos) << error;
    }
    // The flag as the last argument has no value to take, which must fail as well.
    Options o;
    EXPECT_FALSE(ParseOptions({"--remote-config"}, o, error));
}

class RemoteSettingsTest : public RemoteGame {
protected:
    // Starts with the game's settings changed by `edit`; the start-up error, if any.
    std::string LaunchWithSettings(const Json& edit) {
        Json settings;
        std::ifstream(std::filesystem::path(ZESTRUN_SOURCE_ASSETS) / "settings.json") >> settings;
        // Merges at the top level only: a key in `edit` replaces the shipped value whole, and the
        // other settings stay as they are.
        settings.update(edit);
        options_.settings = data_.path() / "settings.json";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the game reads it.
        std::ofstream(options_.settings) << settings.dump(2);
        std::string error;
        if (TryLaunch(error)) return {};
        return error;
    }
};

TEST_F(RemoteSettingsTest, TheSettingGivesTheAddressAndTheFlagOverridesIt) {
    ServeConfig({{"Letest_Version", kVersion + 1}});
    server_.Serve("/other.json", Body(Json{{"Minimum_Version", kVersion + 1}}.dump()));
    options_.remoteConfig.clear();
    ASSERT_EQ(LaunchWithSettings({{"remoteConfigUrl", server_.Url("/other.json")}}), "");
    EXPECT_EQ(Value("remote wait 10")["prompt"], "forced");

    options_.remoteConfig = server_.Url("/config.json");
    // The first game goes before the second is launched with the flag set; the setting still names
    // /other.json.
    app_.reset();
    ASSERT_EQ(LaunchWithSettings({{"remoteConfigUrl", server_.Url("/other.json")}}), "");
    EXPECT_EQ(Value("remote wait 10")["prompt"], "optional");
}

TEST_F(RemoteSettingsTest, BadRemoteSettingsStopTheStartWithAClearLine) {
    struct Case {
        Json edit;
        const char* error;
    };
    const Case cases[] = {
        {{{"remoteConfigUrl", "file:///etc/passwd"}}, "\"remoteConfigUrl\" must be an http or https address"},
        {{{"remoteConfigUrl", 5}}, "remoteConfigUrl"},
        {{{"remoteTimeoutSeconds", 0}}, "\"remoteTimeoutSeconds\" must be more than 0"},
        {{{"remoteTimeoutSeconds", 1000}}, "at most 120"},
        {{{"remoteTimeoutSeconds", "10"}}, "remoteTimeoutSeconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit.dump());
        // Each launch starts again from the shipped settings, so the edits of earlier cases do not
        // add up.
        const std::string error = LaunchWithSettings(c.edit);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_NE(error.find("settings.json"), std::string::npos) << "the line names the file: " << error;
        app_.reset();
    }
}

}  // namespace
}  // namespace zestrun::remote_test
