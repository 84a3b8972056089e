// The window's part of the command line: --windowed, --fullscreen, --size WxH.
#include <gtest/gtest.h>

#include "app/options.h"

namespace {

zestrun::Options Parse(std::vector<std::string> args, bool expectOk = true) {
    // Reports a mismatch with EXPECT rather than ASSERT, so the options come back even after a
    // failed parse and the caller's own checks still run.
    zestrun::Options o;
    std::string error;
    EXPECT_EQ(zestrun::ParseOptions(args, o, error), expectOk) << error;
    return o;
}

TEST(WindowOptions, TheDefaultIsAPortraitWindow) {
    const zestrun::Options o = Parse({});
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.fullscreen);
    EXPECT_EQ(o.width, 540);
    EXPECT_EQ(o.height, 960);
}

TEST(WindowOptions, TheLastOfWindowedAndFullscreenWins) {
    EXPECT_TRUE(Parse({"--fullscreen"}).fullscreen);
    // Both orders are tried: a parser that let one flag win regardless of position would fail
    // either this line or the next.
    EXPECT_FALSE(Parse({"--fullscreen", "--windowed"}).fullscreen);
    EXPECT_TRUE(Parse({"--windowed", "--fullscreen"}).fullscreen);
}

TEST(WindowOptions, SizeTakesWidthByHeight) {
    const zestrun::Options o = Parse({"--size", "720x1280"});
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
}

TEST(WindowOptions, ABadSizeIsRefusedWithTheReason) {
    // "10x10" is well formed, so it is refused for its size rather than its shape. "720X1280"
    // shows that only a lowercase x separates the numbers. The last entry is a value that is
    // present but empty, unlike the missing one below.
    for (const char* bad : {"720", "x1280", "720x", "720x1280x2", "-720x1280", "10x10", "720X1280", "axb", ""}) {
        SCOPED_TRACE(bad);
        zestrun::Options o;
        std::string error;
        EXPECT_FALSE(zestrun::ParseOptions({"--size", bad}, o, error));
        EXPECT_NE(error.find("--size"), std::string::npos) << error;
    }
    zestrun::Options o;
    std::string error;
    EXPECT_FALSE(zestrun::ParseOptions({"--size"}, o, error)) << "a missing value";
}

}  // namespace
