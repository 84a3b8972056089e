// The road blocks against damaged files: every mutation of the shipped
// file ends in the blocks or in one line naming the file, never in a crash.
#include <gtest/gtest.h>

#include <string>

#include "game/assets/road_content.h"
#include "support/fuzz.h"

namespace zestrun {
namespace {

TEST(RoadContentFuzz, EveryDamagedFileIsReadOrRefusedInOneLine) {
    const auto read = [](const std::string& text, std::string& error) {
        RoadContent content;
        if (!ParseRoadContent(text, "roads.json", content, error)) return false;
        EXPECT_FALSE(content.roads.empty());
        EXPECT_FALSE(content.bonus.empty());
        return true;
    };
    testing_support::ExpectReadOrRefused(testing_support::ShippedAsset(kRoadContentFile), 15, "roads.json", read);
}

}  // namespace
}  // namespace zestrun
