// TriggerDispatcher: Bullet's dispatcher, without the narrowphase for a
// collider that lies wholly inside an upright box trigger.
//
// The camera's volume holds every obstacle ahead of the car, and Bullet
// would test each of them against it, box against box, at every step, only
// to find again what the bounds already show: an object whose bounds lie
// inside an unrotated box surely overlaps it. Such a pair is kept in `held`
// instead, for the world to note as touching after the step, and its
// collision algorithm is not run. Every other pair (partly inside, a rotated
// or round trigger, an empty shape, two solids) goes through Bullet as
// before, and so does a held pair's first meeting, which makes its algorithm
// and contact manifold: the manifolds come and go as they would without the
// shortcut, in the same order, and that order is the order in which the
// solver takes the bodies' contacts. A trigger has no contact response, so
// its stale points change nothing in the bodies' motion, and replays stay
// the same to the bit.
//
// Part of the physics world; internal to it.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include <utility>
#include <vector>

namespace engine {

class TriggerDispatcher final : public btCollisionDispatcher {
public:
    explicit TriggerDispatcher(btCollisionConfiguration* configuration);

    // The pairs of this step's collision detection that a trigger surely holds, in Bullet's pair order.
    // The world empties it when it has noted them.
    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> held;

    // True when `trigger` is an upright box trigger and the bounds of `other`'s convex shape, or compound
    // of convex shapes, lie wholly inside it (as the broadphase holds them, margins included).
    static bool SurelyHolds(const btCollisionObject& trigger, const btBroadphaseProxy& other);

private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
};

}  // namespace engine
