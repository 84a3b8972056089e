// Thumbnail requests wait for a window, oldest first, one per picture name,
// and a request whose model has gone is dropped with it.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/thumbnails.h"

namespace {

TEST(ThumbnailsTest, RequestsWaitOnePerNameOldestFirst) {
    engine::Engine engine;
    engine::ThumbnailRequest taken;
    while (engine::Thumbnails::TakeNext(taken)) {
    }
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

}  // namespace
