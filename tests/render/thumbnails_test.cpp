// Thumbnail requests wait for a window, oldest first, one per picture name,
// and a request whose model has gone is dropped with it. Pictures are kept
// by their look: a look shown or drawn before is not drawn again.
#include "engine/render/thumbnails.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/picture.h"
#include "tests/support/test_run.h"

namespace {

// A model of one box painted with `paint`, and what the window would do with the waiting requests: each drawn
// as pixels of one value, counted.
struct CarFixture {
    testing_support::TestRun run;  // the requests and pictures are the run's: each test starts with none
    engine::Engine& engine = run.engine;
    engine::MaterialRef paint = std::make_shared<engine::Material>("Paint", engine::Color{1, 0, 0, 1});
    engine::GameObject* model = nullptr;
    std::uint8_t nextPixel = 1;

    CarFixture() {
        model = engine.CreateTemplate("Car");
        model->AddComponent<engine::MeshRenderer>()->sharedMaterial = paint;
    }
    int DrawWaiting() {
        int drawn = 0;
        engine::ThumbnailRequest taken;
        for (; engine::Thumbnails::TakeNext(taken); ++drawn) {
            const auto bytes = static_cast<std::size_t>(taken.size) * taken.size * 4;
            engine::Thumbnails::Store(taken, std::vector<std::uint8_t>(bytes, nextPixel++));
        }
        return drawn;
    }
    static int Shown(const std::string& name) {
        const engine::Picture* p = engine::Pictures::Find(name);
        return p ? p->rgba.front() : 0;
    }
};

TEST(ThumbnailsTest, RequestsWaitOnePerNameOldestFirst) {
    testing_support::TestRun run;
    engine::Engine& engine = run.engine;
    engine::ThumbnailRequest taken;
    engine::GameObject* a = engine.CreateTemplate("A");
    engine::GameObject* b = engine.CreateTemplate("B");
    // Asked again at every scene load: the waiting list never grows past one request per name.
    for (int load = 0; load < 50; ++load) {
        engine::Thumbnails::Request("car0", a, 128);
        engine::Thumbnails::Request("car1", b, 128);
    }
    engine::Thumbnails::Request("car0", b, 64);
    EXPECT_EQ(engine::Thumbnails::waiting(), 2u);

    ASSERT_TRUE(engine::Thumbnails::TakeNext(taken));
    EXPECT_EQ(taken.picture, "car1");
    EXPECT_EQ(taken.model.get(), b);
    ASSERT_TRUE(engine::Thumbnails::TakeNext(taken));
    EXPECT_EQ(taken.picture, "car0") << "the newest request for a name replaces the older one";
    EXPECT_EQ(taken.size, 64);
    EXPECT_FALSE(engine::Thumbnails::TakeNext(taken));

    engine::Thumbnails::Request("gone", a, 32);
    engine.Destroy(a);
    engine.RunFrame(1.0 / 60.0);
    ASSERT_TRUE(engine::Thumbnails::TakeNext(taken));
    EXPECT_EQ(taken.model.get(), nullptr) << "the window skips a request whose model is gone";
}
TEST(ThumbnailsTest, ALookShownOrDrawnBeforeIsNotDrawnAgain) {
    CarFixture f;
    engine::Thumbnails::Request("car0", f.model, 8);
    EXPECT_EQ(f.DrawWaiting(), 1);
    EXPECT_EQ(CarFixture::Shown("car0"), 1);

    // The shop shown again, or a fresh copy of the same model after a scene load: nothing to draw.
    engine::Thumbnails::Request("car0", f.model, 8);
    engine::GameObject* reloaded = f.engine.Instantiate(*f.model);
    engine::Thumbnails::Request("car0", reloaded, 8);
    EXPECT_EQ(f.DrawWaiting(), 0);

    // A new theme paints the car: drawn anew, and the old picture is kept.
    f.paint->color = engine::Color{0, 0, 1, 1};
    engine::Thumbnails::Request("car0", f.model, 8);
    EXPECT_EQ(CarFixture::Shown("car0"), 1) << "the old picture shows until the new one is drawn";
    EXPECT_EQ(f.DrawWaiting(), 1);
    EXPECT_EQ(CarFixture::Shown("car0"), 2);
    EXPECT_EQ(engine::Thumbnails::cachedBytes(), 8u * 8 * 4);

    // Back to the first theme: the kept picture comes back at once, and the blue one is kept in its place.
    f.paint->color = engine::Color{1, 0, 0, 1};
    engine::Thumbnails::Request("car0", f.model, 8);
    EXPECT_EQ(engine::Thumbnails::waiting(), 0u);
    EXPECT_EQ(CarFixture::Shown("car0"), 1);
    EXPECT_EQ(engine::Thumbnails::cachedBytes(), 8u * 8 * 4);

    // Another size, or a picture someone else replaced under the name, is drawn again.
    engine::Thumbnails::Request("car0", f.model, 16);
    EXPECT_EQ(f.DrawWaiting(), 1);
    engine::Pictures::Set("car0", 1, 1, {9, 9, 9, 9});
    engine::Thumbnails::Request("car0", f.model, 16);
    EXPECT_EQ(f.DrawWaiting(), 1);
}

// Every part of the look counts: a pattern, a moved part, a part switched off each make a new picture.
TEST(ThumbnailsTest, EachPartOfTheLookNamesItsOwnPicture) {
    CarFixture f;
    auto* box = f.model->GetComponent<engine::MeshRenderer>();
    const std::vector<std::function<void()>> changes = {
        [&] { f.paint->pattern = engine::MaterialPattern::Stripes; },
        [&] {
            box->transform().setLocalScale({2, 1, 1});
        },
        [&] { box->mesh = engine::MeshKind::Sphere; },
        [&] { box->enabled = false; },
    };
    engine::Thumbnails::Request("car0", f.model, 8);
    EXPECT_EQ(f.DrawWaiting(), 1);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        changes[i]();
        engine::Thumbnails::Request("car0", f.model, 8);
        EXPECT_EQ(f.DrawWaiting(), 1) << "change " << i;
    }
    // Moving the whole model changes nothing: the view is fitted to its parts.
    f.model->transform().setPosition({50, 0, 0});
    engine::Thumbnails::Request("car0", f.model, 8);
    EXPECT_EQ(f.DrawWaiting(), 0);
}

// The pictures no name shows are kept within the budget, the oldest dropped first.
TEST(ThumbnailsTest, KeptPicturesStayWithinTheBudget) {
    CarFixture f;
    constexpr int kSize = 256;
    const std::size_t picture = static_cast<std::size_t>(kSize) * kSize * 4;
    const std::size_t themes = engine::Thumbnails::kCacheBytes / picture + 3;
    for (std::size_t t = 0; t < themes; ++t) {
        f.paint->color = engine::Color{static_cast<float>(t) / themes, 0, 0, 1};
        engine::Thumbnails::Request("car0", f.model, kSize);
        ASSERT_EQ(f.DrawWaiting(), 1);
    }
    EXPECT_LE(engine::Thumbnails::cachedBytes(), engine::Thumbnails::kCacheBytes);
    EXPECT_GE(engine::Thumbnails::cachedBytes(), engine::Thumbnails::kCacheBytes - picture);
    f.paint->color = engine::Color{static_cast<float>(themes - 2) / themes, 0, 0, 1};
    engine::Thumbnails::Request("car0", f.model, kSize);
    EXPECT_EQ(engine::Thumbnails::waiting(), 0u) << "a recent look is kept";
    f.paint->color = engine::Color{0, 0, 0, 1};
    engine::Thumbnails::Request("car0", f.model, kSize);
    EXPECT_EQ(engine::Thumbnails::waiting(), 1u) << "the oldest look was dropped";
}

}  // namespace
