#include "game/player/event_effects.h"

#include "engine/system/accessibility.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/visual_effects.h"

namespace zestrun {

using engine::Color;
using engine::VisualEffects;

void ShowCoinTaken(engine::Vector3 coin) {
    if (!VisualEffects::enabled()) return;
    VisualEffects::Burst({coin, Color::FromBytes(255, 226, 110), 14, 2.6f, 0.16f, 0.45f, true});
    VisualEffects::Burst({coin, Color::FromBytes(255, 255, 230), 6, 1.6f, 0.1f, 0.35f, true});
    VisualEffects::Label({coin + engine::Vector3{0.0f, 0.6f, 0.0f}, "+1", Color::FromBytes(255, 214, 64), 0.8f});
}

void ShowBump(const engine::MeshRenderer& block, engine::Vector3 point) {
    if (!VisualEffects::enabled()) return;
    const auto& material = block.drawnMaterial();
    const Color colour = material ? Color::Lerp(material->color, Color::White(), 0.35f) : Color::White();
    VisualEffects::Burst({point, colour, 16, 4.0f, 0.18f, 0.4f, false});
    VisualEffects::Squash(&block, 0.3f);
}

void ShowCrash(engine::Vector3 point) {
    if (!VisualEffects::enabled()) return;
    if (!engine::Accessibility::reducedMotion()) VisualEffects::Flash(Color{1.0f, 0.92f, 0.8f, 0.55f}, 0.25f);
    VisualEffects::Burst({point, Color::FromBytes(80, 80, 86), 24, 5.0f, 0.3f, 0.7f, false});
}

void ShowFinish(engine::Vector3 line, float roadWidth) {
    if (!VisualEffects::enabled()) return;
    const Color colours[] = {Color::FromBytes(255, 214, 64), Color::FromBytes(255, 90, 150),
                             Color::FromBytes(70, 190, 255), Color::FromBytes(120, 220, 90),
                             Color::FromBytes(255, 255, 255)};
    int i = 0;
    for (const Color& c : colours) {
        const float x = roadWidth * (static_cast<float>(i++) / 4.0f - 0.5f);
        VisualEffects::Burst({line + engine::Vector3{x, 2.5f, 2.0f}, c, 40, 9.0f, 0.2f, 1.8f, false});
    }
}

}  // namespace zestrun
