/*
 * Works out world and drawn poses on request by walking the parent links, and edits those links.
 * World setters convert into the parent's space and go through the local setters, which raise the
 * pose version of the whole subtree. Drawn offsets stay outside that: setting one changes neither
 * the local pose nor the version. Each link is held twice, as the child's parent and in the
 * parent's child list, and both must change together.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

// Both compose from the root down, as parent->rotation() * localRotation_
// would: float products group differently the other way round. A loop over
// the chain keeps the values in registers where recursion passed them
// through memory; a chain deeper than any scene's is composed by recursion.
namespace {
constexpr int kChainInRegisters = 16;
}  // namespace

Quaternion Transform::rotation() const {
    const Transform* chain[kChainInRegisters];
    int n = 0;
    for (const Transform* t = this; t; t = t->parent_) {
        // A seventeenth link drops what was gathered and starts again from the parent with a fresh
        // array. With 18 transforms in the chain, two calls recurse and the third, 16 from the
        // root, runs the loop.
        if (n == kChainInRegisters) return parent_->rotation() * localRotation_;
        chain[n++] = t;
    }
    // The chain holds at least this transform, so the index is valid; the last entry is the root.
    Quaternion q = chain[--n]->localRotation_;
    while (n > 0) q = q * chain[--n]->localRotation_;
    return q;
}

// Multiplies scales axis by axis and ignores the rotations between parents, so a rotated child
// under an unevenly scaled parent gets an approximation.
Vector3 Transform::lossyScale() const {
    const Transform* chain[kChainInRegisters];
    int n = 0;
    for (const Transform* t = this; t; t = t->parent_) {
        if (n == kChainInRegisters) return Scale(parent_->lossyScale(), localScale_);
        chain[n++] = t;
    }
    Vector3 s = chain[--n]->localScale_;
    while (n > 0) s = Scale(s, chain[--n]->localScale_);
    return s;
}

void Transform::setPosition(Vector3 p) { setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

// World rotation is parent times local, so the parent's inverse goes on the left; quaternion
// products do not commute.
void Transform::setRotation(Quaternion q) { setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q); }

void Transform::Moved() {
    ++poseVersion_;
    for (Transform* child : children_) child->Moved();
}


// Undoes TransformPoint from the root down: subtract the position, turn back, then divide by the
// scale. With no rotation, position x 1 and scale 2, world x 5 gives local 2.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    const Vector3 unrotated = localRotation_.inverse() * (inParent - localPosition_);
    // A zero scale flattens its axis, so no local value can be recovered; 0 keeps infinities and
    // NaN out of the pose.
    auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

// ---------------------------------------------------------------------------
// Drawing

namespace {
const DrawnOffset kNoOffset{};
// Must cover every DrawnLayer value, since the layer is used directly as an index.
constexpr std::size_t kDrawnLayers = 2;
}  // namespace

const DrawnOffset& Transform::drawnOffset(DrawnLayer layer) const {
    return drawn_ ? drawn_[static_cast<std::size_t>(layer)] : kNoOffset;
}

void Transform::setDrawnOffset(DrawnLayer layer, const DrawnOffset& offset) {
    if (!drawn_) {
        // Clearing an offset that was never set allocates nothing. Once made, the array stays, and
        // the other layer starts at the identity.
        if (offset == kNoOffset) return;
        drawn_ = std::make_unique<DrawnOffset[]>(kDrawnLayers);
    }
    drawn_[static_cast<std::size_t>(layer)] = offset;
}

DrawnPose Transform::DrawnLocal() const {
    if (!drawn_) return {localPosition_, localRotation_, localScale_};
    const DrawnOffset& m = drawn_[static_cast<std::size_t>(DrawnLayer::Motion)];
    const DrawnOffset& l = drawn_[static_cast<std::size_t>(DrawnLayer::Look)];
    // Motion's turn is applied outside Look's, and both outside the local rotation.
    return {localPosition_ + m.position + l.position, m.rotation * l.rotation * localRotation_,
            Scale(Scale(localScale_, m.scale), l.scale)};
}

// The same composition as TransformPoint, rotation() and lossyScale(), on the drawn local poses.
Vector3 Transform::DrawnPoint(Vector3 local) const {
    const DrawnPose d = DrawnLocal();
    const Vector3 inParent = d.position + d.rotation * Scale(d.scale, local);
    return parent_ ? parent_->DrawnPoint(inParent) : inParent;
}

Quaternion Transform::DrawnRotation() const {
    const Quaternion local = drawn_ ? DrawnLocal().rotation : localRotation_;
    return parent_ ? parent_->DrawnRotation() * local : local;
}

Vector3 Transform::DrawnScale() const {
    const Vector3 local = drawn_ ? DrawnLocal().scale : localScale_;
    return parent_ ? Scale(parent_->DrawnScale(), local) : local;
}

DrawnPose Transform::drawnPose() const {
    const DrawnPose d = DrawnLocal();
    if (!parent_) return d;
    return {parent_->DrawnPoint(d.position), parent_->DrawnRotation() * d.rotation,
            Scale(parent_->DrawnScale(), d.scale)};
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// Changes only the links; raising the pose version and telling the owner are left to the caller,
// as SetParent does. The erase relies on this transform being in its parent's list.
void Transform::Detach() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, KeepWorld keep) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // World values and the active state have to be read while the old parent is still linked;
    // after Detach they would describe another place in the tree.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    const bool wasActive = owner_->activeInHierarchy();
    Detach();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keep == KeepWorld::Yes) {
        setPosition(worldPos);
        setRotation(worldRot);
        const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        auto safeDiv = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
        // Divides by the new parent's world scale: world 6 under a parent of 2 gives local 3.
        // Written directly, because the Moved call below covers it, and also the case where local
        // values are kept.
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
    }
    Moved();
    // Comes last, so the owner sees the finished links and pose along with its earlier active
    // state.
    owner_->OnHierarchyChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view name) const {
    for (Transform* child : children_)
        if (child->owner_->name() == name) return child;
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // The limit is the size after removal, so the index counts places among the other siblings.
    // Moving A to 2 in A, B, C leaves B, C, then inserts A at the end. The huge index from
    // SetAsLastSibling is clamped the same way.
    const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(s.size())));
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(at), this);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

}  // namespace engine
