/*
 * Requests from game code pile up in the current run's queue until the window takes them all at
 * once with TakePending. Each call passes through Drawn, which yields no queue unless the run is
 * being drawn, so requests made before SetEnabled(true) are lost, not delayed.
 */
#include "engine/render/visual_effects.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/render/render_queue.h"

namespace engine {
namespace {

// The run's queue while a window draws it; null otherwise (the requests go nowhere).
VisualEffects::Pending* Drawn() {
    RenderQueue* queue = CurrentPart(&ServiceLinks::render);
    return queue && queue->drawn ? &queue->effects : nullptr;
}

}  // namespace

void VisualEffects::SetEnabled(bool enabled) {
    // Reads the queue directly, since Drawn returns null while the switch is off and could never
    // turn it on.
    RenderQueue* queue = CurrentPart(&ServiceLinks::render);
    if (!queue) return;
    queue->drawn = enabled;
    // Requests not yet taken are dropped, so switching on again does not replay old effects.
    if (!enabled) queue->effects = {};
}

bool VisualEffects::enabled() { return Drawn() != nullptr; }

void VisualEffects::Burst(const BurstRequest& burst) {
    if (Pending* pending = Drawn()) pending->bursts.push_back(burst);
}

void VisualEffects::Label(const LabelRequest& label) {
    if (Pending* pending = Drawn()) pending->labels.push_back(label);
}

void VisualEffects::Squash(const MeshRenderer* renderer, float seconds) {
    Pending* pending = Drawn();
    if (pending && renderer) pending->squashes.push_back({renderer, seconds});
}

void VisualEffects::Flash(Color color, float seconds) {
    if (Pending* pending = Drawn()) pending->flashes.push_back({color, seconds});
}

void VisualEffects::Coin(const CoinRequest& coin) {
    if (Pending* pending = Drawn()) pending->coins.push_back(coin);
}

void VisualEffects::Knock(const KnockRequest& knock) {
    Pending* pending = Drawn();
    // The handle is tested only now; the renderer may be gone by the time the window takes the
    // request, so the reader must test it again.
    if (pending && knock.renderer) pending->knocks.push_back(knock);
}

void VisualEffects::Announce(const AnnounceRequest& announce) {
    if (Pending* pending = Drawn()) pending->announcements.push_back(announce);
}

void VisualEffects::Drive(const DriveState& drive) {
    if (Pending* pending = Drawn()) pending->drives.push_back(drive);
}

void VisualEffects::TakePending(Pending& out) {
    Pending* pending = Drawn();
    // `out` is overwritten in either case, so nothing from an earlier call remains in it. The
    // queue is then reset explicitly, as moved-from vectors are not guaranteed to be empty.
    out = pending ? std::move(*pending) : Pending{};
    if (pending) *pending = {};
}

}  // namespace engine
