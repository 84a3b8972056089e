// Component: a piece of data or behaviour attached to one scene object.
//
// Components are looked up on their object by type. Each concrete component
// can be copied when a template object is instantiated: derive through
// `Cloneable<Derived, Base>`, which copies the component with its copy
// constructor; a component whose fields point at objects of the copied
// template overrides OnCloned() and remaps them through the CloneMap.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/core/handle.h"

namespace engine {

class GameObject;
class Transform;

// Source-to-copy table of one Instantiate: every object and component of the
// template tree maps to its copy.
class CloneMap {
public:
    void Add(const Object* source, Object* copy) { map_[source] = copy; }

    // The copy of `source` when it belongs to the copied tree, else `source`.
    template <class T>
    T* Remap(T* source) const {
        if (!source) return nullptr;
        const auto it = map_.find(source);
        return it == map_.end() ? source : static_cast<T*>(it->second);
    }
    template <class T>
    Handle<T> Remap(const Handle<T>& source) const {
        return Handle<T>(Remap(source.get()));
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

class Component : public Object {
public:
    Component() = default;
    Component(const Component&) : Object() {}
    ~Component() override = default;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;

    template <class T>
    T* GetComponent() const;

    // A copy of this component for an instantiated object, not yet attached.
    virtual std::unique_ptr<Component> Clone() const = 0;
    // Called on the copy once the whole tree is copied.
    virtual void OnCloned(const CloneMap& map) {}

    bool destroyRequested() const { return destroyRequested_; }
    std::uint64_t attachOrder() const { return attachOrder_; }  // rises with every component attached

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    std::uint64_t attachOrder_ = 0;
    bool destroyRequested_ = false;
};

template <class Derived, class Base = Component>
class Cloneable : public Base {
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine
