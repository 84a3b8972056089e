// ComponentRegistry: the scene's components by the type they are looked up as.
//
// FindObjectOfType<T>, FindObjectsOfType<T> and the main camera are answered
// from here instead of a walk over every object. A list is made the first
// time a type is looked up (one pass over the scene) and is then kept as
// components come and go: a component joins every list whose type it is when
// it is attached, and leaves them just before it is deleted. Each list is in
// scene order, the order a walk over the objects would meet them: objects in
// creation order, then the components of one object in the order they were
// added. Beside all its members, each list keeps those on objects active in
// the hierarchy, made again whenever the engine's activation epoch has moved
// (objects switch rarely: a few frames a minute), so that a look-up does not
// step over the templates' components. The engine's look-ups still skip what
// is inactive or about to go, as a walk would.
//
// Which lists a component belongs to depends on its class alone: it is
// worked out once per class (a scene load attaches thousands of components
// of a few dozen classes), not once per component and list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"

namespace engine {

class GameObject;

class ComponentRegistry final {
public:
    using Matcher = bool (*)(const Component&);

    // The index of the list for type T (the same in every registry).
    template <class T>
    static std::size_t IndexOf() {
        static const std::size_t index = nextIndex_++;
        return index;
    }
    template <class T>
    static bool IsA(const Component& c) {
        return dynamic_cast<const T*>(&c) != nullptr;
    }

    // The components that are a T on objects active in the hierarchy at
    // `activationEpoch` (and maybe a few more), in scene order; `objects`
    // fills the list the first time it is asked for.
    template <class T>
    const std::vector<Component*>& ActiveOf(const std::vector<std::unique_ptr<GameObject>>& objects,
                                            std::uint64_t activationEpoch) {
        return Active(IndexOf<T>(), &IsA<T>, objects, activationEpoch);
    }

    // Scene order: the object's place in creation order, then the component's on it.
    static bool Before(const Component* a, const Component* b);

    void Add(Component& c);     // just attached to its object
    void Remove(Component& c);  // about to be deleted

private:
    struct Entry {
        Matcher matches = nullptr;  // null: not asked for yet
        std::vector<Component*> members;
        std::vector<Component*> active;  // the members on active objects, as of `activeEpoch`
        std::uint64_t activeEpoch = 0;
        bool activeMade = false;
    };
    // The lists a class of component belongs to, among the first `checked` lists made.
    struct Kind {
        std::size_t checked = 0;
        std::vector<std::size_t> lists;
    };
    const std::vector<Component*>& Active(std::size_t index, Matcher matches,
                                          const std::vector<std::unique_ptr<GameObject>>& objects,
                                          std::uint64_t activationEpoch);
    const std::vector<std::size_t>& ListsOf(const Component& c);

    static inline std::size_t nextIndex_ = 0;
    std::vector<Entry> lists_;
    std::vector<std::size_t> made_;  // the lists asked for so far, in the order they were made
    // By the class's type_info: a class seen through two of them is only worked out twice.
    std::unordered_map<const std::type_info*, Kind> kinds_;
};

}  // namespace engine
