// RectTransform layout and the Canvas's scaling: pinned and stretched
// anchors, pivots, nested parents and scale, at phone, wide and tiny screens;
// conversions between screen pixels and canvas units.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/ui/ui_test.h"

namespace uitest {
namespace {

using LayoutTest = UiTest;

// One screen size with the scale expected from it. The canvas size is the screen size divided by
// that scale: 540 x 1920 at 0.7071 gives 763.675 x 2715.290 units.
struct ScaleCase {
    const char* what;
    int width;
    int height;
    // 0 takes the scale from the width ratio, 1 from the height ratio; values between weigh the
    // logarithms of the two.
    float match;
    float scale;
    Vector2 canvasSize;
};

TEST_F(LayoutTest, ScaleFactorBlendsWidthAndHeightInLogSpace) {
    const ScaleCase cases[] = {
        {"the reference screen", 1080, 1920, 0.5f, 1.0f, {1080, 1920}},
        // A linear blend of the ratios would give 1.25 here.
        {"landscape of the same pixels", 1920, 1080, 0.5f, 1.0f, {1920, 1080}},
        {"a quarter-size phone", 270, 480, 0.5f, 0.25f, {1080, 1920}},
        {"tiny landscape: the geometric mean", 320, 240, 0.5f, 0.1924501f, {1662.769f, 1247.077f}},
        {"half as wide", 540, 1920, 0.5f, 0.7071068f, {763.675f, 2715.290f}},
        {"width only", 2160, 1920, 0.0f, 2.0f, {1080, 960}},
        {"height only", 2160, 1920, 1.0f, 1.0f, {2160, 1920}},
        {"mostly width", 1280, 720, 0.25f, 0.8888889f, {1440, 810}},
        {"match beyond 1 counts as 1", 2160, 1920, 3.0f, 1.0f, {2160, 1920}},
    };
    engine::Canvas* canvas = MakeCanvas();
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The screen size is static, shared by all canvases. No frame runs between setting it and
        // reading the scale, so the canvas must answer for the new size at once.
        engine::Canvas::SetScreenSize(c.width, c.height);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        EXPECT_TRUE(RectNear(canvas->rect(), {0, 0, c.canvasSize.x, c.canvasSize.y}));
    }
}

TEST_F(LayoutTest, DegenerateSizesGiveAFiniteScale) {
    engine::Canvas* canvas = MakeCanvas();
    // Both the zero and the negative side are raised to 1, so the logarithms stay finite: the
    // scale becomes sqrt(1/1080 * 1/1920) = 1/1440, small but above zero.
    engine::Canvas::SetScreenSize(0, -5);  // a minimised window
    EXPECT_EQ(engine::Canvas::screenSize(), (Vector2{1, 1}));
    EXPECT_TRUE(std::isfinite(canvas->scaleFactor()));
    EXPECT_GT(canvas->scaleFactor(), 0.0f);

    engine::Canvas::SetScreenSize(800, 600);
    // One zero side is enough to switch scaling off, even though the height is still usable.
    canvas->referenceResolution = {0, 1920};
    EXPECT_EQ(canvas->scaleFactor(), 1.0f) << "an unset reference resolution leaves pixels as canvas units";
    EXPECT_TRUE(RectNear(canvas->rect(), {0, 0, 800, 600}));
}

// One element on one screen. The rect has its origin at the bottom-left with y up, the screen
// centre at the top-left with y down: the phone's top-right element has its centre at canvas y
// 1790 + 50 = 1840, which is pixel y 1920 - 1840 = 80.
struct PlacementCase {
    const char* what;
    int screenWidth;
    int screenHeight;
    Placement placement;
    Vector2 scale;
    Rect rect;             // canvas units
    Vector2 screenCenter;  // pixels, origin top-left
};

// The fields run anchorMin, anchorMax, pivot, position, size. Where both anchors coincide they
// span nothing, so the size is the element's whole size.
Placement PinnedCentre() { return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}}; }
// The pivot is the element's own top-right corner, so the negative offset moves it inwards: on the
// phone that corner lies at (1060, 1890) and the rect starts at (860, 1790).
Placement PinnedTopRight() { return {{1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100}}; }
// With the anchors apart the size is added to their span: 1080 - 40 = 1040 wide, 1920 - 60 = 1860
// high. The pivot sits at 540 + 10 = 550, so the left edge is 550 - 520 = 30.
Placement StretchedWithMargins() { return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {10, 0}, {-40, -60}}; }
// Stretched across, pinned in height: the top edge lies 50 below the parent's, so on the phone the
// bar covers y 1720 to 1870.
Placement TopBar() { return {{0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {0, 150}}; }
// The anchors span half of each side. The pivot picks both the point in that span which the offset
// starts from and the side that the extra 100 of width grows to.
Placement MiddleQuarter(Vector2 pivot) { return {{0.25f, 0.25f}, {0.75f, 0.75f}, pivot, {5, 5}, {100, 0}}; }

TEST_F(LayoutTest, ElementsPlaceByAnchorsPivotAndScaleAtEveryScreenSize) {
    const Vector2 one{1, 1};
    // Scale acts about the pivot. With the corner pivot at (540, 960), half scale leaves 100 x 50
    // hanging from that point. The mirrored case flips to the left of x = 540, yet its rect is
    // still expected with a positive width, as x 340 to 540.
    const PlacementCase cases[] = {
        {"phone: pinned centre", 1080, 1920, PinnedCentre(), one, {440, 910, 200, 100}, {540, 960}},
        {"phone: pinned top-right", 1080, 1920, PinnedTopRight(), one, {860, 1790, 200, 100}, {960, 80}},
        {"phone: stretched with margins", 1080, 1920, StretchedWithMargins(), one, {30, 30, 1040, 1860}, {550, 960}},
        {"phone: top bar", 1080, 1920, TopBar(), one, {0, 1720, 1080, 150}, {540, 125}},
        {"phone: scaled about a corner pivot",
         1080,
         1920,
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {200, 100}},
         {0.5f, 0.5f},
         {540, 910, 100, 50},
         {590, 985}},
        {"phone: scaled to nothing about its centre", 1080, 1920, PinnedCentre(), {0, 0}, {540, 960, 0, 0}, {540, 960}},
        {"phone: mirrored",
         1080,
         1920,
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f}, {0, 0}, {200, 100}},
         {-1, 1},
         {340, 910, 200, 100},
         {440, 960}},

        {"wide: pinned centre", 1920, 1080, PinnedCentre(), one, {860, 490, 200, 100}, {960, 540}},
        {"wide: pinned top-right", 1920, 1080, PinnedTopRight(), one, {1700, 950, 200, 100}, {1800, 80}},
        {"wide: stretched with margins", 1920, 1080, StretchedWithMargins(), one, {30, 30, 1880, 1020}, {970, 540}},
        {"wide: top bar", 1920, 1080, TopBar(), one, {0, 880, 1920, 150}, {960, 125}},

        {"tiny phone: pinned top-right", 270, 480, PinnedTopRight(), one, {860, 1790, 200, 100}, {240, 20}},
        {"tiny phone: stretched with margins",
         270,
         480,
         StretchedWithMargins(),
         one,
         {30, 30, 1040, 1860},
         {137.5f, 240}},
        {"tiny landscape: pinned top-right",
         320,
         240,
         PinnedTopRight(),
         one,
         {1442.769f, 1117.077f, 200, 100},
         {296.906f, 15.396f}},
        // The size delta grows the stretched rect away from its pivot.
        {"tiny landscape: stretched, pivot bottom-left",
         320,
         240,
         MiddleQuarter({0, 0}),
         one,
         {420.692f, 316.769f, 931.384f, 623.538f},
         {170.585f, 119.038f}},
        {"tiny landscape: stretched, pivot top-right",
         320,
         240,
         MiddleQuarter({1, 1}),
         one,
         {320.692f, 316.769f, 931.384f, 623.538f},
         {151.340f, 119.038f}},
    };
    engine::Canvas* canvas = MakeCanvas();
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Canvas::SetScreenSize(c.screenWidth, c.screenHeight);
        engine::Image* image = MakeImage(c.what, canvas->gameObject(), c.placement);
        engine::GameObject* element = image->gameObject();
        element->transform().setLocalScale({c.scale.x, c.scale.y, 1});

        EXPECT_TRUE(RectNear(element->GetComponent<engine::RectTransform>()->WorldRect(), c.rect));
        // This tolerance is in pixels and so tighter than the default: at the tiny landscape's
        // scale of 0.19, 0.01 pixel is about 0.05 canvas units.
        EXPECT_TRUE(PointNear(engine::ScreenCenterOf(*element), c.screenCenter, 0.01f));
        // An element scaled to nothing has no area to tap, so only its rect and centre are
        // checked. The mirrored one is still tapped.
        if (c.rect.width > 0 && c.rect.height > 0) {
            const engine::UiHit hit = engine::RaycastUi(engine, engine::ScreenCenterOf(*element));
            EXPECT_EQ(hit.graphic, image) << "a tap at the element's centre reaches it";
        }
        // The cases share one canvas, so each element goes before the next is made; a leftover
        // image could otherwise take the next case's tap.
        engine.Destroy(element);
        engine.RunFrame(1.0 / 60.0);
    }
}

// A panel pinned at the centre of the phone canvas, 800 x 1000, 100 above
// the middle: its rect is (140, 560, 800, 1000) and its pivot (540, 1060).
struct NestedCase {
    const char* what;
    // Applied about the panel's centre pivot: at 0.5 the panel's rect becomes (340, 810, 400,
    // 500), the base for the expected values of the scaled cases.
    float panelScale;
    bool plainObjectBetween;  // an object with no RectTransform between panel and child
    Placement child;
    Vector2 childScale;
    Rect rect;
};

TEST_F(LayoutTest, ChildrenLayOutInsideTheirParentAndFollowItsScale) {
    const Vector2 one{1, 1};
    // The size delta takes 40 off each side length, an even inset of 20 about the centre; under a
    // half-scale panel that inset is 10, giving (350, 820, 380, 480).
    const Placement stretchedInset{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}};
    // The pivot lies on the panel's top-right corner, (940, 1560), so shrinking the child to half
    // leaves that corner in place and moves the other edges: (890, 1510, 50, 50).
    const Placement topRightCorner{{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 100}};
    // In a half-scale panel the offset (20, 30) counts as (10, 15), which puts the child at (350,
    // 825). Its own scale of 2 then restores the size to 100 x 50 but does not move its pivot.
    const NestedCase cases[] = {
        {"pinned to the panel's corner", 1, false, At(20, 30, 100, 50), one, {160, 590, 100, 50}},
        {"stretched inside the panel", 1, false, stretchedInset, one, {160, 580, 760, 960}},
        {"a plain object passes the rect through", 1, true, At(20, 30, 100, 50), one, {160, 590, 100, 50}},
        {"the panel's scale shrinks offset and size", 0.5f, false, At(20, 30, 100, 50), one, {350, 825, 50, 25}},
        {"scales multiply down the tree", 0.5f, false, At(20, 30, 100, 50), {2, 2}, {350, 825, 100, 50}},
        {"plain object under a scaled panel", 0.5f, true, stretchedInset, one, {350, 820, 380, 480}},
        {"child scaled about its own pivot", 1, false, topRightCorner, {0.5f, 0.5f}, {890, 1510, 50, 50}},
    };
    engine::Canvas* canvas = MakeCanvas();
    for (const NestedCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* panel = MakeElement("Panel", canvas->gameObject(),
                                                {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {800, 1000}});
        panel->transform().setLocalScale({c.panelScale, c.panelScale, 1});
        engine::GameObject* parent = panel;
        if (c.plainObjectBetween) {
            parent = engine.CreateObject("Plain", &panel->transform());
            parent->transform().setLocalScale({3, 3, 3});  // not a UI element: its Transform plays no part
        }
        engine::GameObject* child = MakeElement("Child", parent, c.child);
        child->transform().setLocalScale({c.childScale.x, c.childScale.y, 1});

        EXPECT_TRUE(RectNear(engine::WorldRectOf(*child), c.rect));
        engine.Destroy(panel);
        engine.RunFrame(1.0 / 60.0);
    }
}

TEST_F(LayoutTest, ACanvasGivesTheWholeScreenWhereverItSits) {
    engine::Canvas* canvas = MakeCanvas();
    auto* canvasRect = canvas->GetComponent<engine::RectTransform>();
    // Values that would shift and shrink an ordinary element, so the full-screen rect below shows
    // that they are ignored.
    canvasRect->anchoredPosition = {300, 300};  // the canvas drives its own rect
    canvasRect->sizeDelta = {10, 10};
    EXPECT_TRUE(RectNear(canvasRect->WorldRect(), {0, 0, 1080, 1920}));

    engine::GameObject* panel = MakeElement("Panel", canvas->gameObject(), At(100, 100, 200, 200));
    // A scale that would show if it leaked through: the child under the inner canvas would measure
    // 15 x 20 instead of 30 x 40.
    panel->transform().setLocalScale({0.5f, 0.5f, 1});
    engine::Canvas* inner = MakeCanvas("Inner");
    // MakeCanvas creates a root object, so the inner canvas is moved under the panel afterwards.
    inner->gameObject()->transform().SetParent(&panel->transform());
    engine::GameObject* child = MakeElement("Child", inner->gameObject(), At(10, 20, 30, 40));
    EXPECT_TRUE(RectNear(engine::WorldRectOf(*inner->gameObject()), {0, 0, 1080, 1920}));
    EXPECT_TRUE(RectNear(engine::WorldRectOf(*child), {10, 20, 30, 40})) << "layout restarts at the inner canvas";
}

TEST_F(LayoutTest, ObjectsWithoutARectTakeTheirParentsAndLayoutOutsideACanvasStartsAtTheOrigin) {
    engine::Canvas* canvas = MakeCanvas();
    engine::GameObject* panel = MakeElement("Panel", canvas->gameObject(), At(100, 200, 300, 400));
    engine::GameObject* label = engine.CreateObject("Label", &panel->transform());
    label->AddComponent<engine::Text>();
    EXPECT_TRUE(RectNear(engine::WorldRectOf(*label), {100, 200, 300, 400}));

    // Without a parent rect the anchors have a zero-sized area to divide, so their uneven values
    // add nothing. The pivot lands at (7, 9), and 20 x 10 centred there starts at (-3, 4).
    engine::GameObject* loose = MakeElement("Loose", nullptr, {{0.5f, 0.5f}, {1, 1}, {0.5f, 0.5f}, {7, 9}, {20, 10}});
    EXPECT_TRUE(RectNear(engine::WorldRectOf(*loose), {-3, 4, 20, 10}));
    EXPECT_TRUE(PointNear(engine::ScreenCenterOf(*loose), {7, 1920 - 9})) << "canvas units count as pixels";
}

TEST_F(LayoutTest, RectsFollowAScreenSizeChange) {
    engine::Canvas* canvas = MakeCanvas();
    engine::GameObject* bar = MakeElement("Bar", canvas->gameObject(), TopBar());
    EXPECT_TRUE(RectNear(engine::WorldRectOf(*bar), {0, 1720, 1080, 150}));
    // No frame runs after the change, so a rect kept from the first query would fail here. The
    // bar's bottom is now 1080 - 50 - 150 = 880.
    engine::Canvas::SetScreenSize(1920, 1080);
    EXPECT_TRUE(RectNear(engine::WorldRectOf(*bar), {0, 880, 1920, 150}));
}

TEST_F(LayoutTest, StretchFillsTheParent) {
    engine::Canvas* canvas = MakeCanvas();
    engine::GameObject* panel = MakeElement("Panel", canvas->gameObject(), At(100, 200, 300, 400));
    // It starts with a pinned anchor, an offset and a size, so Stretch has to clear them all for
    // the rects to match.
    engine::GameObject* fill = MakeElement("Fill", panel, PinnedTopRight());
    fill->GetComponent<engine::RectTransform>()->Stretch();
    EXPECT_TRUE(RectNear(engine::WorldRectOf(*fill), {100, 200, 300, 400}));
}

// The same point in both systems: canvas x is screen x / scale, canvas y is (height - screen y) /
// scale. On the tiny phone, at 0.25, (27, 48) becomes (27 / 0.25, 432 / 0.25) = (108, 1728).
// Points off the screen are not clamped.
struct ScreenCase {
    const char* what;
    int width;
    int height;
    Vector2 screen;
    Vector2 canvas;
};

TEST_F(LayoutTest, ScreenPointsConvertToCanvasUnitsAndBack) {
    const ScreenCase cases[] = {
        {"phone top-left", 1080, 1920, {0, 0}, {0, 1920}},
        {"phone bottom-right", 1080, 1920, {1080, 1920}, {1080, 0}},
        {"phone inside", 1080, 1920, {100.5f, 37.25f}, {100.5f, 1882.75f}},
        {"wide centre", 1920, 1080, {960, 540}, {960, 540}},
        {"wide inside", 1920, 1080, {10, 1000}, {10, 80}},
        {"tiny phone top-left", 270, 480, {0, 0}, {0, 1920}},
        {"tiny phone inside", 270, 480, {27, 48}, {108, 1728}},
        {"tiny landscape bottom-right", 320, 240, {320, 240}, {1662.769f, 0}},
        {"off screen", 1080, 1920, {-50, 2000}, {-50, -80}},
    };
    engine::Canvas* canvas = MakeCanvas();
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Canvas::SetScreenSize(c.width, c.height);
        const Vector2 inCanvas = canvas->ScreenToCanvas(c.screen);
        EXPECT_TRUE(PointNear(inCanvas, c.canvas));
        // The way back starts from the computed point, not the table's rounded one, so it tests
        // that the two conversions undo each other, to a thousandth of a pixel.
        EXPECT_TRUE(PointNear(canvas->CanvasToScreen(inCanvas), c.screen, 1e-3f));
    }
}

}  // namespace
}  // namespace uitest
