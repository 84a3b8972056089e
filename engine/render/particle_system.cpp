#include "engine/render/particle_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace engine {

void ParticleSystem::Play() {
    if (!gameObject() || !isActiveAndEnabled()) return;
    emitTime_ = 0.0f;
    liveUntil_ = 0.0f;
}

void ParticleSystem::Stop() {
    if (!isEmitting()) return;
    emitTime_ = -1.0f;
    liveUntil_ = std::max(0.0f, lifetime);  // the newest particles were born just now
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime();
    if (isEmitting()) {
        emitTime_ += dt;
        if (!loop && emitTime_ >= duration) {
            // Emission ended inside this frame: the last particles were born at `duration`.
            liveUntil_ = std::max(0.0f, lifetime - (emitTime_ - duration));
            emitTime_ = -1.0f;
        }
        return;
    }
    liveUntil_ = std::max(0.0f, liveUntil_ - dt);
}

void ParticleSystem::OnDisable() {
    emitTime_ = -1.0f;
    liveUntil_ = 0.0f;
}

}  // namespace engine
