// WorldEffects, the screen's part: coins flying to their counter, the
// streak of coins and its combo, announcements and speed lines, each placed
// as marks for the painter once a frame.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/gl/world_effects.h"
#include "engine/system/accessibility.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_layout.h"

namespace engine {
namespace {

constexpr float kFlightSeconds = 0.55f;  // from the road to the counter
constexpr float kStreakGap = 0.8f;       // seconds: a coin later than this starts a new streak
constexpr float kStreakShows = 0.9f;     // seconds the streak's count stays after its latest coin
constexpr int kComboFrom = 3;            // coins in a streak before it is called a combo
constexpr float kComboShows = 1.1f;      // seconds the combo line stays after it last grew
constexpr float kComboBelow = 4.6f;      // coin sizes from the counter down to the combo, clear of the bar below it
constexpr float kLinesFrom = 4.0f;       // units per second: slower than this draws no speed lines
constexpr float kLinesFull = 11.0f;      // units per second: the lines at their longest
constexpr int kSpeedLines = 14;
const Color kGold = Color::FromBytes(255, 214, 64);

float EaseOut(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }

// Where the coin of a "<sprite name=...>N" counter sits on the screen: the label's text is centred, the
// coin leads it.
bool CounterCoin(const GameObject& counter, float& x, float& y, float& diameter) {
    const Canvas* canvas = CanvasOf(counter);
    if (!canvas || !counter.activeInHierarchy()) return false;
    const Rect r = ui_layout::ToCanvas(ui_layout::FrameOf(counter));
    float size = r.height * 0.6f, lead = 0.0f;
    if (const Text* label = counter.GetComponent<Text>()) {
        size = label->fontSize;
        const std::size_t digits = label->text.size() - std::min(label->text.size(), label->text.find('>') + 1);
        const float width = size * (1.02f + 0.58f * static_cast<float>(digits));
        lead = -width / 2 + size * 0.45f;
    }
    const Vector2 s = canvas->CanvasToScreen({r.center().x + lead, r.center().y});
    x = s.x;
    y = s.y;
    diameter = size * 0.9f * canvas->scaleFactor();
    return true;
}

}  // namespace

bool WorldEffects::ToScreen(const gl::Mat4& vp, Vector3 p, int width, int height, float& x, float& y) {
    const float* m = vp.m;
    const float cx = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float cy = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float cw = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    if (cw <= 0.1f) return false;
    x = (cx / cw * 0.5f + 0.5f) * static_cast<float>(width);
    y = (0.5f - cy / cw * 0.5f) * static_cast<float>(height);
    return true;
}

void WorldEffects::TakeCoin(const CoinRequest& coin) {
    Streak& s = streak_;
    s.count = s.sinceLast <= kStreakGap ? s.count + 1 : 1;
    s.sinceLast = 0.0f;
    s.at = coin.position;
    s.counter = coin.counter;
    if (s.count >= kComboFrom) s.comboAge = 0.0f;
    if (Accessibility::reducedMotion() || !coin.counter) return;  // the counter's own number says it
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    flights_.push_back({coin.position, coin.sprite, coin.counter, 0.0f, unit(random_)});
}

void WorldEffects::AgeScreen(float dt) {
    for (Flight& f : flights_) f.age += dt;
    std::erase_if(flights_, [](const Flight& f) { return f.age >= kFlightSeconds || !f.counter; });
    streak_.sinceLast += dt;
    streak_.comboAge += dt;
    announcement_.age += dt;
    const float speed = carRunning_ ? carVelocity_.z : 0.0f;
    if (speedLines_.empty()) {
        std::uniform_real_distribution<float> share(0.0f, 1.0f);
        for (int i = 0; i < kSpeedLines; ++i) {
            // Along both sides, clear of the middle where the car and the road are.
            const float side = share(random_) * 0.2f;
            speedLines_.push_back({i % 2 == 0 ? side : 1.0f - side, share(random_), 0.6f + 0.4f * share(random_)});
        }
    }
    for (SpeedLine& l : speedLines_) {
        l.phase += dt * std::max(speed, 0.0f) * 0.16f * l.length;
        l.phase -= std::floor(l.phase);
    }
}

void WorldEffects::PlaceMarks(const gl::Mat4& viewProjection, int width, int height) {
    marks_.clear();
    if (!on_) return;
    PlaceSpeedLines(width, height);
    PlaceStreak(viewProjection, width, height);
    PlaceFlights(viewProjection, width, height);
    PlaceAnnouncement(width, height);
}

void WorldEffects::PlaceFlights(const gl::Mat4& vp, int width, int height) {
    for (const Flight& f : flights_) {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0, d1 = 0;
        const GameObject* counter = f.counter.get();
        if (!counter || !ToScreen(vp, f.from, width, height, x0, y0) || !CounterCoin(*counter, x1, y1, d1)) continue;
        // Quick off the road, slowing into the counter, on an arc that bulges to one side.
        const float t = std::clamp(f.age / kFlightSeconds, 0.0f, 1.0f);
        const float k = EaseOut(t) * EaseOut(t);
        const float bulge = std::sin(kPi * t) * static_cast<float>(width) * 0.12f * f.bend;
        const float dx = x1 - x0, dy = y1 - y0, length = std::max(std::sqrt(dx * dx + dy * dy), 1.0f);
        const float x = x0 + dx * k - dy / length * bulge, y = y0 + dy * k + dx / length * bulge;
        const float d0 = static_cast<float>(height) * 0.045f;
        const float d = d0 + (d1 - d0) * k;
        marks_.push_back({ScreenMark::Kind::Sprite, x - d / 2, y - d / 2, d, d, Color{1, 1, 1, 1}, f.sprite, 0.0f});
    }
}

void WorldEffects::PlaceStreak(const gl::Mat4& vp, int width, int height) {
    const Streak& s = streak_;
    const float h = static_cast<float>(height);
    const bool still = Accessibility::reducedMotion();
    // One count over the latest coin, rising a little as it fades: a quick run of coins reads "+5", not "+1+1".
    if (s.count > 0 && s.sinceLast < kStreakShows) {
        const float t = s.sinceLast / kStreakShows;
        float x = 0, y = 0;
        if (ToScreen(vp, s.at + Vector3{0.0f, 0.8f + (still ? 0.0f : 0.9f * EaseOut(t)), 0.0f}, width, height, x, y)) {
            const float pop = still ? 1.0f : 1.0f + 0.35f * std::max(0.0f, 1.0f - s.sinceLast / 0.15f);
            const float px = h * 0.04f * pop;
            Color c = kGold;
            c.a = t < 0.55f ? 1.0f : 1.0f - (t - 0.55f) / 0.45f;
            marks_.push_back({ScreenMark::Kind::Text, x - px * 2, y - px * 0.8f, px * 4, px * 1.6f, c,
                              "+" + std::to_string(s.count), px});
        }
    }
    // The combo below the counter and the progress bar under it, swelling each time it grows.
    float cx = 0, cy = 0, cd = 0;
    const GameObject* counter = s.counter.get();
    if (s.count >= kComboFrom && s.comboAge < kComboShows && counter && CounterCoin(*counter, cx, cy, cd)) {
        const float t = s.comboAge / kComboShows;
        const float pop = still ? 1.0f : 1.0f + 0.3f * std::max(0.0f, 1.0f - s.comboAge / 0.18f);
        const float px = h * 0.032f * pop;
        Color c = kGold;
        c.a = t < 0.7f ? 1.0f : 1.0f - (t - 0.7f) / 0.3f;
        const float boxWidth = px * 6.5f;
        const float right = std::min(cx + cd * 3.2f, static_cast<float>(width) - px * 0.4f);
        marks_.push_back({ScreenMark::Kind::Text, right - boxWidth, cy + cd * kComboBelow, boxWidth, px * 1.5f, c,
                          "x" + std::to_string(s.count) + " COMBO", px});
    }
}

void WorldEffects::PlaceAnnouncement(int width, int height) {
    const Announcement& a = announcement_;
    if (a.age >= a.request.seconds) return;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float t = a.age / std::max(a.request.seconds, 1e-3f);
    const bool still = Accessibility::reducedMotion();
    // Lands big and settles, holds, then fades.
    const float pop = still ? 1.0f : 1.0f + 0.6f * std::pow(std::max(0.0f, 1.0f - a.age / 0.22f), 2.0f);
    const float alpha = t < 0.65f ? 1.0f : 1.0f - (t - 0.65f) / 0.35f;
    // As big as the screen's shorter side allows: a capital of the display face is about 0.62 of its size.
    const auto fit = [w](const std::string& text, float most) {
        return std::min(most, w * 0.86f / (0.62f * static_cast<float>(std::max<std::size_t>(text.size(), 1))));
    };
    const float px = fit(a.request.text, h * 0.11f) * pop;
    Color c = a.request.color;
    c.a *= alpha;
    const float y = h * 0.36f;
    marks_.push_back({ScreenMark::Kind::Text, 0.0f, y - px * 0.75f, w, px * 1.5f, c, a.request.text, px});
    if (a.request.below.empty()) return;
    const float below = fit(a.request.below, h * 0.07f) * pop;
    marks_.push_back(
        {ScreenMark::Kind::Text, 0.0f, y + px * 0.7f, w, below * 1.5f, Color{1, 1, 1, alpha}, a.request.below, below});
}

void WorldEffects::PlaceSpeedLines(int width, int height) {
    if (Accessibility::reducedMotion() || !carRunning_) return;
    const float k = std::clamp((carVelocity_.z - kLinesFrom) / (kLinesFull - kLinesFrom), 0.0f, 1.0f);
    if (k <= 0.0f) return;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Thin streaks down both sides, below the horizon, longer and brighter the faster the car goes.
    const float top = h * 0.3f, span = h - top;
    for (const SpeedLine& l : speedLines_) {
        const float length = span * (0.08f + 0.22f * k) * l.length;
        const float y = top + l.phase * (span + length) - length;
        const float thick = std::max(2.0f, h * 0.004f);
        const float fade = std::sin(kPi * l.phase);  // in from the horizon, out at the bottom
        marks_.push_back(
            {ScreenMark::Kind::Bar, l.x * w - thick / 2, y, thick, length, Color{1, 1, 1, 0.42f * k * fade}, {}, 0.0f});
    }
}

}  // namespace engine
