// A failed assertion stops the program with a line that says where and what to wire.
#include "engine/core/assert.h"

#include <gtest/gtest.h>

namespace {

bool Wired(const int* screen) { return ZESTRUN_ASSERT(screen, "hand the screen to its owner before Start"); }

TEST(AssertTest, AHeldConditionIsTrueAndABrokenOneStopsNamingTheFix) {
    const int screen = 1;
    EXPECT_TRUE(Wired(&screen));
    EXPECT_DEATH(Wired(nullptr), "ASSERT: .*assert_test.cpp:[0-9]+: screen: hand the screen to its owner before Start");
}

}  // namespace
