/*
 * Turns the contact points a physics step reports into enter, exit and collision callbacks on the
 * objects' behaviours. Note collects points during the step, EndStep compares them with the pairs
 * kept from the step before and queues events, and Deliver sends these once the comparison is
 * over. ReleaseGone and Forget take out pairs whose colliders are going, the first telling the
 * other side, the second silently. pairs_ stays sorted by key throughout, which both the merge in
 * EndStep and the binary search in Find rely on.
 */
#include "engine/physics/contact_book.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace engine {
namespace {

// The smaller id goes in the high half, so both orders give one key: ids 7 and 3 make (3 << 32) |
// 7 = 12884901895 either way.
std::uint64_t PairKey(std::uint32_t x, std::uint32_t y) {
    return (std::uint64_t{std::min(x, y)} << 32) | std::max(x, y);
}

// Can take part in a new contact: switched on, on an active object, neither going.
bool Present(const Collider& c) {
    const GameObject* o = c.gameObject();
    return !c.destroyRequested() && c.enabled() && !o->destroyRequested() && o->activeInHierarchy();
}

// Narrower than Present: a collider that is merely switched off is not gone, and can still be told
// of an exit.
bool Gone(const Collider& c) { return c.destroyRequested() || c.gameObject()->destroyRequested(); }

// Calls `fn` on every live behaviour of `o`, on a copy of the list: a callback may add components.
template <class Fn>
void SendTo(GameObject& o, Fn&& fn) {
    const std::vector<Behaviour*> receivers = o.GetComponents<Behaviour>();
    for (Behaviour* b : receivers)
        if (!o.destroyRequested() && !b->destroyRequested() && b->isActiveAndEnabled()) fn(*b);
}

}  // namespace

// Stores the party with the lower id as a, matching PairKey, so a pair keeps its sides from step
// to step whichever way round it is reported.
void ContactBook::Note(const Party& x, const Party& y, bool close, Source source) {
    const bool xFirst = x.id < y.id;
    const std::uint64_t key = PairKey(x.id, y.id);
    // Compares with the last note alone, which is enough for points reported in a row. The same
    // pair from another source gets its own note, and EndStep joins them by key.
    if (!notes_.empty() && notes_.back().key == key && notes_.back().source == source) {
        notes_.back().close = notes_.back().close || close;  // another point of the same manifold
        return;
    }
    notes_.push_back({key, static_cast<std::uint32_t>(notes_.size()), xFirst ? x : y, xFirst ? y : x, source, close});
}

// Merges two lists sorted by key, this step's notes and the kept pairs. With notes for keys 5 and
// 9 and pairs 5 and 7, 5 goes on touching, 7 has ended and 9 is new.
void ContactBook::EndStep(const Gatherer& gather) {
    // The notes of one pair keep the order the world found them in. Their
    // keys are sorted, not the notes themselves, which are six times larger.
    std::vector<Sorted>& sorted = sorted_;
    sorted.clear();
    for (const Noted& n : notes_) sorted.push_back({n.key, n.order});
    std::sort(sorted.begin(), sorted.end(),
              [](const Sorted& l, const Sorted& r) { return l.key != r.key ? l.key < r.key : l.order < r.order; });
    auto note = [this, &sorted](std::size_t k) -> const Noted& { return notes_[sorted[k].order]; };
    std::vector<Pair>& next = next_;
    next.clear();
    // Stands in for the key of a list that has run out, so it compares above the keys left in the
    // other and these are worked off as ended or new.
    constexpr std::uint64_t kEnd = std::numeric_limits<std::uint64_t>::max();
    std::size_t i = 0, j = 0;
    while (i < sorted.size() || j < pairs_.size()) {
        const std::uint64_t noted = i < sorted.size() ? sorted[i].key : kEnd;
        const std::uint64_t kept = j < pairs_.size() ? pairs_[j].key : kEnd;
        if (noted > kept) {  // no longer touching
            const Pair& gone = pairs_[j++];
            // An exit goes to a side that was told of the enter, so a pair that ended before
            // delivery reached it makes none.
            if (gone.trigger && (gone.enteredA || gone.enteredB))
                queued_.push_back({Kind::TriggerExit, gone.key, gone.a, gone.b, gone.enteredA, gone.enteredB, {}});
            continue;
        }
        const std::size_t first = i;
        bool close = false;
        for (; i < sorted.size() && sorted[i].key == noted; ++i) close = close || note(i).close;
        if (noted == kept) {  // still touching; the velocities are this step's
            // `close` is not asked for here: a pair once touching lasts while it is noted at all,
            // so a small gap does not end it and start it again. The copy carries the entered
            // flags over.
            next.push_back(pairs_[j++]);
            next.back().a = note(first).a;
            next.back().b = note(first).b;
            continue;
        }
        if (!close) continue;  // near, not touching yet
        const Noted& n = note(first);
        const bool trigger = n.a.trigger || n.b.trigger;
        // Keys come up in rising order, so appending keeps the list sorted.
        next.push_back({noted, n.a, n.b, trigger, false, false});
        Event e{trigger ? Kind::TriggerEnter : Kind::Collision, noted, n.a, n.b, true, true, {}};
        if (!trigger)
            for (std::size_t k = first; k < i; ++k)
                if (k == first || note(k).source != note(k - 1).source)  // a compound's points come once
                    gather(note(k).source, n.a.id, n.b.id, e.contactsA);
        queued_.push_back(std::move(e));
    }
    pairs_.swap(next);
    notes_.clear();
}

void ContactBook::Deliver() {
    // Taken out first, so an event queued while the callbacks run waits for the next Deliver.
    std::vector<Event> events = std::move(queued_);
    queued_.clear();
    DeliverAll(events);
}

// Must run while the colliders marked for destruction still exist, as it reads them. Exits are
// sent after the erase, so callbacks cannot change pairs_ under it; DeliverAll then skips the side
// that is gone.
void ContactBook::ReleaseGone() {
    std::vector<Event> exits;
    std::erase_if(pairs_, [&exits](const Pair& p) {
        if (!Gone(*p.a.collider) && !Gone(*p.b.collider)) return false;
        if (p.trigger && (p.enteredA || p.enteredB))
            exits.push_back({Kind::TriggerExit, p.key, p.a, p.b, p.enteredA, p.enteredB, {}});
        return true;
    });
    DeliverAll(exits);
}

// Compares ids alone and does not touch the colliders.
void ContactBook::Forget(std::uint32_t id) {
    std::erase_if(pairs_, [id](const Pair& p) { return p.a.id == id || p.b.id == id; });
    std::erase_if(queued_, [id](const Event& e) { return e.a.id == id || e.b.id == id; });
}

// The pointer is good until pairs_ next changes, so it is looked up afresh after callbacks.
ContactBook::Pair* ContactBook::Find(std::uint64_t key) {
    const auto it =
        std::lower_bound(pairs_.begin(), pairs_.end(), key, [](const Pair& p, std::uint64_t k) { return p.key < k; });
    return it != pairs_.end() && it->key == key ? &*it : nullptr;
}

void ContactBook::Drop(std::uint64_t key) {
    if (Pair* p = Find(key)) pairs_.erase(pairs_.begin() + (p - pairs_.data()));
}

void ContactBook::DeliverAll(std::vector<Event>& events) {
    for (Event& e : events) {
        Collider& ca = *e.a.collider;
        Collider& cb = *e.b.collider;
        GameObject& oa = *ca.gameObject();
        GameObject& ob = *cb.gameObject();
        if (e.kind == Kind::TriggerExit) {
            if (e.toA && !Gone(ca)) SendTo(oa, [&cb](Behaviour& b) { b.OnTriggerExit(cb); });
            if (e.toB && !Gone(cb)) SendTo(ob, [&ca](Behaviour& b) { b.OnTriggerExit(ca); });
            continue;
        }
        // An earlier callback of this step may have switched off or removed a party.
        if (!Present(ca) || !Present(cb)) {
            // With the pair forgotten, the next step that finds the two touching treats them as
            // new, so an enter that could not be delivered now can come later.
            Drop(e.key);
            continue;
        }
        if (e.kind == Kind::Collision) {
            // Each side gets the other's velocity relative to its own view: with a at 5 and b at 2
            // along an axis, a is given 3 and b is given -3. The normals are turned round for b
            // likewise.
            const Collision forA{&ob, &cb, e.a.velocity - e.b.velocity, e.contactsA};
            SendTo(oa, [&forA](Behaviour& b) { b.OnCollisionEnter(forA); });
            // The callbacks just run may have switched cb off or removed it.
            if (!Present(cb)) continue;
            Collision forB{&oa, &ca, e.b.velocity - e.a.velocity, std::move(e.contactsA)};
            for (ContactPoint& c : forB.contacts) c.normal = -c.normal;
            SendTo(ob, [&forB](Behaviour& b) { b.OnCollisionEnter(forB); });
            continue;
        }
        SendTo(oa, [&cb](Behaviour& b) { b.OnTriggerEnter(cb); });
        // Marked side by side as each is told, since these flags decide who hears the exit. The
        // pair may have been removed by a callback, hence the null check.
        if (Pair* p = Find(e.key)) p->enteredA = true;
        if (!Present(cb)) continue;
        SendTo(ob, [&ca](Behaviour& b) { b.OnTriggerEnter(ca); });
        if (Pair* p = Find(e.key)) p->enteredB = true;
    }
}

}  // namespace engine
