// The scenery against damaged files: every mutation of the shipped file ends
// in props or in lines that each name the file and a place, never in a crash.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game/assets/scenery.h"
#include "support/mutations.h"

namespace zestrun {
namespace {

TEST(SceneryFuzz, EveryDamagedFileIsReadOrRefusedLineByLine) {
    const std::string good = testing_support::ShippedAsset(kSceneryFile);
    testing_support::Mutator mutator(16);
    for (int i = 0; i < testing_support::kMutations; ++i) {
        const std::string text = mutator.Mutate(good);
        SceneryContent content;
        std::string error;
        if (ParseScenery(text, "scenery.json", content, error)) {
            EXPECT_FALSE(content.props.empty()) << i;
            continue;
        }
        // One line per bad value, each of them naming the file.
        std::istringstream lines(error);
        int count = 0;
        for (std::string line; std::getline(lines, line); ++count)
            EXPECT_TRUE(testing_support::IsClearError(line, "scenery.json: ")) << i << ": " << line;
        EXPECT_GT(count, 0) << i;
    }
}

}  // namespace
}  // namespace zestrun
