/*
 * Keeps lists of components by looked-up type, sorted so that lookups and removals can rely on
 * binary search. A lookup goes through Active, which fills a type's list on first use and rebuilds
 * its active subset when the epoch differs. Add and Remove then keep the lists already made up to
 * date, using ListsOf to find which ones concern a component's class.
 */
#include "engine/core/component_registry.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

bool ComponentRegistry::Before(const Component* a, const Component* b) {
    const std::uint64_t oa = a->gameObject()->creationOrder();
    const std::uint64_t ob = b->gameObject()->creationOrder();
    return oa != ob ? oa < ob : a->attachOrder() < b->attachOrder();
}

namespace {

void InsertSorted(std::vector<Component*>& m, Component& c) {
    if (m.empty() || ComponentRegistry::Before(m.back(), &c))
        m.push_back(&c);  // the usual case: a new object's component comes last
    else
        m.insert(std::upper_bound(m.begin(), m.end(), &c, ComponentRegistry::Before), &c);
}

void EraseSorted(std::vector<Component*>& m, Component& c) {
    const auto it = std::lower_bound(m.begin(), m.end(), &c, ComponentRegistry::Before);
    if (it != m.end() && *it == &c) m.erase(it);
}

}  // namespace

// The returned reference lasts only until a lookup with a higher index grows lists_; Add and
// Remove edit the same vector in place.
const std::vector<Component*>& ComponentRegistry::Active(std::size_t index, Matcher matches,
                                                         const std::vector<std::unique_ptr<GameObject>>& objects,
                                                         std::uint64_t activationEpoch) {
    if (index >= lists_.size()) lists_.resize(index + 1);
    Entry& entry = lists_[index];
    if (!entry.matches) {
        entry.matches = matches;
        made_.push_back(index);
        for (const auto& o : objects)  // creation order, so the list comes out sorted
            for (const auto& c : o->components())
                if (matches(*c)) entry.members.push_back(c.get());
    }
    // activeEpoch starts at 0, so without activeMade a first lookup at epoch 0 would return an
    // unbuilt list.
    if (!entry.activeMade || entry.activeEpoch != activationEpoch) {
        entry.active.clear();
        for (Component* c : entry.members)
            if (c->gameObject()->activeInHierarchy()) entry.active.push_back(c);
        entry.activeEpoch = activationEpoch;
        entry.activeMade = true;
    }
    return entry.active;
}

const std::vector<std::size_t>& ComponentRegistry::ListsOf(const Component& c) {
    Kind& kind = kinds_[&typeid(c)];
    // Tests only lists made since this class was last seen: with checked at 2 and three lists
    // made, just made_[2] is matched.
    for (; kind.checked < made_.size(); ++kind.checked) {
        const std::size_t index = made_[kind.checked];
        if (lists_[index].matches(c)) kind.lists.push_back(index);
    }
    return kind.lists;
}

void ComponentRegistry::Add(Component& c) {
    for (const std::size_t index : ListsOf(c)) {
        Entry& entry = lists_[index];
        InsertSorted(entry.members, c);
        // One on an inactive object joins `active` when an activation moves the epoch.
        if (c.gameObject()->activeInHierarchy()) InsertSorted(entry.active, c);
    }
}

void ComponentRegistry::Remove(Component& c) {
    for (const std::size_t index : ListsOf(c)) {
        EraseSorted(lists_[index].members, c);
        // Tried whatever the object's state now: it may have been deactivated since `active` was
        // built, and a pointer left there would dangle.
        EraseSorted(lists_[index].active, c);
    }
}

}  // namespace engine
