// The scenery against damaged files: every mutation of the shipped file ends
// in props or in lines that each name the file and a place, never in a crash.
#include <gtest/gtest.h>

#include <string>

#include "game/assets/scenery.h"
#include "support/fuzz.h"

namespace zestrun {
namespace {

TEST(SceneryFuzz, EveryDamagedFileIsReadOrRefusedLineByLine) {
    const auto read = [](const std::string& text, std::string& error) {
        SceneryContent content;
        if (!ParseScenery(text, "scenery.json", content, error)) return false;
        EXPECT_FALSE(content.props.empty());
        return true;
    };
    testing_support::ExpectReadOrRefused(
        testing_support::ShippedAsset(kSceneryFile), 16, "scenery.json: ", read,
        testing_support::Refusal::LineByLine);  // one line per bad value, each of them naming the file
}

}  // namespace
}  // namespace zestrun
