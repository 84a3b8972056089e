#include "engine/physics/trigger_dispatcher.h"

#include <BulletCollision/BroadphaseCollision/btBroadphaseProxy.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>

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

// Touches whatever holds its bounds: a convex shape, or a compound of them
// (each child's bounds lie inside the compound's). An empty shape touches nothing.
bool Solid(const btCollisionShape* shape) {
    if (!shape) return false;
    if (shape->isConvex()) return true;
    if (!shape->isCompound()) return false;
    const auto* compound = static_cast<const btCompoundShape*>(shape);
    if (compound->getNumChildShapes() == 0) return false;
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        if (!compound->getChildShape(i)->isConvex()) return false;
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
    if (!held || !Solid(held->getCollisionShape())) return false;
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
    // A pair meets Bullet's test once, when its algorithm is made: Bullet's
    // contact manifolds then come and go as they would, and their order (which
    // orders the solver's contacts) is the same as without the shortcut.
    if (pair.m_algorithm && (SurelyHolds(*o0, *pair.m_pProxy1) || SurelyHolds(*o1, *pair.m_pProxy0))) {
        // Noted whether or not the two are awake: asleep, Bullet would keep the touch it had.
        static_cast<TriggerDispatcher&>(dispatcher).held.emplace_back(o0, o1);
        return;
    }
    defaultNearCallback(pair, dispatcher, info);
}

}  // namespace engine
