/*
 * Drives a launched game on autoplay to a chosen level, then runs it frame by frame, printing the
 * car's position and speed beside the rig and input state. The trace ends at game over, after
 * listing the obstacles near the car, or once Now() has moved on by 40. It asserts nothing itself;
 * the printed lines are the result.
 */
#include <cstdio>
#include "flow/game_harness.h"
#include "game/player/obstacle_script.h"
#include "engine/render/mesh_renderer.h"
#include "engine/physics/rigid_body.h"
namespace zestrun::flow_test {
TEST_F(GameHarness, ScratchTrace) {
    const char* lv = getenv("LV");
    int target = lv ? atoi(lv) : 5;
    Launch();
    Do("autoplay on");
    Until(1000, "get GameManager.CurrentLevelNumber", std::to_string(target));
    UntilReload(5);
    Do("frames 1");
    TakeLog();
    auto* car = Object("Player");
    double t0 = Now();
    while (Now() - t0 < 40) {
        Do("frames 1");
        car = Object("Player");
        auto* gm = GameManager::instance.get();
        if (!gm || !car) continue;
        auto p = car->transform().position();
        auto v = car->GetComponent<engine::RigidBody>()->velocity();
        std::printf("t=%.2f rig=%.2f run=%d over=%d car=(%.2f,%.2f) v=(%.2f,%.2f) held=%d\n", Now()-t0, gm->camController->transform().position().z, gm->isGameRunning, gm->isGameover, p.x, p.z, v.x, v.z, engine::Input::GetMouseButton());
        if (gm->isGameover) {
            for (ObstacleScript* o : app_->engine().FindObjectsOfType<ObstacleScript>()) {
                auto q = o->transform().position();
                auto* r = o->gameObject()->GetComponent<engine::MeshRenderer>();
                // Distance counts along z alone: with the car at z 100, an obstacle at 103.9 is
                // listed and one at 104 is not.
                if (std::fabs(q.z - p.z) < 4) std::printf("  obstacle %s (%.2f,%.2f,%.2f) scale (%.2f,%.2f,%.2f) crash=%d\n", o->gameObject()->name().c_str(), q.x,q.y,q.z, o->transform().lossyScale().x, o->transform().lossyScale().y,o->transform().lossyScale().z, r && r->sharedMaterial == gm->ObstacleMaterial);
            }
            break;
        }
    }
}
}
