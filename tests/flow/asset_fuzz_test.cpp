// The colour themes against damaged files: every mutation of the shipped
// file ends in the table or in one line naming the file, never in a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/assets/color_themes.h"
#include "support/mutations.h"

namespace zestrun {
namespace {

TEST(ColorThemesFuzz, EveryDamagedFileIsReadOrRefusedInOneLine) {
    const std::string good = testing_support::ShippedAsset("themes.json");
    testing_support::Mutator mutator(15);
    for (int i = 0; i < testing_support::kMutations; ++i) {
        const std::string text = mutator.Mutate(good);
        ColorThemes themes;
        std::string error;
        if (ParseColorThemes(text, "themes.json", themes, error)) {
            std::string why;
            EXPECT_TRUE(ValidateColorThemes(themes, why)) << why;
        } else {
            EXPECT_TRUE(testing_support::IsClearError(error, "themes.json: ")) << i << ": " << error;
        }
    }
}

}  // namespace
}  // namespace zestrun
