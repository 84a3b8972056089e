#include "engine/ui/ui_system.h"

#include <algorithm>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_layout.h"

namespace engine {

namespace {

using ui_layout::LayoutFrame;

// What the groups at and above an object leave of hits: the product of their
// opacities, and whether any of them stops hits altogether.
struct GroupState {
    float alpha = 1.0f;
    bool blocked = false;

    void Add(const GameObject& object) {
        for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
            alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
            if (!group->blocksRaycasts) blocked = true;
        }
    }
    bool letsHitsThrough() const { return blocked || !(alpha > 0.0f); }
};

struct HitSearch {
    Vector2 point{};  // in the canvas being walked
    Graphic* top = nullptr;

    // Draws `object` and then its children in sibling order, so the last
    // graphic found under the point is the one on top. `clipped`: the point
    // lies outside a scrolling list above, so nothing below it can be hit.
    void Visit(const GameObject& object, const LayoutFrame& frame, GroupState groups, bool clipped = false) {
        if (!object.activeSelf() || object.destroyRequested()) return;
        groups.Add(object);
        if (groups.letsHitsThrough()) return;  // nothing below can be hit either

        const Rect rect = ui_layout::ToCanvas(frame);
        const bool inside = rect.width > 0.0f && rect.height > 0.0f && rect.Contains(point);
        if (inside && !clipped)
            for (Graphic* graphic : object.GetComponents<Graphic>())
                if (graphic->raycastTarget) top = graphic;
        if (!inside && object.GetComponent<ScrollRect>()) clipped = true;

        for (const Transform* child : object.transform().children()) {
            const GameObject& c = *child->gameObject();
            if (c.GetComponent<Canvas>()) continue;  // a canvas of its own, walked in its own turn
            Visit(c, ui_layout::ChildFrame(frame, c), groups, clipped);
        }
    }
};

}  // namespace

Selectable* SelectableOf(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (Selectable* s = t->gameObject()->GetComponent<Selectable>()) return s;
    return nullptr;
}

UiHit RaycastUi(const Engine& engine, Vector2 screenPixels) {
    std::vector<Canvas*> canvases = engine.FindObjectsOfType<Canvas>();
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });

    Graphic* top = nullptr;
    for (const Canvas* canvas : canvases) {
        const GameObject& root = *canvas->gameObject();
        GroupState above;
        for (const Transform* t = root.transform().parent(); t; t = t->parent()) above.Add(*t->gameObject());

        HitSearch search{canvas->ScreenToCanvas(screenPixels)};
        search.Visit(root, ui_layout::CanvasFrame(*canvas), above);
        if (search.top) top = search.top;  // a later canvas is drawn over an earlier one
    }
    if (!top) return {};
    return {top, SelectableOf(*top->gameObject())};
}

Vector2 ScreenCenterOf(const GameObject& element) {
    const Vector2 center = WorldRectOf(element).center();
    if (const Canvas* canvas = CanvasOf(element)) return canvas->CanvasToScreen(center);
    return {center.x, Canvas::screenSize().y - center.y};
}

UiElement FindUiElement(const Engine& engine, std::string_view name) {
    UiElement found;
    found.object = engine.FindIncludingInactive(name);
    if (!found.object) return found;
    found.selectable = SelectableOf(*found.object);
    if (!found.object->activeInHierarchy())
        found.state = UiElementState::Inactive;
    else if (!found.selectable)
        found.state = UiElementState::NotAControl;
    else
        found.state = found.selectable->IsInteractable() ? UiElementState::Ready : UiElementState::NotInteractable;
    return found;
}

}  // namespace engine
