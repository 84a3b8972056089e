// UiMotion: the interface's feedback, drawn and never stored.
//
// A pressed button sinks and springs back; a label with a CountUp motion
// counts its number up; a label with a Pulse motion swells when its number
// grows. All of it is what the painter shows on the frame: the controls'
// texts, rectangles and timings stay as the game set them, so a test or a
// bot reading them never sees an animation. The painter calls Begin once a
// frame with the real time, asks for every control and label it draws, and
// End drops what was not drawn (a label that shows again counts up again).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace engine {

class UiMotion final {
public:
    static constexpr float kHeldScale = 0.9f;      // a button under a finger
    static constexpr double kCountSeconds = 0.8;   // a count from start to end
    static constexpr double kPulseSeconds = 0.35;  // one swell of a counter
    static constexpr float kPulseGrowth = 0.25f;   // how much bigger at its peak

    void Begin(double seconds);
    void End();

    // The scale to draw a control at, about its centre.
    float PressScale(const Selectable& control);

    struct Shown {
        std::string text;
        float zoom = 1.0f;  // about the label's centre
    };
    Shown Show(const Text& label);

private:
    struct Spring {
        float scale = 1.0f;
        float velocity = 0.0f;
        unsigned presses = 0;
        std::uint64_t seen = 0;
    };
    struct Number {
        std::string text;
        long long from = 0, to = 0;
        double changedAt = -1.0e9;
        std::uint64_t seen = 0;
    };

    std::unordered_map<const void*, Spring> springs_;
    std::unordered_map<const void*, Number> numbers_;
    double now_ = 0.0;
    float step_ = 0.0f;
    std::uint64_t frame_ = 0;
};

// The last whole number in a text, and where it sits; false when there is none.
bool FindNumber(const std::string& text, long long& value, std::size_t& at, std::size_t& length);

}  // namespace engine
