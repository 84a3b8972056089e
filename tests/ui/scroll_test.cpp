// A scrolling list: dragged by the pointer, kept over its viewport, a drag
// that does not click, and what lies outside the viewport neither drawn nor hit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/system/input.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_input.h"
#include "tests/ui/ui_test.h"

namespace uitest {
namespace {

// A viewport 600 x 400 at (100, 100) over a backdrop; its content holds five rows of 150, stacked from the top.
class ScrollTest : public UiTest {
protected:
    ScrollTest() {
        engine.AddSystem(&input);
        engine.AddSystem(&ui);
        MakeImage("Backdrop", canvas->gameObject(), At(0, 0, 1080, 1920));
        engine::Image* view = MakeImage("Viewport", canvas->gameObject(), At(100, 100, 600, 400));
        view->color = {0, 0, 0, 0};
        scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
        content = MakeElement("Content", view->gameObject(), {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 750}});
        scroll->content = content->GetComponent<engine::RectTransform>();
        for (int i = 0; i < 5; ++i) {
            engine::Button* b =
                MakeButton("Row" + std::to_string(i), content, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -150.0f * i}, {0, 150}});
            b->onClick.AddListener([this, i] { clicks.push_back(i); });
        }
        engine.RunFrame(1.0 / 60.0);
    }
    ~ScrollTest() override {
        engine.RemoveSystem(&ui);
        engine.RemoveSystem(&input);
    }

    // A finger down at (x, y) in canvas units, moved by `dy` canvas units upwards in `steps` frames, lifted.
    void Swipe(float x, float y, float dy, int steps = 4) {
        input.QueuePointerDown(Screen(x, y));
        engine.RunFrame(1.0 / 60.0);
        for (int s = 1; s <= steps; ++s) {
            input.QueuePointerMove(Screen(x, y + dy * s / steps));
            engine.RunFrame(1.0 / 60.0);
        }
        input.QueuePointerUp(Screen(x, y + dy));
        engine.RunFrame(1.0 / 60.0);
    }

    engine::InputSystem input;
    engine::UiInput ui{engine};
    engine::Canvas* canvas = MakeCanvas();
    engine::ScrollRect* scroll = nullptr;
    engine::GameObject* content = nullptr;
    std::vector<int> clicks;
};

TEST_F(ScrollTest, AFingerDragsTheListAndTheDragDoesNotClick) {
    // Row 0 spans canvas y 350..500 at first; a finger on it pushes the list up by 200.
    Swipe(400, 420, 200);
    EXPECT_TRUE(PointNear(scroll->offset(), {0, 200}));
    EXPECT_TRUE(clicks.empty()) << "a drag is not a tap";

    // A tap that moves less than the threshold still clicks: row 2 now lies at y = 250..400.
    Swipe(400, 320, engine::ScrollRect::kDragStartPixels * 0.5f);
    EXPECT_EQ(clicks, std::vector<int>{2});
    EXPECT_TRUE(PointNear(scroll->offset(), {0, 200}));
}

TEST_F(ScrollTest, TheListStaysOverItsViewport) {
    const struct {
        const char* what;
        float dy;
        float offset;  // after the drag, from the resting place
    } cases[] = {
        {"pulled down at the top", -300, 0},
        {"pushed past the end", 2000, 350},  // 750 of content in 400 of viewport
        {"pushed back a little", -100, 250},
    };
    for (const auto& c : cases) {
        Swipe(400, 300, c.dy);
        EXPECT_TRUE(PointNear(scroll->offset(), {0, c.offset})) << c.what;
    }

    // A list shorter than its viewport rests at the top, whatever the finger does.
    content->GetComponent<engine::RectTransform>()->sizeDelta = {0, 300};
    Swipe(400, 300, -120);
    EXPECT_TRUE(PointNear(scroll->offset(), {0, 0}));
    Swipe(400, 300, 250);
    EXPECT_TRUE(PointNear(scroll->offset(), {0, 0}));
}

TEST_F(ScrollTest, OnlyWhatLiesInsideTheViewportTakesHits) {
    // Row 3 spans canvas y -100..50 at rest: below the viewport's bottom (100), over the backdrop.
    EXPECT_EQ(HitName(400, 0), "Backdrop");
    EXPECT_EQ(HitName(400, 120), "Row2");
    Swipe(400, 300, 200);
    EXPECT_EQ(HitName(400, 150), "Row3");
    EXPECT_EQ(HitName(400, 550), "Backdrop") << "row 0 has gone above the viewport";
}

}  // namespace
}  // namespace uitest
