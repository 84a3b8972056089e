#include "engine/gl/world_effects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "engine/render/mesh_renderer.h"
#include "engine/system/accessibility.h"

namespace engine {
namespace {

constexpr std::size_t kMaxSparks = 3000;
constexpr float kLabelRise = 1.6f;       // units a label floats up over its life
constexpr float kKnockSeconds = 0.9f;    // a knocked block's flight, after which it is gone
constexpr float kKnockShrink = 0.3f;     // the flight's last seconds, in which it shrinks away
constexpr float kKnockGravity = 22.0f;   // units per second squared: a quick, heavy arc
constexpr float kKnockSpin = 760.0f;     // degrees per second
constexpr float kCarSmoothing = 0.12f;   // seconds: the car's speed as the eye reads it
constexpr float kDustFrom = 3.0f;        // units per second: slower than this raises no dust
constexpr float kDustRate = 26.0f;       // puffs per second at full speed
constexpr float kDustFull = 12.0f;       // units per second: the dust's full rate
constexpr float kCarHalfLength = 1.05f;  // from the car's centre to its rear wheels
constexpr float kCarHalfTrack = 0.55f;   // from its centre line to a wheel

bool EffectsSwitchedOff() {
    const char* v = std::getenv("ZESTRUN_EFFECTS");
    return v && std::string_view(v) == "off";
}

}  // namespace

WorldEffects::WorldEffects() : on_(!EffectsSwitchedOff()) {}

void WorldEffects::Update(float dt) {
    dt_ = dt;
    Take();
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
    // A knocked block stays out of sight until its object goes (then its entry goes too).
    for (auto it = knocks_.begin(); it != knocks_.end();) {
        it->second.age += dt;
        it = it->second.renderer ? std::next(it) : knocks_.erase(it);
    }
    flashAge_ += dt;
    AgeScreen(dt);
    if (!Accessibility::reducedMotion()) EmitDust(dt);
}

void WorldEffects::Take() {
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
    if (!on_) return;
    for (const DriveState& d : pending_.drives) TakeDrive(d, dt_);
    for (const CoinRequest& c : pending_.coins) TakeCoin(c);
    for (const KnockRequest& k : pending_.knocks) TakeKnock(k);
    for (const AnnounceRequest& a : pending_.announcements) announcement_ = {a, 0.0f};
}

void WorldEffects::TakeDrive(const DriveState& drive, float dt) {
    if (carSeen_ && dt > 0.0f) {
        // A jump of the car (a continue, a new scene) is no speed.
        Vector3 v = (drive.position - carPosition_) * (1.0f / dt);
        if (v.magnitude() > 80.0f) v = Vector3::zero();
        const float k = std::min(1.0f, dt / kCarSmoothing);
        carVelocity_ = carVelocity_ + (v - carVelocity_) * k;
    }
    carPosition_ = drive.position;
    carSeen_ = true;
    carRunning_ = drive.running;
}

void WorldEffects::TakeKnock(const KnockRequest& knock) {
    MeshRenderer* renderer = knock.renderer.get();
    if (!renderer || knocks_.count(renderer)) return;  // knocked once; later touches change nothing
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    Vector3 axis{unit(random_), unit(random_), unit(random_)};
    if (axis.magnitude() < 0.2f) axis = Vector3::forward();
    // Away from where the car is going, so it leaves the car at once: the push is the car's view of it.
    const Vector3 carMotion{carVelocity_.x * 0.3f, 0.0f, std::max(carVelocity_.z, 0.0f)};
    knocks_[renderer] = {knock.renderer, knock.position,    knock.push + carMotion,
                         knock.rotation, axis.normalized(), 0.0f};
    squashes_.erase(renderer);
}

bool WorldEffects::DrawnPose(const MeshRenderer* renderer, Vector3& position, Quaternion& rotation,
                             Vector3& scale) const {
    if (const auto it = knocks_.find(renderer); it != knocks_.end()) {
        const Knock& k = it->second;
        if (k.age >= kKnockSeconds || Accessibility::reducedMotion()) return false;
        position = k.start + k.velocity * k.age + Vector3{0.0f, -0.5f * kKnockGravity * k.age * k.age, 0.0f};
        rotation = Quaternion::AngleAxis(kKnockSpin * k.age, k.axis) * k.rotation;
        const float left = kKnockSeconds - k.age;
        if (left < kKnockShrink) scale = scale * (left / kKnockShrink);
        return true;
    }
    if (!squashes_.empty()) {
        const Vector3 s = SquashOf(renderer);
        scale = {scale.x * s.x, scale.y * s.y, scale.z * s.z};
    }
    return true;
}

void WorldEffects::EmitDust(float dt) {
    if (!on_ || !carRunning_ || dt <= 0.0f) return;
    // Dust from the rear wheels: more the faster the car goes and the harder it slides across.
    const float forward = std::clamp((carVelocity_.z - kDustFrom) / (kDustFull - kDustFrom), 0.0f, 1.0f);
    const float slide = std::clamp(std::fabs(carVelocity_.x) / 8.0f, 0.0f, 1.0f);
    dustOwed_ += kDustRate * std::min(1.0f, forward * 0.5f + slide) * dt;
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    int wheel = 0;
    while (dustOwed_ >= 1.0f && sparks_.size() < kMaxSparks) {
        dustOwed_ -= 1.0f;
        const float side = (wheel++ % 2 == 0) ? -1.0f : 1.0f;
        const Vector3 at = carPosition_ + Vector3{side * kCarHalfTrack, 0.12f, -kCarHalfLength};
        const Vector3 drift{unit(random_) * 0.6f - carVelocity_.x * 0.15f, 0.5f + 0.3f * std::fabs(unit(random_)),
                            -1.0f + unit(random_) * 0.4f};
        sparks_.push_back(
            {at, drift, 0.0f, 0.55f + 0.15f * unit(random_), 0.22f, -0.2f, Color{0.86f, 0.84f, 0.8f, 0.34f}, true});
    }
}

void WorldEffects::AppendSparks(std::vector<float>& out) const {
    for (const Spark& s : sparks_) {
        const float life = 1.0f - s.age / std::max(s.lifetime, 1e-3f);
        const float size = s.grows ? s.size * (1.0f + 1.6f * (1.0f - life)) : s.size * (0.5f + 0.5f * life);
        const float alpha = s.grows ? s.color.a * life : s.color.a * std::min(1.0f, life * 2.0f);
        out.insert(out.end(), {s.position.x, s.position.y, s.position.z, size, s.color.r, s.color.g, s.color.b, alpha});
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
    const float rise = Accessibility::reducedMotion() ? 0.0f : kLabelRise;
    for (const Label& l : labels_) {
        const float t = l.age / std::max(l.request.seconds, 1e-3f);
        const Vector3 p = l.request.position + Vector3::up() * (rise * (1.0f - (1.0f - t) * (1.0f - t)));
        float x = 0, y = 0;
        if (!ToScreen(vp, p, width, height, x, y)) continue;
        const float pixels = static_cast<float>(height) * 0.034f * (1.0f + 0.25f * (1.0f - t));
        Color c = l.request.color;
        c.a *= t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;
        out.push_back({x - pixels, y - pixels * 0.6f, l.request.text, pixels, c});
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
