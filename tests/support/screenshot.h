// A screenshot read back for the window tests: RGBA pixels, rows from the
// top, and the statistics the tests check a frame by (what share of a
// region passes a colour test, how much of it changed between two frames).
// Regions are fractions of the picture's width and height.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

namespace testing_support {

using PixelTest = std::function<bool(int r, int g, int b)>;

// A surface of material colour `c` ([r, g, b, a] from the console) as the light leaves it: the same hue
// (channels in the same proportions), from `darkest` of the colour's brightness to a little brighter.
inline PixelTest Lit(const nlohmann::json& c, float darkest = 0.7f) {
    const float want[3] = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>()};
    const float top = std::max({want[0], want[1], want[2], 0.02f});
    return [=](int r, int g, int b) {
        const int got[3] = {r, g, b};
        const float gotTop = static_cast<float>(std::max({r, g, b, 1}));
        if (gotTop < top * 255.0f * darkest - 6.0f || gotTop > top * 255.0f * 1.35f + 10.0f) return false;
        for (int i = 0; i < 3; ++i)
            if (std::abs(want[i] / top - static_cast<float>(got[i]) / gotTop) > 0.15f) return false;
        return true;
    };
}

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    static bool Load(const std::filesystem::path& file, Screenshot& out) {
        SDL_Surface* loaded = IMG_Load(file.string().c_str());
        if (!loaded) return false;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(loaded);
        if (!s) return false;
        out.width = s->w;
        out.height = s->h;
        out.rgba.resize(static_cast<std::size_t>(s->w * s->h * 4));
        for (int y = 0; y < s->h; ++y)
            std::memcpy(out.rgba.data() + static_cast<std::size_t>(y * s->w * 4),
                        static_cast<unsigned char*>(s->pixels) + static_cast<std::ptrdiff_t>(y * s->pitch),
                        static_cast<std::size_t>(s->w * 4));
        SDL_FreeSurface(s);
        return true;
    }

    // The share of pixels inside the region that pass `test`.
    double Share(double x0, double y0, double x1, double y1, const PixelTest& test) const {
        long hits = 0, all = 0;
        ForEach(x0, y0, x1, y1, [&](std::size_t i) {
            hits += test(rgba[i], rgba[i + 1], rgba[i + 2]) ? 1 : 0;
            ++all;
        });
        return all ? static_cast<double>(hits) / static_cast<double>(all) : 0.0;
    }

    // The share of pixels of the region that differ from `other`'s by more than a little.
    double Changed(const Screenshot& other, double x0, double y0, double x1, double y1) const {
        long changed = 0, all = 0;
        ForEach(x0, y0, x1, y1, [&](std::size_t i) {
            int d = 0;
            for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(rgba[i + c] - other.rgba[i + c]));
            changed += d > 24 ? 1 : 0;
            ++all;
        });
        return all ? static_cast<double>(changed) / static_cast<double>(all) : 0.0;
    }

private:
    template <class F>
    void ForEach(double x0, double y0, double x1, double y1, F&& f) const {
        const int ax = static_cast<int>(x0 * width), bx = static_cast<int>(x1 * width);
        const int ay = static_cast<int>(y0 * height), by = static_cast<int>(y1 * height);
        for (int y = ay; y < by; ++y)
            for (int x = ax; x < bx; ++x) f(static_cast<std::size_t>((y * width + x) * 4));
    }
};

// Reads `file` into `picture` for ASSERT_TRUE; a failure names the file and why SDL_image could not read it.
inline ::testing::AssertionResult LoadShot(const std::filesystem::path& file, Screenshot& picture) {
    if (Screenshot::Load(file, picture)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << file << ": " << IMG_GetError();
}

}  // namespace testing_support
