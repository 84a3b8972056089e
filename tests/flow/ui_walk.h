// What a frame of the interface shows, in the order the painter draws it:
// every canvas by sorting order, depth first, later siblings on top. Each
// element that shows (active, not faded out by its groups, on the screen,
// with an opaque-enough colour or some text) is listed with its rectangle
// in canvas units, its opacity and the top-level layer it belongs to.
// The layout is computed from the current screen size; nothing is drawn.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_layout.h"

namespace zestrun::flow_test {

struct Drawn {
    const engine::GameObject* object = nullptr;
    const engine::Image* image = nullptr;  // one of the two
    const engine::Text* text = nullptr;
    engine::Rect rect;
    float alpha = 1.0f;                         // the groups' opacity times the colour's
    const engine::GameObject* layer = nullptr;  // the child of the canvas it is drawn in
    const engine::Canvas* canvas = nullptr;
    bool scrolled = false;  // below a scrolling list: the list's viewport clips it
};

inline std::vector<Drawn> WalkInterface(const engine::Engine& engine) {
    std::vector<Drawn> out;
    std::vector<engine::Canvas*> canvases = engine.FindObjectsOfType<engine::Canvas>();
    std::stable_sort(canvases.begin(), canvases.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    for (const engine::Canvas* canvas : canvases) {
        const engine::Rect screen = canvas->rect();
        struct Walk {
            std::vector<Drawn>& out;
            const engine::Canvas* canvas;
            engine::Rect screen;
            void Visit(const engine::GameObject& o, const engine::ui_layout::LayoutFrame& frame, float alpha,
                       const engine::GameObject* layer, bool scrolled) {
                if (!o.activeSelf() || o.destroyRequested()) return;
                for (const engine::CanvasGroup* g : o.GetComponents<engine::CanvasGroup>()) alpha *= g->alpha;
                if (!(alpha > 0.0f)) return;
                const engine::Rect r = engine::ui_layout::ToCanvas(frame);
                const bool onScreen = r.x < screen.x + screen.width && r.x + r.width > screen.x &&
                                      r.y < screen.y + screen.height && r.y + r.height > screen.y;
                for (const engine::Graphic* g : o.GetComponents<engine::Graphic>()) {
                    Drawn d{&o,
                            dynamic_cast<const engine::Image*>(g),
                            dynamic_cast<const engine::Text*>(g),
                            r,
                            alpha * g->color.a,
                            layer,
                            canvas,
                            scrolled};
                    const bool shows = d.text ? !d.text->text.empty() : d.alpha > 0.05f;
                    if (shows && onScreen) out.push_back(d);
                }
                const bool list = o.GetComponent<engine::ScrollRect>() != nullptr;
                for (const engine::Transform* child : o.transform().children()) {
                    const engine::GameObject& c = *child->gameObject();
                    if (c.GetComponent<engine::Canvas>()) continue;
                    Visit(c, engine::ui_layout::ChildFrame(frame, c), alpha, layer ? layer : &c, scrolled || list);
                }
            }
        } walk{out, canvas, screen};
        const engine::GameObject& root = *canvas->gameObject();
        for (const engine::Transform* child : root.transform().children()) {
            const engine::GameObject& c = *child->gameObject();
            if (c.GetComponent<engine::Canvas>()) continue;
            walk.Visit(c, engine::ui_layout::ChildFrame(engine::ui_layout::CanvasFrame(*canvas), c), 1.0f, &c, false);
        }
    }
    return out;
}

// Whether `ancestor` is `o` or above it.
inline bool IsWithin(const engine::GameObject& o, const engine::GameObject& ancestor) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (t->gameObject() == &ancestor) return true;
    return false;
}

}  // namespace zestrun::flow_test
