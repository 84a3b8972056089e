// The settings against damaged files: every mutation of the shipped
// settings.json (its "ads" object included) ends in settings or in one line
// naming the file, never in a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/assets/game_settings.h"
#include "support/fuzz.h"
#include "support/temp_dir.h"

namespace zestrun {
namespace {

TEST(SettingsFuzz, EveryDamagedFileIsReadOrRefusedInOneLine) {
    testing_support::TempDir dir;
    const std::filesystem::path file = dir.path() / "settings.json";
    const auto read = [&](const std::string& text, std::string& error) {
        testing_support::WriteFile(file, text);
        GameSettings settings;
        if (!LoadGameSettings(file, settings, error)) return false;
        EXPECT_FALSE(settings.applicationIdentifier.empty());
        EXPECT_GT(settings.remoteTimeoutSeconds, 0.0);
        return true;
    };
    testing_support::ExpectReadOrRefused(testing_support::ShippedAsset("settings.json"), 15, file.string(), read);
}

}  // namespace
}  // namespace zestrun
