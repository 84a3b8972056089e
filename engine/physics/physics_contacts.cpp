// The physics world on Bullet: the step's contacts and trigger overlaps, noted in the contact book.
#include <cstdint>
#include <vector>

#include "physics_local.h"

namespace engine {
using namespace bullet;  // NOLINT: the world's own types

namespace {

// A pair starts touching when a contact point comes closer than this, and
// stays touching while Bullet keeps any point between the two (it drops them
// once they are a breaking distance apart): resting bodies jitter by less
// than that, so a box on the road does not touch it again at every step.
constexpr btScalar kTouchingDistance = 0.005f;

ContactBook::Party PartyOf(const Slot& s) {
    return {s.id, s.collider, s.built.trigger, s.actor->bodyInWorld() ? s.actor->velocityBefore : Vector3{}};
}

// The points of manifold `m` between the colliders `a` and `b` (a compound's
// manifold may hold several pairs), normals toward `a`.
void GatherContacts(const btPersistentManifold& m, std::uint32_t a, std::uint32_t b, std::vector<ContactPoint>& out) {
    for (int p = 0; p < m.getNumContacts(); ++p) {
        const btManifoldPoint& pt = m.getContactPoint(p);
        if (pt.getDistance() >= kTouchingDistance) continue;
        const Slot* s0 = SlotOf(m.getBody0(), pt.m_index0);
        const Slot* s1 = SlotOf(m.getBody1(), pt.m_index1);
        if (!s0 || !s1 || !((s0->id == a && s1->id == b) || (s0->id == b && s1->id == a))) continue;
        // Bullet's normal points from body 1 toward body 0.
        const Vector3 normal = FromBt(pt.m_normalWorldOnB) * (s0->id == a ? 1.0f : -1.0f);
        out.push_back({FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f), normal});
    }
}

bool IsCompoundBody(const btCollisionObject* o) {
    return o->getUserIndex() == kBodyUser && static_cast<const Actor*>(o->getUserPointer())->compound;
}

}  // namespace

void PhysicsWorld::Impl::Collect() {
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        if (!IsCompoundBody(m->getBody0()) && !IsCompoundBody(m->getBody1())) {
            // One collider each side, the usual case: one note for the whole manifold.
            const Slot* s0 = SlotOf(m->getBody0(), -1);
            const Slot* s1 = SlotOf(m->getBody1(), -1);
            if (!s0 || !s1 || s0->actor == s1->actor) continue;
            bool close = false;
            for (int p = 0; p < m->getNumContacts() && !close; ++p)
                close = m->getContactPoint(p).getDistance() < kTouchingDistance;
            book.Note(PartyOf(*s0), PartyOf(*s1), close, m);
            continue;
        }
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            const Slot* s0 = SlotOf(m->getBody0(), pt.m_index0);
            const Slot* s1 = SlotOf(m->getBody1(), pt.m_index1);
            if (!s0 || !s1 || s0->actor == s1->actor) continue;
            book.Note(PartyOf(*s0), PartyOf(*s1), pt.getDistance() < kTouchingDistance, m);
        }
    }
    // The pairs a trigger surely holds, whose test was skipped: touching, as the test would have found.
    // Each collider of a compound body is in the trigger: its bounds lie inside the body's.
    for (const auto& [o0, o1] : dispatcher.held) {
        const int n0 = IsCompoundBody(o0) ? static_cast<int>(ActorOf(o0)->bodySlots.size()) : 1;
        const int n1 = IsCompoundBody(o1) ? static_cast<int>(ActorOf(o1)->bodySlots.size()) : 1;
        for (int c0 = 0; c0 < n0; ++c0)
            for (int c1 = 0; c1 < n1; ++c1) {
                const Slot* s0 = SlotOf(o0, c0);
                const Slot* s1 = SlotOf(o1, c1);
                if (s0 && s1 && s0->actor != s1->actor) book.Note(PartyOf(*s0), PartyOf(*s1), true, nullptr);
            }
    }
    dispatcher.held.clear();
    book.EndStep([](ContactBook::Source source, std::uint32_t a, std::uint32_t b, std::vector<ContactPoint>& out) {
        GatherContacts(*static_cast<const btPersistentManifold*>(source), a, b, out);
    });
}

}  // namespace engine
