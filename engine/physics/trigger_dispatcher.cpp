#include "engine/physics/trigger_dispatcher.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>

namespace engine {
namespace {

bool IsTrigger(const btCollisionObject& o) { return o.getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE; }

// Exactly the identity, as an unrotated object's quaternion gives it: then the box's bounds are the box.
bool Upright(const btMatrix3x3& m) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (m[r][c] != (r == c ? btScalar(1) : btScalar(0))) return false;
    return true;
}

}  // namespace

TriggerDispatcher::TriggerDispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration) {
    setNearCallback(&TriggerDispatcher::NearCallback);
}

bool TriggerDispatcher::SurelyHolds(const btCollisionObject& trigger, const btBroadphaseProxy& other) {
    const btCollisionShape* shape = trigger.getCollisionShape();
    if (!IsTrigger(trigger) || !shape || shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    const auto* held = static_cast<const btCollisionObject*>(other.m_clientObject);
    // A compound's children may leave parts of its bounds empty, and an empty shape touches nothing.
    if (!held || !held->getCollisionShape() || !held->getCollisionShape()->isConvex()) return false;
    const btTransform& t = trigger.getWorldTransform();
    if (!Upright(t.getBasis())) return false;
    const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    const btVector3 lo = t.getOrigin() - half;
    const btVector3 hi = t.getOrigin() + half;
    for (int axis = 0; axis < 3; ++axis)
        if (!(other.m_aabbMin[axis] > lo[axis] && other.m_aabbMax[axis] < hi[axis])) return false;
    return true;
}

void TriggerDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                     const btDispatcherInfo& info) {
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (SurelyHolds(*o0, *pair.m_pProxy1) || SurelyHolds(*o1, *pair.m_pProxy0)) {
        // Noted whether or not the two are awake: asleep, Bullet would keep the touch it had.
        static_cast<TriggerDispatcher&>(dispatcher).held.emplace_back(o0, o1);
        return;
    }
    defaultNearCallback(pair, dispatcher, info);
}

}  // namespace engine
