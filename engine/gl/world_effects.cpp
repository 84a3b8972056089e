#include "engine/gl/world_effects.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace engine {
namespace {

constexpr std::size_t kMaxSparks = 3000;
constexpr float kLabelRise = 1.6f;  // units a label floats up over its life

}  // namespace

void WorldEffects::Update(float dt) {
    VisualEffects::TakePending(pending_);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> share(0.6f, 1.0f);
    for (const BurstRequest& b : pending_.bursts)
        for (int i = 0; i < b.count && sparks_.size() < kMaxSparks; ++i) {
            Vector3 d{unit(random_), b.rise ? std::fabs(unit(random_)) * 0.6f + 0.4f : std::fabs(unit(random_)) + 0.3f,
                      unit(random_)};
            d = d.normalized() * (b.speed * share(random_));
            sparks_.push_back({b.position, d, 0.0f, b.lifetime * share(random_), b.size * share(random_),
                               b.rise ? -0.5f : 7.0f, b.color});
        }
    for (const LabelRequest& l : pending_.labels) labels_.push_back({l, 0.0f});
    for (const SquashRequest& s : pending_.squashes) squashes_[s.renderer] = {0.0f, s.seconds};
    for (const FlashRequest& f : pending_.flashes) {
        flash_ = f;
        flashAge_ = 0.0f;
    }

    for (Spark& s : sparks_) {
        s.age += dt;
        s.velocity.y -= s.gravity * dt;
        s.velocity *= std::max(0.0f, 1.0f - 1.5f * dt);  // air slows them
        s.position += s.velocity * dt;
    }
    std::erase_if(sparks_, [](const Spark& s) { return s.age >= s.lifetime; });
    for (Label& l : labels_) l.age += dt;
    std::erase_if(labels_, [](const Label& l) { return l.age >= l.request.seconds; });
    for (auto it = squashes_.begin(); it != squashes_.end();) {
        it->second.age += dt;
        it = it->second.age >= it->second.seconds ? squashes_.erase(it) : std::next(it);
    }
    flashAge_ += dt;
}

void WorldEffects::AppendSparks(std::vector<float>& out) const {
    for (const Spark& s : sparks_) {
        const float life = 1.0f - s.age / std::max(s.lifetime, 1e-3f);
        out.insert(out.end(), {s.position.x, s.position.y, s.position.z, s.size * (0.5f + 0.5f * life), s.color.r,
                               s.color.g, s.color.b, s.color.a * std::min(1.0f, life * 2.0f)});
    }
}

Vector3 WorldEffects::SquashOf(const MeshRenderer* renderer) const {
    const auto it = squashes_.find(renderer);
    if (it == squashes_.end()) return Vector3::one();
    // Down and out at once, then springing back.
    const float t = it->second.age / std::max(it->second.seconds, 1e-3f);
    const float k = std::sin(kPi * std::min(t, 1.0f)) * (1.0f - t * 0.5f);
    return {1.0f + 0.18f * k, 1.0f - 0.28f * k, 1.0f + 0.18f * k};
}

std::vector<WorldEffects::ScreenLabel> WorldEffects::Labels(const gl::Mat4& vp, int width, int height) const {
    std::vector<ScreenLabel> out;
    for (const Label& l : labels_) {
        const float t = l.age / std::max(l.request.seconds, 1e-3f);
        const Vector3 p = l.request.position + Vector3::up() * (kLabelRise * (1.0f - (1.0f - t) * (1.0f - t)));
        const float* m = vp.m;
        const float cx = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        const float cy = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        const float cw = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        if (cw <= 0.1f) continue;
        const float pixels = static_cast<float>(height) * 0.034f * (1.0f + 0.25f * (1.0f - t));
        Color c = l.request.color;
        c.a *= t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;
        out.push_back({(cx / cw * 0.5f + 0.5f) * static_cast<float>(width) - pixels,
                       (0.5f - cy / cw * 0.5f) * static_cast<float>(height) - pixels * 0.6f, l.request.text, pixels,
                       c});
    }
    return out;
}

Color WorldEffects::flash() const {
    if (flashAge_ >= flash_.seconds || flash_.seconds <= 0.0f) return {0, 0, 0, 0};
    Color c = flash_.color;
    c.a *= 1.0f - flashAge_ / flash_.seconds;
    return c;
}

}  // namespace engine
