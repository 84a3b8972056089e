// The scenery beside the road: its file is checked value by value, and its
// layout keeps every prop off the road, repeats for the same level and seed,
// and never draws from the game's random numbers (a --seed run replays the
// same with a window or without).
#include "game/assets/scenery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/random.h"

namespace zestrun {
namespace {

// Joined from a folder fixed at compile time, so the tests read the source tree's scenery and not
// an installed copy.
const std::filesystem::path kShipped = std::filesystem::path(ZESTRUN_SOURCE_ASSETS) / kSceneryFile;
constexpr float kRoadHalf = 5.3f;  // the road's half width with its rails

// Returns a value, and gtest's ASSERT macros only work in functions returning void, so a failed
// load is recorded with EXPECT and the caller still gets whatever content holds.
SceneryContent Shipped() {
    SceneryContent content;
    std::string error;
    EXPECT_TRUE(LoadScenery(kShipped, content, error)) << error;
    return content;
}

TEST(SceneryFile, TheShippedFileReads) {
    const SceneryContent content = Shipped();
    EXPECT_GE(content.props.size(), 4u);
    for (const Prop& p : content.props) EXPECT_FALSE(p.parts.empty()) << p.name;
}

TEST(SceneryFile, EachBadValueIsOneLineNamingItsPlace) {
    // A valid shape spliced into cases whose fault lies elsewhere, so that the value under test is
    // the only one to complain about.
    const std::string part = R"({"mesh": "sphere", "size": [1, 1, 1]})";
    const struct {
        const char* what;
        std::string text;
        // Each entry is a fragment to find in its line, without the file prefix, which is checked
        // separately; the number of entries must equal the number of lines reported.
        std::vector<std::string> lines;  // each expected line, in order
    } cases[] = {
        {"not JSON", "{", {"not valid JSON"}},
        {"a number past a double", R"({"spacing": 1e999})", {"not valid JSON: number overflow"}},
        {"nested past any real file", std::string(100, '[') + std::string(100, ']'), {"nested deeper than 64 levels"}},
        {"numbers where texts belong",
         R"({"props": [{"name": 7, "parts": [{"mesh": 1}, {"mesh": "box", "theme": 2}]}]})",
         {"props[0]: a prop needs a \"name\"", "props[0] parts[0]: \"mesh\" must be a text",
          "props[0] parts[1]: \"theme\" must be a text"}},
        {"no props", R"({"spacing": 5})", {"top: \"props\" must be a list of props, not empty"}},
        {"a bad spacing",
         R"({"spacing": 0, "props": [{"name": "a", "parts": [)" + part + "]}]}",
         {"top: \"spacing\" must be a number from 0.5 to 100, not 0"}},
        {"a prop without a name or parts",
         R"({"props": [{"weight": 1}]})",
         {"props[0]: a prop needs a \"name\"", "props[0]: \"parts\" must be a list of shapes, not empty"}},
        {"two bad values in one part",
         R"({"props": [{"name": "tree", "parts": [{"mesh": "cone", "tint": [300, 0, 0]}]}]})",
         {"props[0] \"tree\" parts[0]: \"mesh\" must be box, cylinder, sphere or capsule",
          "props[0] \"tree\" parts[0]: \"tint\" must be [red, green, blue], whole numbers from 0 to 255, not "
          "[300,0,0]"}},
        {"an unknown theme and a reversed scale",
         R"({"props": [{"name": "rock", "scale": [2, 1], "parts": [{"mesh": "box", "theme": "sea"}]}]})",
         {"props[0] \"rock\": \"scale\" must be [smallest, largest], above 0 and at most 20, not [2,1]",
          "props[0] \"rock\" parts[0]: \"theme\" must be sky, player, obstacle or road, not \"sea\""}},
        {"a tint wider than 32 bits, which wrapped to 104",
         R"({"props": [{"name": "tree", "parts": [{"mesh": "box", "tint": [4294967400, 0, 0]}]}]})",
         {"props[0] \"tree\" parts[0]: \"tint\" must be [red, green, blue], whole numbers from 0 to 255"}},
        {"a number past the float range",
         R"({"props": [{"name": "tree", "weight": 1e39, "parts": [)" + part + "]}]}",
         {"props[0] \"tree\": \"weight\" must be a number from"}},
        {"a key twice",
         R"({"spacing": 5, "spacing": 6, "props": []})",
         {"not valid JSON: the key \"spacing\" appears twice in one object"}},
        {"more parts than a prop may have",
         R"({"props": [{"name": "tree", "parts": [)" +
             [&] {
                 // Starts with one shape and appends 16 more, giving 17, the smallest count past
                 // the limit of 16.
                 std::string parts = part;
                 for (int i = 0; i < 16; ++i) parts += "," + part;
                 return parts;
             }() +
             "]}]}",
         {"props[0] \"tree\": \"parts\" lists 17 shapes; a prop has at most 16"}},
        {"a negative size",
         R"({"props": [{"name": "bush", "parts": [{"mesh": "box", "size": [1, -1, 1]}]}]})",
         {"props[0] \"bush\" parts[0]: \"size\" must be three numbers above 0, not [1,-1,1]"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SceneryContent content;
        // No case uses 99 as its spacing. The "no props" text has a usable spacing of 5 but still
        // fails, so a parser that wrote into content as it went would leave 5 here.
        content.spacing = 99.0f;  // left alone on failure
        std::string error;
        EXPECT_FALSE(ParseScenery(c.text, "scenery.json", content, error));
        EXPECT_EQ(content.spacing, 99.0f);
        std::vector<std::string> lines;
        // Splits at newlines; the last line has none, so npos is clamped to the size. For "a\nb"
        // the starts are 0 and 2, then 4 ends the loop. A trailing newline would yield an extra
        // empty line and break the count below.
        for (std::size_t start = 0; start <= error.size();) {
            const std::size_t end = std::min(error.find('\n', start), error.size());
            lines.push_back(error.substr(start, end - start));
            start = end + 1;
        }
        // Fatal, because the loop below indexes c.lines by the position of each reported line.
        ASSERT_EQ(lines.size(), c.lines.size()) << error;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Searching backwards from position 0 can only match at the very start, so this is a
            // starts-with test.
            EXPECT_EQ(lines[i].rfind("scenery.json: ", 0), 0u) << lines[i];
            EXPECT_NE(lines[i].find(c.lines[i]), std::string::npos) << lines[i];
        }
    }
}

TEST(SceneryLayout, EveryPropStandsClearOfTheRoad) {
    const SceneryContent content = Shipped();
    const struct {
        int level;
        std::uint64_t seed;
    } runs[] = {{1, 1}, {2, 1}, {10, 77}, {150, 3}, {301, 123456789}};
    for (const auto& run : runs) {
        const std::vector<PlacedProp> placed = LayOutScenery(content, kRoadHalf, -30.0f, 400.0f, run.level, run.seed);
        // Without a minimum count, an empty layout would pass every check in the loop below.
        ASSERT_GT(placed.size(), 50u) << "level " << run.level;
        for (const PlacedProp& p : placed) {
            // p.prop is an index into the props of the content handed to the layout, so both must
            // come from the same SceneryContent.
            const Prop& prop = content.props[p.prop];
            // The footprint and every part, turned and scaled, keep out of the road and its clearance.
            const float reach = prop.radius * p.scale;
            // The absolute value covers both sides of the road: a prop at x = -8 with a reach of 2
            // leaves 6 free from the centre line. The small tolerance absorbs float rounding.
            EXPECT_GE(std::fabs(p.position.x) - reach, kRoadHalf + content.clearance - 1e-4f)
                << prop.name << " at x " << p.position.x << ", level " << run.level;
            for (const PropPart& part : prop.parts) {
                // Distance of the part's centre from the prop's origin on the ground plane, plus
                // half its wider side: at (3, 4) with size 2 by 1 this gives 5 + 1 = 6. Turning
                // the prop leaves that distance unchanged, so yaw is not needed.
                const float partReach = (std::hypot(part.at.x, part.at.z) + 0.5f * std::max(part.size.x, part.size.z));
                EXPECT_LE(partReach * p.scale, reach + 1e-4f) << prop.name << ": a part reaches past the prop's radius";
            }
            EXPECT_GE(p.position.z, -30.0f);
            // The last prop may pass the far end, by one spacing at most.
            EXPECT_LE(p.position.z, 400.0f + content.spacing);
        }
    }
}

TEST(SceneryLayout, TheSameLevelAndSeedGiveTheSameLayoutAndTheGamesRandomNumbersAreUntouched) {
    const SceneryContent content = Shipped();
    // Seeded twice: the first run learns the generator's first number, the second rewinds it. If
    // either layout call drew a number, the next draw would no longer be that first one.
    engine::Random::Seed(42);
    const int before = engine::Random::Range(0, 1 << 30);
    engine::Random::Seed(42);
    const auto a = LayOutScenery(content, kRoadHalf, 0.0f, 200.0f, 7, 5);
    const auto b = LayOutScenery(content, kRoadHalf, 0.0f, 200.0f, 7, 5);
    EXPECT_EQ(engine::Random::Range(0, 1 << 30), before) << "the layout drew from the game's generator";
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].prop, b[i].prop);
        EXPECT_EQ(a[i].position, b[i].position);
        // Compared without a tolerance, since equal inputs must repeat the same arithmetic
        // exactly.
        EXPECT_EQ(a[i].yaw, b[i].yaw);
    }
    // Each entry changes one input of the layout above, level 7 with seed 5, so a failure tells
    // which of the two is ignored.
    const struct {
        const char* what;
        int level;
        std::uint64_t seed;
    } others[] = {{"another level", 8, 5}, {"another seed", 7, 6}};
    for (const auto& o : others) {
        const auto c = LayOutScenery(content, kRoadHalf, 0.0f, 200.0f, o.level, o.seed);
        // A different count already settles it and skips the loop, which keeps a[i] within range.
        // Only positions are compared, so a layout that merely swapped prop kinds would count as
        // the same.
        bool differs = c.size() != a.size();
        for (std::size_t i = 0; !differs && i < c.size(); ++i) differs = !(c[i].position == a[i].position);
        EXPECT_TRUE(differs) << o.what << " gave the same layout";
    }
}

}  // namespace
}  // namespace zestrun
