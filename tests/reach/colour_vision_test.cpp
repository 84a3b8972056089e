// How the game's colour rule reads for players with a colour-vision
// deficiency: every row of the theme table, simulated for protanopia,
// deuteranopia and tritanopia (Machado, Oliveira and Fernandes 2009, full
// severity, applied in linear RGB), with the distance between the car's
// colour and the crash obstacles' colour as CIE76 delta E in CIELAB (D65).
// The report lists per row the four distances and the rows that collapse
// (a distance below kCollapse: at a glance the two colours read as one);
// those rows are what the colour-blind mode's stripes are for.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "game/assets/color_themes.h"

namespace zestrun {
namespace {

using Rgb = std::array<double, 3>;
using Matrix = std::array<Rgb, 3>;

constexpr double kCollapse = 15.0;  // delta E below which two flat colours are easily taken for each other
constexpr double kDistinct = 30.0;  // what every row must keep with normal colour vision

struct Deficiency {
    const char* name;
    Matrix m;
};

const Deficiency kDeficiencies[] = {
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

double ToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

Rgb Linear(engine::Color c) { return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b)}; }

Rgb Simulate(const Matrix& m, const Rgb& linear) {
    Rgb out{};
    for (int i = 0; i < 3; ++i)
        out[i] = std::clamp(m[i][0] * linear[0] + m[i][1] * linear[1] + m[i][2] * linear[2], 0.0, 1.0);
    return out;
}

Rgb Lab(const Rgb& linear) {
    const double x = (0.4124 * linear[0] + 0.3576 * linear[1] + 0.1805 * linear[2]) / 0.95047;
    const double y = 0.2126 * linear[0] + 0.7152 * linear[1] + 0.0722 * linear[2];
    const double z = (0.0193 * linear[0] + 0.1192 * linear[1] + 0.9505 * linear[2]) / 1.08883;
    auto f = [](double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double DeltaE(const Rgb& a, const Rgb& b) {
    const Rgb p = Lab(a), q = Lab(b);
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}

TEST(ColourVision, TheSimulationKeepsGreysAndMovesHuesAsPublished) {
    struct Case {
        const char* what;
        int deficiency;
        Rgb in, out;
    };
    const Case cases[] = {
        {"white under protanopia", 0, {1, 1, 1}, {1, 1, 1}},
        {"mid grey under deuteranopia", 1, {0.2, 0.2, 0.2}, {0.2, 0.2, 0.2}},
        {"black under tritanopia", 2, {0, 0, 0}, {0, 0, 0}},
        {"red under protanopia: dark olive", 0, {1, 0, 0}, {0.152286, 0.114503, 0.0}},
        {"green under deuteranopia", 1, {0, 1, 0}, {0.860646, 0.672501, 0.042940}},
        {"blue under tritanopia: teal", 2, {0, 0, 1}, {0.0, 0.147602, 0.303900}},
    };
    for (const Case& c : cases) {
        const Rgb got = Simulate(kDeficiencies[c.deficiency].m, c.in);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], c.out[i], 2e-3) << c.what << " channel " << i;
    }
    EXPECT_NEAR(DeltaE({1, 1, 1}, {0, 0, 0}), 100.0, 0.01) << "white to black is the whole lightness scale";
}

TEST(ColourVision, EveryThemeRowReportedForTheThreeDeficiencies) {
    ColorThemes themes;
    std::string error;
    ASSERT_TRUE(LoadColorThemes(std::string(ZESTRUN_SOURCE_ASSETS) + "/themes.json", themes, error)) << error;
    std::string collapsed;
    std::printf("row  car crash   normal  protan  deutan  tritan\n");
    for (std::size_t r = 0; r < themes.combinations.size(); ++r) {
        const ColorRow& row = themes.combinations[r];
        const auto car = static_cast<std::size_t>(row.x), crash = static_cast<std::size_t>(row.y);
        const Rgb a = Linear(themes.palette[car]), b = Linear(themes.palette[crash]);
        const double normal = DeltaE(a, b);
        EXPECT_GT(normal, kDistinct) << "row " << r << ": the car and the crash colour must differ plainly";
        std::printf("%3zu  %3zu %5zu  %7.1f", r, car, crash, normal);
        for (const Deficiency& d : kDeficiencies) {
            const double seen = DeltaE(Simulate(d.m, a), Simulate(d.m, b));
            std::printf("  %6.1f", seen);
            if (seen < kCollapse) collapsed += "row " + std::to_string(r) + " (" + d.name + "); ";
        }
        std::printf("\n");
    }
    std::printf("collapse below %.0f: %s\n", kCollapse, collapsed.empty() ? "none" : collapsed.c_str());
    ::testing::Test::RecordProperty("collapsed", collapsed.empty() ? "none" : collapsed);
}

}  // namespace
}  // namespace zestrun
