// The colour themes against damaged files: every mutation of the shipped
// file ends in the table or in one line naming the file, never in a crash.
#include <gtest/gtest.h>

#include <string>

#include "game/assets/color_themes.h"
#include "support/fuzz.h"

namespace zestrun {
namespace {

TEST(ColorThemesFuzz, EveryDamagedFileIsReadOrRefusedInOneLine) {
    const auto read = [](const std::string& text, std::string& error) {
        ColorThemes themes;
        if (!ParseColorThemes(text, "themes.json", themes, error)) return false;
        std::string why;
        EXPECT_TRUE(ValidateColorThemes(themes, why)) << why;
        return true;
    };
    testing_support::ExpectReadOrRefused(testing_support::ShippedAsset("themes.json"), 15, "themes.json: ", read);
}

}  // namespace
}  // namespace zestrun
