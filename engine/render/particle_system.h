// ParticleSystem: a burst or stream of small sprites (the crash's blast,
// the finish's confetti, the shop's purchase sparkle).
//
// Play starts emitting for `duration` seconds of game time (or until Stop
// when it loops); the particles then live out their lifetime. isPlaying is
// true from Play until the last particle is gone: for `lifetime` seconds
// after emission ends. The window draws them; headless the system keeps the
// same timing (game time, counted in Update), so game code sees the same
// states with or without a screen. Particles live only while the object is
// active and the system enabled: Play does nothing otherwise, and going
// inactive or disabled clears the system.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/render/color.h"

namespace engine {

class ParticleSystem final : public Cloneable<ParticleSystem, Behaviour> {
public:
    ParticleSystem() = default;
    // A copy has the same settings and is not playing.
    ParticleSystem(const ParticleSystem& o)
        : Cloneable<ParticleSystem, Behaviour>(o),
          duration(o.duration),
          lifetime(o.lifetime),
          rate(o.rate),
          speed(o.speed),
          size(o.size),
          loop(o.loop),
          startColor(o.startColor) {}

    float duration = 1.0f;  // seconds of emission
    float lifetime = 0.8f;  // seconds each particle lives
    float rate = 60.0f;     // particles per second while emitting
    float speed = 5.0f;     // initial speed, units per second
    float size = 0.25f;     // units
    bool loop = false;
    Color startColor = Color::White();

    void Play();  // starts over, even while playing
    void Stop();  // stops emitting; live particles fade out
    bool isPlaying() const { return isEmitting() || liveUntil_ > 0.0f; }
    bool isEmitting() const { return emitTime_ >= 0.0f; }

    void Update() override;
    void OnDisable() override;

private:
    float emitTime_ = -1.0f;  // seconds of emission so far; < 0 when stopped
    float liveUntil_ = 0.0f;  // seconds left until the last particle is gone
};

}  // namespace engine
