// Window points to the Screen pixels the game reads, and the UI hit test
// through that mapping at several window sizes and pixel densities: a tap on
// a control, wherever the window's size puts it, lands on that control.
#include "engine/window/pointer_map.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_system.h"
#include "tests/ui/ui_test.h"

namespace {

using engine::TouchToScreen;
using engine::Vector2;
using engine::WindowPointToScreen;

TEST(PointerMap, PointsScaleToDrawablePixelsOnHighDensityDisplays) {
    const Vector2 p = WindowPointToScreen({100, 200}, {540, 960}, {1080, 1920});
    EXPECT_FLOAT_EQ(p.x, 200.0f);
    EXPECT_FLOAT_EQ(p.y, 400.0f);
    const Vector2 same = WindowPointToScreen({100, 200}, {540, 960}, {540, 960});
    EXPECT_FLOAT_EQ(same.x, 100.0f);
    EXPECT_FLOAT_EQ(same.y, 200.0f);
    const Vector2 uneven = WindowPointToScreen({10, 10}, {400, 300}, {600, 600});  // x by 1.5, y by 2
    EXPECT_FLOAT_EQ(uneven.x, 15.0f);
    EXPECT_FLOAT_EQ(uneven.y, 20.0f);
}

TEST(PointerMap, APointerDraggedOutOfTheWindowStaysOnItsEdge) {
    // SDL keeps reporting a held mouse outside the window; steering must not see x < 0 or past the width.
    const Vector2 left = WindowPointToScreen({-50, 480}, {540, 960}, {540, 960});
    EXPECT_FLOAT_EQ(left.x, 0.0f);
    const Vector2 right = WindowPointToScreen({900, 1200}, {540, 960}, {1080, 1920});
    EXPECT_FLOAT_EQ(right.x, 1079.0f);
    EXPECT_FLOAT_EQ(right.y, 1919.0f);
}

TEST(PointerMap, AnEmptyWindowDoesNotDivideByZero) {
    const Vector2 p = WindowPointToScreen({5, 5}, {0, 0}, {0, 0});
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);
}

TEST(PointerMap, TouchesAreFractionsOfTheWindow) {
    const Vector2 p = TouchToScreen({0.5f, 0.25f}, {1081, 1921});
    EXPECT_FLOAT_EQ(p.x, 540.0f);
    EXPECT_FLOAT_EQ(p.y, 480.0f);
    const Vector2 outside = TouchToScreen({1.5f, -0.5f}, {1081, 1921});
    EXPECT_FLOAT_EQ(outside.x, 1080.0f);
    EXPECT_FLOAT_EQ(outside.y, 0.0f);
}

struct WindowCase {
    const char* what;
    Vector2 points;  // the window's size in points
    float density;   // drawable pixels per point
};

// A phone layout: a wide button in the middle, a small one pinned to the bottom-right corner.
class ResizedWindow : public uitest::UiTest {
protected:
    engine::Canvas* canvas = MakeCanvas();
    engine::Button* middle =
        MakeButton("Middle", canvas->gameObject(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -200}, {600, 190}});
    engine::Button* corner =
        MakeButton("Corner", canvas->gameObject(), {{1.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}, {-40, 40}, {200, 120}});
};

TEST_F(ResizedWindow, ControlsStayInsideTheWindowAndATapOnThemReachesThem) {
    const WindowCase cases[] = {
        {"the default portrait window", {540, 960}, 1.0f},
        {"the same window on a high-density display", {540, 960}, 2.0f},
        {"a landscape desktop window", {1280, 720}, 1.0f},
        {"a small window at 1.5 pixels per point", {320, 480}, 1.5f},
        {"a tall narrow window", {300, 1000}, 1.0f},
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector2 drawable{c.points.x * c.density, c.points.y * c.density};
        engine::Canvas::SetScreenSize(static_cast<int>(drawable.x), static_cast<int>(drawable.y));
        for (engine::Button* button : {middle, corner}) {
            SCOPED_TRACE(button->gameObject()->name());
            const Vector2 centre = engine::ScreenCenterOf(*button->gameObject());
            EXPECT_GT(centre.x, 0.0f);
            EXPECT_LT(centre.x, drawable.x);
            EXPECT_GT(centre.y, 0.0f);
            EXPECT_LT(centre.y, drawable.y);
            // Where the window reports the mouse over that centre, and back through the mapping.
            const Vector2 mouse{centre.x / c.density, centre.y / c.density};
            const Vector2 tapped = WindowPointToScreen(mouse, c.points, drawable);
            const engine::UiHit hit = engine::RaycastUi(engine, tapped);
            EXPECT_EQ(hit.selectable, button);
        }
    }
}

}  // namespace
