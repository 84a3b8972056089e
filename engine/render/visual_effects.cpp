#include "engine/render/visual_effects.h"

#include <utility>

namespace engine {
namespace {

bool on = false;
VisualEffects::Pending pending;

}  // namespace

void VisualEffects::SetEnabled(bool enabled) {
    on = enabled;
    if (!on) pending = {};
}

bool VisualEffects::enabled() { return on; }

void VisualEffects::Burst(const BurstRequest& burst) {
    if (on) pending.bursts.push_back(burst);
}

void VisualEffects::Label(const LabelRequest& label) {
    if (on) pending.labels.push_back(label);
}

void VisualEffects::Squash(const MeshRenderer* renderer, float seconds) {
    if (on && renderer) pending.squashes.push_back({renderer, seconds});
}

void VisualEffects::Flash(Color color, float seconds) {
    if (on) pending.flashes.push_back({color, seconds});
}

void VisualEffects::Coin(const CoinRequest& coin) {
    if (on) pending.coins.push_back(coin);
}

void VisualEffects::Knock(const KnockRequest& knock) {
    if (on && knock.renderer) pending.knocks.push_back(knock);
}

void VisualEffects::Announce(const AnnounceRequest& announce) {
    if (on) pending.announcements.push_back(announce);
}

void VisualEffects::Drive(const DriveState& drive) {
    if (on) pending.drives.push_back(drive);
}

void VisualEffects::TakePending(Pending& out) {
    out = std::move(pending);
    pending = {};
}

}  // namespace engine
