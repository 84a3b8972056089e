/*
 * Registers read-only console fields for live values of the car, the camera controller and the
 * camera's shake. Each field pairs a finder (Car, Rig or CameraShake) with a small lambda, and On
 * joins the two into one reader. The finder runs again on every read, so no pointer is kept
 * between reads and a field follows whichever object exists at that moment.
 */
#include "game/player/player_verbs.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "game/player/cam_controller.h"
#include "game/player/object_shake.h"
#include "game/player/player_control.h"

namespace zestrun {
namespace {

using Json = nlohmann::ordered_json;

// Components stay in x, y, z order, so (1, 2, 3) reads as [1, 2, 3].
Json Vec(engine::Vector3 v) { return Json::array({v.x, v.y, v.z}); }

// Null covers two cases, no current engine and no PlayerControl found; On reports both as no
// value.
PlayerControl* Car() {
    const engine::Engine* engine = engine::Engine::Current();
    return engine ? engine->FindObjectOfType<PlayerControl>() : nullptr;
}

CamController* Rig() {
    const engine::Engine* engine = engine::Engine::Current();
    return engine ? engine->FindObjectOfType<CamController>() : nullptr;
}

// Asks the main camera for the component instead of searching the scene as Car and Rig do, so a
// shake elsewhere is not reported.
ObjectShake* CameraShake() {
    const engine::Camera* camera = engine::Camera::main();
    return camera ? camera->GetComponent<ObjectShake>() : nullptr;
}

// A reader of one field of the live T found by `find`; no value while there is none.
template <class T, class Read>
engine::ConsoleField On(T* (*find)(), Read read) {
    // Both captures are copies because the returned reader outlives this call.
    return [find, read]() -> std::optional<Json> {
        T* t = find();
        // This check comes before the read, so the lambdas below can use their reference without
        // testing it.
        if (!t) return std::nullopt;
        return Json(read(*t));
    };
}

}  // namespace

void AddPlayerVerbs(engine::Console& console) {
    using P = PlayerControl;
    console.AddField("PlayerControl.MyMaterialName", On(Car, [](P& p) { return p.MyMaterialName; }));
    console.AddField(
        "PlayerControl.objPlane", On(Car, [](P& p) {
            // Four numbers in one flat array: the plane's normal first, its distance last.
            return Json::array({p.objPlane.normal.x, p.objPlane.normal.y, p.objPlane.normal.z, p.objPlane.distance});
        }));
    console.AddField("PlayerControl.m0", On(Car, [](P& p) { return Vec(p.m0); }));
    console.AddField("PlayerControl.thrust", On(Car, [](P& p) { return p.thrust; }));
    console.AddField("PlayerControl.MaxX", On(Car, [](P& p) { return p.MaxX; }));
    console.AddField("PlayerControl.MinX", On(Car, [](P& p) { return p.MinX; }));
    console.AddField("PlayerControl.minBallCamDistance", On(Car, [](P& p) { return p.minBallCamDistance; }));
    console.AddField("PlayerControl.maxBallCamDistance", On(Car, [](P& p) { return p.maxBallCamDistance; }));
    console.AddField("PlayerControl.MaxZ", On(Car, [](P& p) { return p.MaxZ; }));
    console.AddField("PlayerControl.MinZ", On(Car, [](P& p) { return p.MinZ; }));
    console.AddField("PlayerControl.smoothnessTime", On(Car, [](P& p) { return p.smoothnessTime; }));

    console.AddField("CamController.CamSpeed", On(Rig, [](CamController& c) { return c.camSpeed(); }));
    console.AddField("CamController.drag", On(Rig, [](CamController& c) { return c.drag; }));

    using S = ObjectShake;
    console.AddField("ObjectShake.originPosition", On(CameraShake, [](S& s) { return Vec(s.origin()); }));
    console.AddField("ObjectShake.originRotation", On(CameraShake, [](S& s) {
                         // The scalar part w comes last, so no rotation reads as [0, 0, 0, 1].
                         const engine::Quaternion q = s.originTurn();
                         return Json::array({q.x, q.y, q.z, q.w});
                     }));
    console.AddField("ObjectShake.shake_decay", On(CameraShake, [](S& s) { return s.shake_decay; }));
    console.AddField("ObjectShake.shake_intensity", On(CameraShake, [](S& s) { return s.shake_intensity; }));
    console.AddField("ObjectShake.temp_shake_intensity", On(CameraShake, [](S& s) { return s.intensity(); }));
    console.AddField("ObjectShake.isShakeing", On(CameraShake, [](S& s) { return s.shaking(); }));
}

}  // namespace zestrun
