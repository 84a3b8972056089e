/*
 * Turns moments of play into requests to the engine's VisualEffects: bursts, a flying coin, a
 * knocked block, a flash, a banner. Each Show function first checks that effects are enabled, then
 * works out colours, places and directions from its arguments and hands them over. No state is
 * kept here between calls, so they may come in any order.
 */
#include "game/player/event_effects.h"

#include "engine/core/engine.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/visual_effects.h"
#include "engine/system/accessibility.h"
#include "game/ui/coin_counter.h"

namespace zestrun {
namespace {

using engine::Color;
using engine::VisualEffects;

constexpr float kKnockSideways = 7.5f;  // units per second, away from the car's line
constexpr float kKnockUp = 7.0f;
constexpr float kKnockAhead = 3.0f;  // beyond the car's own speed

// The counter a coin flies to: the active one of highest rank (the bonus level's over the balance).
engine::GameObject* CoinCounterOnScreen(engine::Engine& engine) {
    engine::GameObject* best = nullptr;
    int rank = 0;
    // The first active counter is taken whatever its rank, even a negative one; after that only a
    // strictly higher rank replaces it, so a tie keeps the earlier find. With none active the
    // result is null.
    for (const CoinCounter* counter : engine.FindObjectsOfType<CoinCounter>())
        if (engine::GameObject* o = counter->gameObject(); o->activeInHierarchy() && (!best || counter->rank > rank)) {
            best = o;
            rank = counter->rank;
        }
    return best;
}

}  // namespace

void ShowCoinTaken(engine::Engine& engine, engine::Vector3 coin) {
    if (!VisualEffects::enabled()) return;
    VisualEffects::Burst({coin, Color::FromBytes(255, 226, 110), 14, 2.6f, 0.16f, 0.45f, true});
    VisualEffects::Burst({coin, Color::FromBytes(255, 255, 230), 6, 1.6f, 0.1f, 0.35f, true});
    VisualEffects::Coin({coin, "coin", CoinCounterOnScreen(engine)});
}

void ShowBump(engine::MeshRenderer& block, engine::Vector3 point) {
    if (!VisualEffects::enabled()) return;
    const auto& material = block.drawnMaterial();
    // A channel at 0.2 becomes 0.2 + 0.35 * 0.8 = 0.48; a block without a material bursts white.
    const Color colour = material ? Color::Lerp(material->color, Color::White(), 0.35f) : Color::White();
    VisualEffects::Burst({point, colour, 16, 4.0f, 0.18f, 0.4f, false});
    // Knocked off the side it was hit on: away from the car's line at once, so it never rides on the bonnet.
    const engine::Transform& t = block.transform();
    // A block centred at x 1.2 and touched at 0.9 goes right. Equal x also goes right, as when
    // PlayerControl has no contact and passes the block's own position.
    const float side = t.position().x >= point.x ? 1.0f : -1.0f;
    VisualEffects::Knock({&block, t.position(), t.rotation(), {side * kKnockSideways, kKnockUp, kKnockAhead}});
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
        // The divisor is the number of colours less one, so the bursts span the road edge to edge:
        // a width of 8 gives x offsets -4, -2, 0, 2 and 4.
        const float x = roadWidth * (static_cast<float>(i++) / 4.0f - 0.5f);
        VisualEffects::Burst({line + engine::Vector3{x, 2.5f, 2.0f}, c, 40, 9.0f, 0.2f, 1.8f, false});
    }
}

void ShowRunStart(bool bonusLevel) {
    if (!VisualEffects::enabled()) return;
    const Color gold = Color::FromBytes(255, 214, 64);
    if (bonusLevel)
        VisualEffects::Announce({"BONUS LEVEL", "GO", gold, 1.6f});
    else
        VisualEffects::Announce({"GO", "", gold, 0.9f});
}

void ShowDriving(engine::Vector3 car, bool running) {
    // PlayerControl::LateUpdate calls this before its own check for a going run, so Drive also
    // hears when the car is not running.
    if (VisualEffects::enabled()) VisualEffects::Drive({car, running});
}

}  // namespace zestrun
