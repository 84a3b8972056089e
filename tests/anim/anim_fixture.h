// Shared by the animation tests: an engine per test, frames of an exact
// binary length (so times add up without rounding), and the log's warnings.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/support/quiet_log.h"

namespace animtest {

class AnimTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.125;

    void Frames(int count, double seconds = kFrame) {
        for (int i = 0; i < count; ++i) engine.RunFrame(seconds);
    }

    // Log lines written since the last call that contain every one of `parts`.
    static std::vector<std::string> LinesWith(std::initializer_list<std::string_view> parts) {
        std::vector<std::string> found;
        for (const std::string& line : engine::TakeLogLines()) {
            bool all = true;
            for (const std::string_view p : parts) all = all && line.find(p) != std::string::npos;
            if (all) found.push_back(line);
        }
        return found;
    }

    engine::Engine engine;
    testing_support::QuietLog quiet_;
};

}  // namespace animtest
