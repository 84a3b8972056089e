/*
 * Works out how buttons and labels look on the current frame, from records keyed by the object's
 * address. Begin sets the time step and the frame number, PressScale and Show stamp their records
 * with that number, and End erases those without it. Show also compares the stamp with the
 * previous frame to tell a continuing label from a returning one.
 */
#include "engine/ui/ui_motion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/system/accessibility.h"

namespace engine {

namespace {

constexpr float kStiffness = 420.0f;  // the button's spring: about a tenth of a second back, one small bounce
constexpr float kDamping = 22.0f;
constexpr float kKick = -3.5f;  // scale units per second given by a press without a finger

}  // namespace

// Walks back from the last digit, so "3/10" gives 10 and "1,250" gives 250; a minus sign is not
// read. At most 16 digits are taken, which keeps std::stoll within range.
bool FindNumber(const std::string& text, long long& value, std::size_t& at, std::size_t& length) {
    const std::size_t last = text.find_last_of("0123456789");
    if (last == std::string::npos) return false;
    std::size_t first = last;
    while (first > 0 && text[first - 1] >= '0' && text[first - 1] <= '9' && last - first < 15) --first;
    at = first;
    length = last - first + 1;
    value = std::stoll(text.substr(at, length));
    return true;
}

void UiMotion::Begin(double seconds) {
    // The first frame has no earlier time to measure from. Later steps are capped at 0.05 s, so a
    // long stall cannot throw the springs.
    step_ = frame_ == 0 ? 0.0f : static_cast<float>(std::clamp(seconds - now_, 0.0, 1.0 / 20.0));
    now_ = seconds;
    ++frame_;
}

void UiMotion::End() {
    std::erase_if(springs_, [this](const auto& entry) { return entry.second.seen != frame_; });
    std::erase_if(numbers_, [this](const auto& entry) { return entry.second.seen != frame_; });
}

float UiMotion::PressScale(const Selectable& control) {
    auto [it, added] = springs_.try_emplace(&control);
    Spring& s = it->second;
    // A new record adopts the current count, so presses made before the control was drawn give no
    // kick.
    if (added) s.presses = control.presses;
    if (control.presses != s.presses && !control.held) s.velocity += kKick;  // a tap too quick to hold
    s.presses = control.presses;
    s.seen = frame_;
    const float target = control.held ? kHeldScale : 1.0f;
    // Two half steps keep the spring steady at low frame rates.
    for (int i = 0; i < 2; ++i) {
        const float h = step_ * 0.5f;
        // Velocity is updated before scale. Held from rest at 60 frames a second, the first half
        // step gives -0.35 and moves the scale from 1 to about 0.997.
        s.velocity += (kStiffness * (target - s.scale) - kDamping * s.velocity) * h;
        s.scale += s.velocity * h;
    }
    s.scale = std::clamp(s.scale, 0.8f, Accessibility::reducedMotion() ? 1.0f : 1.1f);  // no bounce past rest
    return s.scale;
}

UiMotion::Shown UiMotion::Show(const Text& label) {
    Shown shown{label.text, 1.0f};
    if (label.motion == TextMotion::None) return shown;
    long long value = 0;
    std::size_t at = 0, length = 0;
    const bool hasNumber = FindNumber(label.text, value, at, length);
    auto [it, added] = numbers_.try_emplace(&label);
    Number& n = it->second;
    // The added test is needed on frame 1, where a new record's seen of 0 would pass for the
    // previous frame.
    const bool returning = added || n.seen + 1 != frame_;  // first drawn, or drawn again after a pause
    const double since = now_ - n.changedAt;
    if (returning) {
        n.from = label.motion == TextMotion::CountUp ? 0 : value;
        n.to = value;
        n.changedAt = label.motion == TextMotion::CountUp ? now_ : -1.0e9;
    } else if (label.text != n.text && hasNumber) {
        if (label.motion == TextMotion::CountUp) {
            const double t = std::min(since / kCountSeconds, 1.0);
            // Restarts from the number now on show, so the count does not jump: 0 to 100
            // interrupted at 0.4 s resumes from 75. It needs the old n.to, which is replaced only
            // below.
            n.from = n.from + std::llround((1.0 - (1.0 - t) * (1.0 - t)) * static_cast<double>(n.to - n.from));
            n.changedAt = now_;
        } else if (value > n.to) {
            n.changedAt = now_;
        }
        n.to = value;
    }
    n.text = label.text;
    n.seen = frame_;
    if (!hasNumber) return shown;
    const double t = (now_ - n.changedAt);
    if (label.motion == TextMotion::CountUp && t < kCountSeconds) {
        const double eased = 1.0 - (1.0 - t / kCountSeconds) * (1.0 - t / kCountSeconds);
        const long long v = n.from + std::llround(eased * static_cast<double>(n.to - n.from));
        shown.text.replace(at, length, std::to_string(v));
    } else if (label.motion == TextMotion::Pulse && t >= 0.0 && t < kPulseSeconds) {
        // Half a sine wave: zoom goes from 1 to 1.25 at 0.175 s and back to 1.
        shown.zoom = 1.0f + kPulseGrowth * static_cast<float>(std::sin(std::numbers::pi * t / kPulseSeconds));
    }
    return shown;
}

}  // namespace engine
