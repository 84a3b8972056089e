// Mip levels made on the CPU: the halving's rounding and its thin sides, and, on llvmpipe under Xvfb, the same
// bytes at every level as the driver's own glGenerateMipmap, so that a sprite or a car's picture looks as it did.
#include "engine/gl/mip_levels.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/gl/gl_api.h"
#include "tests/support/x_server.h"

namespace {

using engine::gl::HalveRgba;
using Bytes = std::vector<std::uint8_t>;

// One channel's value repeated over RGBA, for pictures whose texels are all grey.
Bytes Grey(std::initializer_list<int> values) {
    Bytes rgba;
    for (const int v : values) rgba.insert(rgba.end(), 4, static_cast<std::uint8_t>(v));
    return rgba;
}

TEST(MipLevels, HalvesRowsThenColumnsRoundingHalvesUp) {
    struct Case {
        const char* what;
        int width, height;
        Bytes picture, half;
    };
    const Case cases[] = {
        {"an even 2x2", 2, 2, Grey({10, 20, 30, 40}), Grey({25})},
        {"a half in each row", 2, 2, Grey({0, 1, 0, 1}), Grey({1})},
        {"a half between the rows", 2, 2, Grey({0, 0, 1, 1}), Grey({1})},
        // The top pair rounds up to 1, then 1 and 0 round up again: a rounded average of the four would give 0.
        {"a quarter rounds up through both halvings", 2, 2, Grey({0, 1, 0, 0}), Grey({1})},
        {"the brightest stays", 2, 2, Grey({255, 255, 255, 255}), Grey({255})},
        {"one texel wide", 1, 4, Grey({10, 21, 30, 40}), Grey({16, 35})},
        {"one texel high", 4, 1, Grey({10, 21, 30, 40}), Grey({16, 35})},
        {"a 4x2 into 2x1", 4, 2, Grey({0, 4, 100, 100, 8, 12, 0, 255}), Grey({6, 114})},
    };
    for (const Case& c : cases) EXPECT_EQ(HalveRgba(c.picture.data(), c.width, c.height), c.half) << c.what;
}

TEST(MipLevels, OnlyPowersOfTwoAreMadeOnTheCpu) {
    EXPECT_TRUE(engine::gl::MipLevelsOnCpu(64, 64));
    EXPECT_TRUE(engine::gl::MipLevelsOnCpu(256, 1));
    EXPECT_FALSE(engine::gl::MipLevelsOnCpu(100, 64));
    EXPECT_FALSE(engine::gl::MipLevelsOnCpu(64, 0));
}

// A GL ES 3.0 context on the test's own X server, gone with the object.
class Context {
public:
    bool Open(const std::string& display, std::string& error) {
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail(error);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        window_ = SDL_CreateWindow("mip levels", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        context_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
        if (!context_) return Fail(error);
        std::string missing;
        if (!engine::gl::LoadFunctions(missing)) error = "GL functions missing: " + missing;
        return error.empty();
    }
    ~Context() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

private:
    static bool Fail(std::string& error) {
        error = SDL_GetError();
        return false;
    }
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

// Every level of the bound texture, read back through a framebuffer.
std::vector<Bytes> ReadLevels(unsigned texture, int width, int height) {
    using namespace engine::gl;
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<Bytes> levels;
    for (int level = 0;; ++level) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
        Bytes& pixels = levels.emplace_back(static_cast<std::size_t>(width) * height * 4);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        if (width == 1 && height == 1) break;
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return levels;
}

std::vector<Bytes> UploadedLevels(const Bytes& picture, int width, int height, bool byTheDriver) {
    using namespace engine::gl;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    if (byTheDriver) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
        glGenerateMipmap(GL_TEXTURE_2D);
    } else {
        UploadWithMipLevels(picture.data(), width, height);
    }
    std::vector<Bytes> levels = ReadLevels(texture, width, height);
    glDeleteTextures(1, &texture);
    return levels;
}

TEST(MipLevelsUnderXvfb, MatchTheSoftwareDriversOwnAtEveryLevel) {
    testing_support::XServer server;
    ZESTRUN_START_XVFB(server);
    Context context;
    std::string error;
    ASSERT_TRUE(context.Open(server.display(), error)) << error;
    const std::string renderer = reinterpret_cast<const char*>(engine::gl::glGetString(GL_RENDERER));
    if (renderer.find("llvmpipe") == std::string::npos)
        GTEST_SKIP() << "the driver's own levels are its choice; compared on llvmpipe only, not " << renderer;
    std::mt19937 random(25);
    // The coin's size, a car's picture, a wide strip, and one no power of two (left to the driver: equal too).
    for (const auto& [width, height] : {std::pair{64, 64}, {256, 256}, {128, 4}, {1, 16}, {100, 60}}) {
        Bytes picture(static_cast<std::size_t>(width) * height * 4);
        for (std::uint8_t& byte : picture) byte = static_cast<std::uint8_t>(random());
        const std::vector<Bytes> ours = UploadedLevels(picture, width, height, false);
        const std::vector<Bytes> driver = UploadedLevels(picture, width, height, true);
        ASSERT_EQ(ours.size(), driver.size()) << width << "x" << height;
        for (std::size_t level = 0; level < ours.size(); ++level)
            EXPECT_EQ(ours[level], driver[level]) << width << "x" << height << ", level " << level;
    }
}

}  // namespace
