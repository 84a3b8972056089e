// The ring around the focused control, drawn over the interface by the painter.
//
// Four bars a little outside the control's rectangle, a dark band under a
// bright one, so the ring reads on light and dark screens alike.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/gl/ui_painter.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void UiPainter::FocusRing() {
    FocusNavigator* navigator = FocusNavigator::current();
    if (!navigator || !navigator->ringVisible()) return;
    const Selectable* focused = navigator->ringTarget();
    const Canvas* canvas = focused ? CanvasOf(*focused->gameObject()) : nullptr;
    if (!canvas) return;
    const Rect r = WorldRectOf(*focused->gameObject());
    const Vector2 a = canvas->CanvasToScreen({r.x, r.y});
    const Vector2 b = canvas->CanvasToScreen({r.x + r.width, r.y + r.height});
    const float line = std::max(3.0f, static_cast<float>(Screen::height()) / 200.0f);
    const float gap = line * 1.5f;
    const PixelRect ring{std::min(a.x, b.x) - gap, std::min(a.y, b.y) - gap, std::fabs(b.x - a.x) + 2 * gap,
                         std::fabs(b.y - a.y) + 2 * gap};
    auto frame = [this](const PixelRect& f, float width, Color color) {
        RoundedRect({f.x, f.y, f.width, width}, width / 2, color);
        RoundedRect({f.x, f.y + f.height - width, f.width, width}, width / 2, color);
        RoundedRect({f.x, f.y, width, f.height}, width / 2, color);
        RoundedRect({f.x + f.width - width, f.y, width, f.height}, width / 2, color);
    };
    const float halo = line * 0.6f;
    frame({ring.x - halo, ring.y - halo, ring.width + 2 * halo, ring.height + 2 * halo}, line + 2 * halo,
          Color{0.05f, 0.05f, 0.1f, 0.85f});
    frame(ring, line, Color{1.0f, 0.85f, 0.1f, 1.0f});
}

}  // namespace engine
