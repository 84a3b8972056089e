// The settings against damaged files: every mutation of the shipped
// settings.json (its "ads" object included) ends in settings or in one line
// naming the file, never in a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/assets/game_settings.h"
#include "support/mutations.h"
#include "support/run_process.h"

namespace zestrun {
namespace {

TEST(SettingsFuzz, EveryDamagedFileIsReadOrRefusedInOneLine) {
    const std::string good = testing_support::ShippedAsset("settings.json");
    testing_support::TempDir dir;
    const std::filesystem::path file = dir.path() / "settings.json";
    testing_support::Mutator mutator(15);
    for (int i = 0; i < testing_support::kMutations; ++i) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << mutator.Mutate(good);
        GameSettings settings;
        std::string error;
        if (LoadGameSettings(file, settings, error)) {
            EXPECT_FALSE(settings.applicationIdentifier.empty());
            EXPECT_GT(settings.remoteTimeoutSeconds, 0.0);
        } else {
            EXPECT_TRUE(testing_support::IsClearError(error, file.string())) << i << ": " << error;
        }
    }
}

}  // namespace
}  // namespace zestrun
