// ClassCast<T>: a component seen as a T, as dynamic_cast would see it, with
// the answer kept per class.
//
// The systems hear of every component attached to the scene or taken out of
// it: a scene load brings thousands, of a few dozen classes. dynamic_cast
// pays a walk over the class's bases, comparing type names, each time; this
// pays it once a class and then a look-up by the class's type_info.
// Keyed by the type_info's address: a class seen through two of them is
// only worked out twice. T must be a class derived from Component without a
// virtual base.
#pragma once

#include <typeinfo>
#include <unordered_map>

#include "engine/core/component.h"

namespace engine {

template <class T>
class ClassCast final {
public:
    T* operator()(Component& c) { return IsA(c) ? static_cast<T*>(&c) : nullptr; }
    const T* operator()(const Component& c) { return IsA(c) ? static_cast<const T*>(&c) : nullptr; }

private:
    bool IsA(const Component& c) {
        const auto [it, fresh] = isA_.try_emplace(&typeid(c), false);
        if (fresh) it->second = dynamic_cast<const T*>(&c) != nullptr;
        return it->second;
    }

    std::unordered_map<const std::type_info*, bool> isA_;
};

}  // namespace engine
