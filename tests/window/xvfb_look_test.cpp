// The world's look under Xvfb, by pixel statistics of real frames: the same
// scripted moment of driving is drawn three times (the same seed and fixed
// frames give the same scene each time), once in the full look, once
// with the sun's shadows switched off and once without multisampling, and
// the frames are compared where only that one feature can make them differ.
// The light look (chosen on software GL) keeps the shadows and the sky.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/window_game.h"

namespace {

using testing_support::Lit;
using testing_support::ProcessResult;
using Picture = testing_support::Screenshot;

class LookUnderXvfb : public ::testing::Test {
protected:
    void SetUp() override { ZESTRUN_START_XVFB(game_); }

    // Drives for a second and a half and writes the frame as `name`; the answers of the game follow.
    std::future<ProcessResult> Drive(const std::string& name, std::vector<std::string> env) {
        return std::async(std::launch::async, [this, name, env] {
            return game_.RunIn(game_.Path(name),
                               "frames 20\n"
                               "get GameManager.RoadMaterial\n"
                               "tap Play\n"
                               "frames 90\n" +
                                   game_.ShotLine(name + "/frame.png") + "quit\n",
                               {"--seed", "3", "--ads", "offline"}, env);
        });
    }
    Picture Frame(const std::string& name) const {
        Picture p;
        EXPECT_TRUE(game_.Load(name + "/frame.png", p)) << name;
        return p;
    }

    testing_support::WindowGame game_;
};

std::array<int, 3> At(const Picture& p, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * p.width + x) * 4;
    return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]};
}

int Brightness(const std::array<int, 3>& c) { return c[0] + c[1] + c[2]; }

// Pixels whose colour lies between their left and right neighbours across a strong edge: the blend that
// smooth edges leave, which an edge drawn with one sample a pixel does not have.
int EdgeBlends(const Picture& p, double y0, double y1) {
    int blends = 0;
    for (int y = static_cast<int>(p.height * y0); y < static_cast<int>(p.height * y1); ++y)
        for (int x = 1; x + 1 < p.width; ++x) {
            const auto l = At(p, x - 1, y), c = At(p, x, y), r = At(p, x + 1, y);
            const int bl = Brightness(l), bc = Brightness(c), br = Brightness(r);
            if (std::abs(bl - br) < 180) continue;
            const int lo = std::min(bl, br), hi = std::max(bl, br);
            if (bc > lo + 45 && bc < hi - 45) ++blends;
        }
    return blends;
}

TEST_F(LookUnderXvfb, ShadowsSkyAndSmoothEdges) {
    auto full = Drive("full", {"ZESTRUN_LOOK=full"});
    auto noShadows = Drive("flat", {"ZESTRUN_LOOK=full", "ZESTRUN_SHADOWS=off"});
    auto noMsaa = Drive("jagged", {"ZESTRUN_LOOK=full", "ZESTRUN_MSAA=off"});
    auto light = Drive("light", {"ZESTRUN_LOOK=light"});
    auto lightFlat = Drive("light-flat", {"ZESTRUN_LOOK=light", "ZESTRUN_SHADOWS=off"});
    const ProcessResult runs[] = {full.get(), noShadows.get(), noMsaa.get(), light.get(), lightFlat.get()};
    for (const ProcessResult& run : runs) ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const nlohmann::json road = nlohmann::json::parse(runs[0].lines().at(1))["value"];
    const Picture lit = Frame("full"), flat = Frame("flat"), jagged = Frame("jagged"), lighter = Frame("light"),
                  lighterFlat = Frame("light-flat");
    ASSERT_EQ(lit.width, flat.width);
    ASSERT_EQ(lit.width, jagged.width);
    ASSERT_EQ(lit.width, lighter.width);
    ASSERT_EQ(lit.width, lighterFlat.width);
    EXPECT_EQ(runs[0].err.find("the light look"), std::string::npos) << runs[0].err;
    const std::string said = "RENDER: the light look for ZESTRUN_LOOK=light: one sample a pixel, a 512 shadow map";
    const std::size_t first = runs[3].err.find(said);
    EXPECT_NE(first, std::string::npos) << runs[3].err;
    EXPECT_EQ(runs[3].err.find(said, first + 1), std::string::npos) << "said more than once";

    // Shadows: around the car, road that is plain road colour without shadows is darker with them, and the sun
    // never makes any of it brighter; the light look's smaller map casts them too.
    const auto isRoad = Lit(road);
    for (const auto& [shadowed, unshadowed] : {std::pair{&lit, &flat}, std::pair{&lighter, &lighterFlat}}) {
        int roadPixels = 0, darker = 0, brighter = 0;
        for (int y = static_cast<int>(lit.height * 0.5); y < static_cast<int>(lit.height * 0.95); ++y)
            for (int x = static_cast<int>(lit.width * 0.2); x < static_cast<int>(lit.width * 0.8); ++x) {
                const auto before = At(*unshadowed, x, y), after = At(*shadowed, x, y);
                if (!isRoad(before[0], before[1], before[2])) continue;
                ++roadPixels;
                darker += Brightness(after) < Brightness(before) - 40 ? 1 : 0;
                brighter += Brightness(after) > Brightness(before) + 15 ? 1 : 0;
            }
        const char* look = shadowed == &lit ? "full look" : "light look";
        ASSERT_GT(roadPixels, 20000) << "the road " << road.dump() << " is not around the car";
        EXPECT_GT(darker, 300) << look << ": no shadow on the road near the car";
        EXPECT_LT(brighter, darker / 20) << look << ": shadows made the road brighter somewhere";
    }

    // The sky: the top rows go from the sky's colour above the horizon into the fogged distance rather than
    // being one flat colour, and smoothly so above the tallest things at the horizon (the top 5 %). The left
    // part of the rows only: the coin counter of the interface sits at the top right.
    std::vector<int> rows;
    const int columns = static_cast<int>(lit.width * 0.6);
    for (int y = 0; y < static_cast<int>(lit.height * 0.1); ++y) {
        long sum = 0;
        for (int x = 0; x < columns; ++x) sum += Brightness(At(lit, x, y));
        rows.push_back(static_cast<int>(sum / columns));
    }
    const auto [lowest, highest] = std::minmax_element(rows.begin(), rows.end());
    EXPECT_GT(*highest - *lowest, 24) << "the top rows are one colour";
    for (std::size_t i = 1; i < rows.size() / 2; ++i)
        EXPECT_LT(std::abs(rows[i] - rows[i - 1]), 24) << "a hard step at row " << i << ", not a gradient";

    // Smooth edges: the multisampled frame blends its strong edges far more often than the one-sample frame.
    const int smooth = EdgeBlends(lit, 0.15, 0.95), hard = EdgeBlends(jagged, 0.15, 0.95);
    EXPECT_GT(smooth, 400) << "hardly any blended edge pixels";
    EXPECT_GT(smooth, hard * 2) << "multisampled " << smooth << ", one sample " << hard;
}

}  // namespace
