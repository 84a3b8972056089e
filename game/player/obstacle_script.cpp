#include "game/player/obstacle_script.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace zestrun {

void ObstacleScript::Awake() { rb = GetComponent<engine::RigidBody>(); }

void ObstacleScript::OnCollisionEnter(const engine::Collision& collision) {
    const engine::GameObject* hit = collision.gameObject;
    if (!hit || !(hit->CompareTag("Player") || hit->CompareTag("Obstacle"))) return;
    if (rb && !rb->useGravity()) rb->setUseGravity(true);  // a floating obstacle falls once touched
    // An animated group freezes once one of its members is hit. Only the direct parent counts.
    if (engine::Transform* parent = transform().parent())
        if (auto* animator = parent->gameObject()->GetComponent<engine::Animator>()) animator->setEnabled(false);
}

void ObstacleScript::OnTriggerExit(engine::Collider& other) {
    // Having been inside the camera's volume and left it: passed by the camera, or fallen off the road.
    if (other.gameObject() && other.gameObject()->CompareTag("MainCamera")) engine::Destroy(gameObject());
}

}  // namespace zestrun
