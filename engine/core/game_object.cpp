/*
 * Keeps the cached activeInHierarchy_ flag in step with the tree. A switch, a hierarchy change or
 * a template mark recomputes it from the parent's flag and passes any change down to the children;
 * the first two then report the earlier state to the engine.
 */
#include "engine/core/game_object.h"

#include "engine/core/engine.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }

GameObject::GameObject(Engine* engine, std::string name) : engine_(engine), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform_.parent();
    const bool active = activeSelf_ && !template_ && (!parent || parent->gameObject()->activeInHierarchy_);
    if (active == activeInHierarchy_) return;  // nothing below changes either
    activeInHierarchy_ = active;
    ++engine_->activationEpoch_;
    for (Transform* child : transform_.children()) child->gameObject()->RefreshActiveInHierarchy();
}

void GameObject::SetTemplate(bool isTemplate) {
    template_ = isTemplate;
    RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    // Read before the refresh overwrites it. Under an inactive parent it is false both before and
    // after the switch.
    const bool was = activeInHierarchy_;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
    engine_->OnActivationChanged(*this, was);
}

void GameObject::OnHierarchyChanged(bool wasActiveInHierarchy) {
    RefreshActiveInHierarchy();
    engine_->OnActivationChanged(*this, wasActiveInHierarchy);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    component->attachOrder_ = engine_->nextOrder_++;
    // Taken before the move below, which leaves component null; the object itself stays where it
    // is.
    Component* raw = component.get();
    components_.push_back(std::move(component));
    engine_->OnComponentAdded(*raw);
}

}  // namespace engine
