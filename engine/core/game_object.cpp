#include "engine/core/game_object.h"

#include "engine/core/engine.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }

GameObject::GameObject(Engine* engine, std::string name) : engine_(engine), name_(std::move(name)) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        const GameObject* g = t->gameObject();
        if (!g->activeSelf_ || g->template_) return false;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    const bool was = activeInHierarchy();
    activeSelf_ = active;
    engine_->OnActivationChanged(*this, was);
}

void GameObject::OnHierarchyChanged(bool wasActiveInHierarchy) { engine_->OnActivationChanged(*this, wasActiveInHierarchy); }

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    Component* raw = component.get();
    components_.push_back(std::move(component));
    engine_->OnComponentAdded(*raw);
}

}  // namespace engine
