// Shared by the UI tests: an engine per test, a canvas at a chosen screen
// size, and short ways to place elements on it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/services/services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_system.h"
#include "tests/support/quiet_log.h"

namespace uitest {

using engine::Rect;
using engine::Vector2;

inline ::testing::AssertionResult RectNear(const Rect& actual, const Rect& expected, float tolerance = 0.05f) {
    const bool near = std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance &&
                      std::abs(actual.width - expected.width) <= tolerance &&
                      std::abs(actual.height - expected.height) <= tolerance;
    if (near) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "{" << actual.x << ", " << actual.y << ", " << actual.width << ", "
                                         << actual.height << "} is not {" << expected.x << ", " << expected.y << ", "
                                         << expected.width << ", " << expected.height << "}";
}

inline ::testing::AssertionResult PointNear(Vector2 actual, Vector2 expected, float tolerance = 0.05f) {
    if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", "
                                         << expected.y << ")";
}

// Where an element sits: the RectTransform's fields.
struct Placement {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{};
    Vector2 size{100.0f, 100.0f};
};

// Pinned at the parent's bottom-left corner by its own bottom-left corner:
// the rect is exactly (x, y, width, height) in the parent.
inline Placement At(float x, float y, float width, float height) {
    return {{0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {x, y}, {width, height}};
}

class UiTest : public ::testing::Test {
protected:
    engine::Canvas* MakeCanvas(std::string name = "Canvas", int sortingOrder = 0) {
        engine::GameObject* object = engine.CreateObject(std::move(name));
        object->AddComponent<engine::RectTransform>();
        auto* canvas = object->AddComponent<engine::Canvas>();
        canvas->sortingOrder = sortingOrder;
        return canvas;
    }

    engine::GameObject* MakeElement(std::string name, engine::GameObject* parent, const Placement& p) {
        engine::GameObject* object = engine.CreateObject(std::move(name), parent ? &parent->transform() : nullptr);
        auto* rt = object->AddComponent<engine::RectTransform>();
        rt->anchorMin = p.anchorMin;
        rt->anchorMax = p.anchorMax;
        rt->pivot = p.pivot;
        rt->anchoredPosition = p.position;
        rt->sizeDelta = p.size;
        return object;
    }

    // An element with an Image that takes hits.
    engine::Image* MakeImage(std::string name, engine::GameObject* parent, const Placement& p) {
        return MakeElement(std::move(name), parent, p)->AddComponent<engine::Image>();
    }

    // An Image with a Button on the same object.
    engine::Button* MakeButton(std::string name, engine::GameObject* parent, const Placement& p) {
        return MakeImage(std::move(name), parent, p)->gameObject()->AddComponent<engine::Button>();
    }

    // A point given in canvas units of the default 1080 x 1920 screen, as the
    // pointer reports it (origin top-left, y down).
    static Vector2 Screen(float x, float y) { return {x, 1920.0f - y}; }

    engine::UiHit HitAt(float x, float y) const { return engine::RaycastUi(engine, Screen(x, y)); }

    // The name of the object whose graphic is hit, or "" for none.
    std::string HitName(float x, float y) const {
        const engine::UiHit hit = HitAt(x, y);
        return hit.graphic ? hit.graphic->gameObject()->name() : std::string();
    }

    engine::Services services;                // the screen among them, at its default size in every test
    engine::Engine engine{services.links()};  // one per test
    testing_support::QuietLog quiet_;
};

}  // namespace uitest
