// Broadphase groups: which kinds of object may pair at all. Nothing static
// pairs with anything static (a coin lying on the road is no event), a
// kinematic body ignores static colliders and other kinematic bodies, and
// triggers ignore each other: the coins inside the camera's volume would
// otherwise cost a deep-penetration test each at every step, for nothing.
//
// Internal to the physics world; a benchmark's bare Bullet baseline uses the
// same table so that both worlds pair the same objects.
#pragma once

namespace engine::physics_groups {

enum Group : int {
    kDynamicGroup = 1 << 0,
    kKinematicGroup = 1 << 1,
    kStaticGroup = 1 << 2,
    kStaticTriggerGroup = 1 << 3,
    kBodyTriggerGroup = 1 << 4,
};
constexpr int kAllGroups = kDynamicGroup | kKinematicGroup | kStaticGroup | kStaticTriggerGroup | kBodyTriggerGroup;

// The groups an object of `group` may pair with.
constexpr int MaskOf(int group) {
    switch (group) {
        case kKinematicGroup:
            return kDynamicGroup | kStaticTriggerGroup | kBodyTriggerGroup;
        case kStaticGroup:
            return kDynamicGroup | kBodyTriggerGroup;
        case kStaticTriggerGroup:
            return kDynamicGroup | kKinematicGroup;
        case kBodyTriggerGroup:
            return kDynamicGroup | kKinematicGroup | kStaticGroup;
        default:
            return kAllGroups;
    }
}

}  // namespace engine::physics_groups
