// ContactBook: which colliders touch, from one physics step to the next.
//
// The world notes, after each step, every pair of colliders that Bullet
// holds contact points for. The book compares them with the pairs of the
// step before and turns the difference into events: a solid pair that
// starts touching gives OnCollisionEnter to both sides, a pair with a
// trigger gives OnTriggerEnter when it starts and OnTriggerExit when it
// ends, each exactly once. A pair starts on a close point and lasts while
// any point is kept, so a body resting on the road does not touch it anew
// at every step.
//
// Events are queued first and delivered after, so callbacks may destroy or
// switch off anything: an enter whose party is off or gone by its turn is
// dropped (and the pair forgotten, so that a later touch counts as new); an
// exit reaches only the sides that heard the enter. Part of the physics
// world; it knows nothing of Bullet.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/contact.h"
#include "engine/core/math.h"

namespace engine {

class Collider;

class ContactBook final {
public:
    // One collider as the book sees it.
    struct Party {
        std::uint32_t id = 0;  // orders the pairs: the same scene gives the same order
        Collider* collider = nullptr;
        bool trigger = false;
        Vector3 velocity{};  // just before the step
    };
    using Source = const void*;  // what the world found the pair in (a contact manifold)
    // Appends the contact points of `source` between the colliders `a` and `b`, normals toward `a`.
    using Gatherer = std::function<void(Source source, std::uint32_t a, std::uint32_t b, std::vector<ContactPoint>&)>;

    // During a step's collection: `close` when a point of the pair is near enough to touch.
    void Note(const Party& x, const Party& y, bool close, Source source);
    // Ends the collection: compares with the last step and queues the events.
    void EndStep(const Gatherer& gather);
    // Delivers the queued events, in pair order.
    void Deliver();
    // At the end of the frame: exits owed to parties that are about to be deleted, delivered now.
    void ReleaseGone();
    // A collider left for good: its pairs go without events.
    void Forget(std::uint32_t id);

    std::size_t pairCount() const { return pairs_.size(); }

private:
    struct Pair {
        std::uint64_t key = 0;
        Party a;  // the lower id
        Party b;
        bool trigger = false;
        bool enteredA = false;  // a heard OnTriggerEnter, so it hears the exit
        bool enteredB = false;
    };
    struct Noted {
        std::uint64_t key = 0;
        std::uint32_t order = 0;  // keeps the world's order within a pair
        Party a;
        Party b;
        Source source = nullptr;
        bool close = false;
    };
    struct Sorted {
        std::uint64_t key = 0;
        std::uint32_t order = 0;  // the note's place in `notes_`
    };
    enum class Kind : std::uint8_t { Collision, TriggerEnter, TriggerExit };
    struct Event {
        Kind kind = Kind::Collision;
        std::uint64_t key = 0;
        Party a;
        Party b;
        bool toA = true;
        bool toB = true;
        std::vector<ContactPoint> contactsA;  // normals toward a
    };

    void DeliverAll(std::vector<Event>& events);
    Pair* Find(std::uint64_t key);
    void Drop(std::uint64_t key);

    std::vector<Pair> pairs_;  // sorted by key
    std::vector<Pair> next_;   // the pairs being made by EndStep; kept for its storage
    std::vector<Noted> notes_;   // in the order the world noted them
    std::vector<Sorted> sorted_;  // their keys in pair order; kept for its storage
    std::vector<Event> queued_;
};

}  // namespace engine
