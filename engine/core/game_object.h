// GameObject: one node of the scene tree.
//
// An object has a name, a tag, its own active flag, a Transform (parent,
// ordered children, local and world placement) and components looked up by
// type. It is active in the hierarchy when it and all its parents are active;
// behaviours receive their callbacks only then. Objects are created and
// destroyed through the Engine: destruction is a request that takes effect
// at the end of the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class Engine;

class GameObject final : public Object {
public:
    GameObject(Engine* engine, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    Engine& engine() const { return *engine_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    // Kept up to date as objects are switched, reparented and copied.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // A template is never active in the hierarchy: it exists to be copied.
    bool isTemplate() const { return template_; }
    bool destroyRequested() const { return destroyRequested_; }
    std::uint64_t creationOrder() const { return creationOrder_; }  // rises with every object made

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) return t;
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) found.push_back(t);
        return found;
    }

    // The first T on this object or its nearest parent.
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* found = t->gameObject()->GetComponent<T>()) return found;
        return nullptr;
    }

    // The first T on this object or below it, depth first in sibling order.
    enum class Inactive { Skip, Include };
    template <class T>
    T* GetComponentInChildren(Inactive inactive = Inactive::Skip) const {
        if (inactive == Inactive::Skip && !activeInHierarchy() && !template_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const Transform* child : transform_.children())
            if (T* t = child->gameObject()->GetComponentInChildren<T>(inactive)) return t;
        return nullptr;
    }

    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, Inactive inactive = Inactive::Skip) const {
        if (inactive == Inactive::Skip && !activeInHierarchy() && !template_) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (const Transform* child : transform_.children())
            child->gameObject()->GetComponentsInChildren<T>(out, inactive);
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend class Transform;
    void Attach(std::unique_ptr<Component> component);
    void OnHierarchyChanged(bool wasActiveInHierarchy);
    void RefreshActiveInHierarchy();  // this object and everything below it
    void SetTemplate(bool isTemplate);

    Engine* engine_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    Transform transform_{this};
    std::vector<std::unique_ptr<Component>> components_;
    std::uint64_t creationOrder_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;  // it and all its parents are active, and none is a template
    bool template_ = false;
    bool survivesLoad_ = false;
    bool destroyRequested_ = false;
};

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}

}  // namespace engine
