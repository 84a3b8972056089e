// The road blocks against damaged files: every mutation of the shipped
// file ends in the blocks or in one line naming the file, never in a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/assets/road_content.h"
#include "support/mutations.h"

namespace zestrun {
namespace {

TEST(RoadContentFuzz, EveryDamagedFileIsReadOrRefusedInOneLine) {
    const std::string good = testing_support::ShippedAsset(kRoadContentFile);
    testing_support::Mutator mutator(15);
    for (int i = 0; i < testing_support::kMutations; ++i) {
        const std::string text = mutator.Mutate(good);
        RoadContent content;
        std::string error;
        if (ParseRoadContent(text, "roads.json", content, error)) {
            EXPECT_FALSE(content.roads.empty());
            EXPECT_FALSE(content.bonus.empty());
        } else {
            EXPECT_TRUE(testing_support::IsClearError(error, "roads.json")) << i << ": " << error;
        }
    }
}

}  // namespace
}  // namespace zestrun
