// Transform: where an object sits in the tree and in the world.
//
// Every GameObject owns exactly one Transform. It holds the local position,
// rotation and scale relative to the parent, the parent itself and the
// ordered children (a child's place among its siblings is its sibling
// index). World values are composed from the parents on request.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class GameObject;

enum class KeepWorld { Yes, No };

// What the window adds to a transform's local pose when it draws it. Rules,
// physics and the console never read it: they see the pose itself.
struct DrawnOffset {
    Vector3 position{};                            // added to the local position, in the parent's space
    Quaternion rotation = Quaternion::identity();  // turns the local rotation, in the parent's space
    Vector3 scale = Vector3::one();                // multiplies the local scale
    bool operator==(const DrawnOffset&) const = default;
};

// A world pose as the window draws it.
struct DrawnPose {
    Vector3 position{};
    Quaternion rotation{};
    Vector3 scale = Vector3::one();
};

// Who set an offset: the engine's motion between physics steps, or the game's look (a model's lean, a
// camera's punch). Each has its own, so neither undoes the other.
enum class DrawnLayer { Motion, Look };

class Transform final {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }

    // Local values, relative to the parent.
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalPosition(Vector3 p) {
        localPosition_ = p;
        Moved();
    }
    void setLocalRotation(Quaternion q) {
        localRotation_ = q;
        Moved();
    }
    void setLocalScale(Vector3 s) {
        localScale_ = s;
        Moved();
    }
    void setLocalEulerAngles(Vector3 e) { setLocalRotation(Quaternion::Euler(e)); }

    // World values.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setPosition(Vector3 p);
    void setRotation(Quaternion q);
    void setEulerAngles(Vector3 e) { setRotation(Quaternion::Euler(e)); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    void Translate(Vector3 worldOffset) { setPosition(position() + worldOffset); }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform* root();
    void SetParent(Transform* parent, KeepWorld keep = KeepWorld::Yes);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;  // null when out of range
    const std::vector<Transform*>& children() const { return children_; }
    Transform* Find(std::string_view name) const;  // direct child by name
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    bool IsChildOf(const Transform* other) const;  // true for itself too

    // Drawing only: the world pose the window draws, the local poses of this
    // transform and its parents moved by their offsets (as position(),
    // rotation() and lossyScale() when none has any).
    DrawnPose drawnPose() const;
    const DrawnOffset& drawnOffset(DrawnLayer layer) const;
    void setDrawnOffset(DrawnLayer layer, const DrawnOffset& offset);

    // Changes whenever the world placement may have changed: a local value
    // of this transform or of a parent was set, or the parent changed. Who
    // keeps what it computed from the placement (the physics world) compares
    // it instead of recomputing.
    std::uint64_t poseVersion() const { return poseVersion_; }

private:
    friend class GameObject;
    friend class Engine;
    void Detach();
    void Moved();  // a new pose version for this transform and everything below it
    // The local pose with the offsets applied, and a point of this space carried into the world that way.
    DrawnPose DrawnLocal() const;
    Vector3 DrawnPoint(Vector3 local) const;
    Quaternion DrawnRotation() const;
    Vector3 DrawnScale() const;

    GameObject* owner_ = nullptr;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_ = Vector3::one();
    std::uint64_t poseVersion_ = 1;
    // Only what is drawn moved has offsets: most transforms never make one.
    std::unique_ptr<DrawnOffset[]> drawn_;  // indexed by DrawnLayer
};

// Inline, and up the chain in a loop: the point stays in registers, where a
// call at every parent would pass it through memory (these two were a large
// part of a headless frame). The arithmetic is the same, in the same order.
inline Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = local;
    for (const Transform* t = this; t; t = t->parent_)
        p = t->localPosition_ + t->localRotation_ * Scale(t->localScale_, p);
    return p;
}

inline Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

}  // namespace engine
