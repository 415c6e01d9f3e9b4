// The 3D backend's contacts: which collision objects may pair, and after each step the touching
// pairs turned into enter, stay, leave and collision events.
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/BulletWorld.h"

namespace eng::detail {

namespace {

// Bullet's group and mask first (which kinds of object push each other), then the game's collision
// layers, then one rule of ours: parts of one owner never pair. The filter is asked only when two
// bounding boxes begin to overlap, so a layer change takes the object out of the broadphase and
// puts it back (see relayer).
// One body, or the object carrying static colliders: its parts never pair with each other. A
// collider's own object is re-made whenever its body changes, so `body` is the one it was built for.
struct Layers {
    int group;
    int mask;
    const void* owner;
};
bool layersOf(const btCollisionObject* o, Layers& out) {
    if (const BodyProxy* b = bodyRecordOf(o)) {
        out = {b->group, b->mask, b};
        return true;
    }
    if (btRigidBody::upcast(o)) return false;
    const ColliderProxy* c = ownRecordOf(o);
    if (!c) return false;
    out = {c->group, c->mask, c->body ? static_cast<const void*>(c->body) : c->object};
    return true;
}

class OwnerFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        Layers t0, t1;
        if (!layersOf(static_cast<const btCollisionObject*>(p0->m_clientObject), t0) ||
            !layersOf(static_cast<const btCollisionObject*>(p1->m_clientObject), t1))
            return true;
        // The game's collision layers: each one's group in the other's mask.
        if (!(t0.group & t1.mask) || !(t1.group & t0.mask)) return false;
        // Parts of one owner can only meet through a trigger (a body's solids are one object).
        if (!((p0->m_collisionFilterGroup | p1->m_collisionFilterGroup) & kTriggerGroups)) return true;
        return t0.owner != t1.owner;
    }
};

bool sideAlive(const ColliderProxy& c) { return c.alive && c.collider->isActiveAndEnabled(); }

}  // namespace

std::unique_ptr<btOverlapFilterCallback> makePairFilter() { return std::make_unique<OwnerFilter>(); }

void BulletWorld::wakeTouching(const btCollisionObject* o) {
    const int n = m_dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = m_dispatcher->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        if (m->getBody0() == o) const_cast<btCollisionObject*>(m->getBody1())->activate();
        else if (m->getBody1() == o) const_cast<btCollisionObject*>(m->getBody0())->activate();
    }
}

ColliderProxy* BulletWorld::colliderOf(const btCollisionObject* o, int part) const {
    const BodyProxy* b = bodyRecordOf(o);
    if (!b) return ownRecordOf(o);
    if (b->single) return b->single;
    if (b->solids.empty()) return nullptr;
    if (b->solids.size() == 1) return b->solids[0];
    return part >= 0 && static_cast<size_t>(part) < b->solids.size() ? b->solids[static_cast<size_t>(part)] : nullptr;
}

ContactSide BulletWorld::sideOf(const ColliderProxy& c) const {
    return {c.collider, c.object, c.body ? c.body->object : c.object};
}

void BulletWorld::tellLeaves(std::vector<QueuedLeave>& leaves) {
    for (const QueuedLeave& l : leaves)
        if (l.to.collider->isActiveAndEnabled()) tellSide(ContactEvent::TriggerLeave, l.to, l.gone);
}

void BulletWorld::deliver() {
    // This step's touching pairs: manifolds with at least one contact point.
    // Gathered first, then looked up in the known pairs with their memory asked for ahead, in the
    // same order.
    m_pairs.beginStep();
    m_touching.clear();
    const int n = m_dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = m_dispatcher->getManifoldByIndexInternal(i);
        if (m->getNumContacts() <= 0) continue;
        const btManifoldPoint& pt = m->getContactPoint(0);
        ColliderProxy* a = colliderOf(m->getBody0(), pt.m_index0);
        ColliderProxy* b = colliderOf(m->getBody1(), pt.m_index1);
        if (!a || !b || a == b || !a->alive || !b->alive) continue;
        // Level geometry that never moves touching a static trigger is no event.
        if (!a->body && !b->body && !a->mover && !b->mover) continue;
        m_touching.push_back({a, b});
    }
    const size_t touching = m_touching.size();
    for (size_t i = 0; i < touching; ++i) {
        if (i + kAhead * 2 < touching) m_pairs.prefetchSlot(m_touching[i + kAhead * 2].a, m_touching[i + kAhead * 2].b);
        if (i + kAhead < touching) m_pairs.prefetchPair(m_touching[i + kAhead].a, m_touching[i + kAhead].b);
        ColliderProxy* a = m_touching[i].a;
        ColliderProxy* b = m_touching[i].b;
        m_pairs.add(a, b, a->trigger || b->trigger);
    }
    m_pairs.diff();
    freeGraveyard();

    using Pair = PairTracker<ColliderProxy>::Pair;
    auto live = [](const Pair& p) { return sideAlive(*p.a) && sideAlive(*p.b); };
    auto tellBoth = [this](ContactEvent e, const Pair& p) {
        if (sideAlive(*p.a)) tellSide(e, sideOf(*p.a), sideOf(*p.b));
        if (sideAlive(*p.b)) tellSide(e, sideOf(*p.b), sideOf(*p.a));
    };

    // Leaves first: those owed by colliders that went before the step, then pairs that parted.
    m_leavesNow.swap(m_queuedLeaves);
    tellLeaves(m_leavesNow);
    m_leavesNow.clear();
    for (const Pair& p : m_pairs.leaves())
        if (p.trigger) tellBoth(ContactEvent::TriggerLeave, p);
    for (size_t i : m_pairs.enters()) {
        Pair& p = m_pairs.pairs()[i];
        if (!live(p)) continue;  // a side went during this delivery: told next step if it comes back
        p.entered = true;
        tellBoth(p.trigger ? ContactEvent::TriggerEnter : ContactEvent::CollisionEnter, p);
    }
    // Stays only for pairs with a side that listens, in registration order. Whether a collider's
    // side listens is asked once per step, however many pairs it is in.
    m_staysNow.clear();
    auto listens = [this](ColliderProxy& c) {
        if (c.staysAskedAt != uint32_t(m_steps)) {
            c.staysAskedAt = uint32_t(m_steps);
            c.hearsStays = hearsStay(sideOf(c));
        }
        return c.hearsStays;
    };
    for (size_t i : m_pairs.stays()) {
        const Pair& p = m_pairs.pairs()[i];
        if (p.trigger && (listens(*p.a) || listens(*p.b)) && live(p)) m_staysNow.push_back(i);
    }
    m_pairs.sortByKey(m_staysNow);
    for (size_t i : m_staysNow) {
        const Pair& p = m_pairs.pairs()[i];
        if (live(p)) tellBoth(ContactEvent::TriggerStay, p);
    }
    // Colliders that went during these callbacks owe leaves too.
    while (!m_queuedLeaves.empty()) {
        m_leavesNow.swap(m_queuedLeaves);
        tellLeaves(m_leavesNow);
        m_leavesNow.clear();
    }
    m_inStep = false;
}

}  // namespace eng::detail
