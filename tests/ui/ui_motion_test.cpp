// The interface's drawn feedback: what the painter shows of a label or a
// button over time, while the label's text and the button stay as set.
#include "engine/ui/ui_motion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::TextMotion;
using engine::UiMotion;

constexpr double kFrame = 1.0 / 60.0;

// Draws `label` frame after frame from `start` for `seconds`, returning what the last frame showed.
UiMotion::Shown ShowFor(UiMotion& motion, const engine::Text& label, double& now, double seconds) {
    UiMotion::Shown shown;
    for (double t = 0; t < seconds - 1e-9; t += kFrame) {
        motion.Begin(now);
        shown = motion.Show(label);
        motion.End();
        now += kFrame;
    }
    return shown;
}

TEST(UiMotionTest, NumbersFindTheirLastRunOfDigits) {
    const struct {
        const char* text;
        bool found;
        long long value;
        std::size_t at;
    } cases[] = {
        {"<sprite name=coin> 25", true, 25, 19},
        {"<sprite name=coin>1500", true, 1500, 18},
        {"LEVEL 3 COMPLETED", true, 3, 6},
        {"x2 COINS", true, 2, 1},
        {"REWARD", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        long long value = 0;
        std::size_t at = 0, length = 0;
        EXPECT_EQ(engine::FindNumber(c.text, value, at, length), c.found) << c.text;
        if (!c.found) continue;
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(at, c.at) << c.text;
    }
}

// A count starts from 0 when the label first shows, climbs without going past its value, and ends on it.
TEST(UiMotionTest, ARewardCountsUpFromZeroWhenItShows) {
    UiMotion motion;
    engine::Text label;
    label.text = "<sprite name=coin> 50";
    label.motion = TextMotion::CountUp;
    double now = 10.0;
    long long previous = -1;
    for (int frame = 0; frame < 60; ++frame) {
        const UiMotion::Shown shown = ShowFor(motion, label, now, kFrame);
        long long value = 0;
        std::size_t at = 0, length = 0;
        ASSERT_TRUE(engine::FindNumber(shown.text, value, at, length)) << shown.text;
        EXPECT_EQ(shown.text.substr(0, at), "<sprite name=coin> ") << "only the number changes";
        EXPECT_GE(value, previous) << "frame " << frame;
        EXPECT_LE(value, 50);
        if (frame == 0) {
            EXPECT_EQ(value, 0);
        }
        previous = value;
    }
    EXPECT_EQ(ShowFor(motion, label, now, 0.1).text, label.text) << "after the count the text is the label's own";
    EXPECT_EQ(label.text, "<sprite name=coin> 50");

    // Doubled: the count goes on from 50, not from 0.
    label.text = "<sprite name=coin> 100";
    const std::string next = ShowFor(motion, label, now, kFrame * 2).text;
    long long value = 0;
    std::size_t at = 0, length = 0;
    ASSERT_TRUE(engine::FindNumber(next, value, at, length));
    EXPECT_GT(value, 50);
    EXPECT_LT(value, 100);
    EXPECT_EQ(ShowFor(motion, label, now, UiMotion::kCountSeconds).text, label.text);
}

// A counter swells when its number grows, not when it first shows or when it falls (a purchase).
TEST(UiMotionTest, ACounterPulsesOnlyWhenCoinsArrive) {
    const struct {
        const char* then;
        bool pulses;
    } cases[] = {{"<sprite name=coin>101", true}, {"<sprite name=coin>100", false}, {"<sprite name=coin>40", false}};
    for (const auto& c : cases) {
        UiMotion motion;
        engine::Text label;
        label.motion = TextMotion::Pulse;
        label.text = "<sprite name=coin>100";
        double now = 0.0;
        EXPECT_EQ(ShowFor(motion, label, now, 0.5).zoom, 1.0f) << "no pulse when it first shows";
        label.text = c.then;
        float peak = 1.0f;
        for (int frame = 0; frame < 40; ++frame) peak = std::max(peak, ShowFor(motion, label, now, kFrame).zoom);
        EXPECT_EQ(peak > 1.1f, c.pulses) << c.then << ": peak " << peak;
        EXPECT_EQ(ShowFor(motion, label, now, kFrame).zoom, 1.0f) << c.then << ": it settles";
        EXPECT_EQ(ShowFor(motion, label, now, kFrame).text, c.then) << "the text is never changed";
    }
}

// A held button sinks and stays down; let go it springs back past its size a little and settles at 1.
// A press with no finger (a console tap) dips it once.
TEST(UiMotionTest, AButtonSinksWhileHeldAndSpringsBack) {
    UiMotion motion;
    engine::Button button;
    double now = 0.0;
    auto frames = [&](int n) {
        float lowest = 2.0f, highest = 0.0f, last = 1.0f;
        for (int i = 0; i < n; ++i) {
            motion.Begin(now);
            last = motion.PressScale(button);
            motion.End();
            now += kFrame;
            lowest = std::min(lowest, last);
            highest = std::max(highest, last);
        }
        return std::tuple{lowest, highest, last};
    };
    EXPECT_EQ(std::get<2>(frames(5)), 1.0f) << "at rest";
    button.held = true;
    EXPECT_NEAR(std::get<2>(frames(30)), UiMotion::kHeldScale, 0.005f) << "held down";
    button.held = false;
    ++button.presses;
    const auto [low, high, last] = frames(60);
    EXPECT_GT(high, 1.0f) << "a small overshoot on the way back";
    EXPECT_LT(high, 1.08f);
    EXPECT_NEAR(last, 1.0f, 0.005f) << "settled";

    ++button.presses;  // tapped without a finger
    const auto [dip, top, end] = frames(60);
    EXPECT_LT(dip, 0.97f);
    EXPECT_NEAR(end, 1.0f, 0.005f);
}

}  // namespace
