// The 3D backend on Bullet, its records: the world itself, bodies and colliders coming and going,
// and the graveyard that keeps a gone record until no Bullet structure points at it. The other jobs
// live beside it: BulletStructure.cpp (the one file that makes, inserts and removes Bullet objects),
// BulletMotion.cpp (poses and pushes before the step, the step, write-back), BulletContacts.cpp
// (pair filter and contact events) and BulletRays.cpp (ray casts).
#include "engine/physics/detail/BulletWorld.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/Gravity.h"

namespace eng::detail {

namespace {

template <class P, class Owner>
void swapRemove(std::vector<Owner>& list, P& p, std::vector<Owner>& dead) {
    const size_t i = p.index;
    std::swap(list[i], list.back());
    list[i]->index = uint32_t(i);
    dead.push_back(std::move(list.back()));
    list.pop_back();
}

}  // namespace

BulletWorld::BulletWorld()
    : m_config(std::make_unique<btDefaultCollisionConfiguration>()),
      m_dispatcher(std::make_unique<btCollisionDispatcher>(m_config.get())),
      m_broadphase(std::make_unique<btDbvtBroadphase>()),
      m_solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_world(std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(), m_config.get())),
      m_filter(makePairFilter()) {
    m_world->getPairCache()->setOverlapFilterCallback(m_filter.get());
    // Bounding boxes are recomputed for awake objects only. What sleeps does not move, except where
    // we move it ourselves: a static collider that follows its transform updates its box then
    // (placeStatic), a body moved by game code is woken, and re-made objects get theirs on insertion.
    m_world->setForceUpdateAllAabbs(false);
    m_world->setGravity(toBt(worldGravity()));
    m_gravityVersion = gravityVersion();
}

BulletWorld::~BulletWorld() {
    // The engine frees its scene before its services, so the components are gone by now (those
    // marked for destruction when the engine went never said goodbye): touch none of them. Bullet's
    // world lets go of every object it still holds; the objects and shapes go after it.
    m_world.reset();
}

void BulletWorld::addBody(RigidBody& rb) {
    if (rb.m_link.proxy) return;
    auto p = std::make_unique<BodyProxy>();
    p->rb = &rb;
    p->object = &rb.object();
    p->id = m_nextId++;
    p->index = uint32_t(m_bodies.size());
    rb.m_link.proxy = p.get();
    m_bodies.push_back(std::move(p));
    m_attachAll = true;
    m_structureDirty = true;
}

void BulletWorld::removeBody(RigidBody& rb, bool tell) {
    if (rb.m_link.proxy) killBody(*rb.m_link.proxy, tell && !m_silent);
}

void BulletWorld::addCollider(Collider& c) {
    if (c.m_link.proxy) return;
    // A mesh collider's record carries its built mesh (its kind never changes).
    const bool mesh = c.shapeDesc().kind == ColliderShape::Kind::Mesh;
    ColliderProxyPtr p(mesh ? new MeshColliderProxy : new ColliderProxy);
    p->hasMesh = mesh;
    p->collider = &c;
    p->object = &c.object();
    p->id = m_nextId++;
    p->index = uint32_t(m_colliders.size());
    c.m_link.proxy = p.get();
    m_colliders.push_back(std::move(p));
    m_structureDirty = true;
}

void BulletWorld::removeCollider(Collider& c, bool tell) {
    if (c.m_link.proxy) killCollider(*c.m_link.proxy, tell);
}

void BulletWorld::killCollider(ColliderProxy& c, bool tell) {
    std::vector<QueuedLeave> leaves;
    if (tell && !m_silent)
        m_pairs.forEachEnteredPairOf(&c, [&](const PairTracker<ColliderProxy>::Pair& p) {
            if (p.trigger) leaves.push_back({sideOf(p.a == &c ? *p.b : *p.a), sideOf(c)});
        });
    c.alive = false;
    c.collider->m_link.proxy = nullptr;
    dropOwnObject(c, tell && !m_silent);
    if (c.body) {
        c.body->members.erase(&c);
        // Its shape stays alive with the record until the body has been rebuilt without it.
        if (c.role == ColliderRole::Child) c.body->rebuild = true;
        c.body = nullptr;
    }
    swapRemove(m_colliders, c, m_deadColliders);
    m_structureDirty = true;
    if (leaves.empty()) return;
    if (m_inStep) {
        m_queuedLeaves.insert(m_queuedLeaves.end(), leaves.begin(), leaves.end());
    } else {
        tellLeaves(leaves);
    }
}

void BulletWorld::killBody(BodyProxy& b, bool wake) {
    b.alive = false;
    b.rb->m_link.proxy = nullptr;
    takeOutBody(b, wake);
    for (ColliderProxy* m : b.members) {
        m->body = nullptr;
        m->checkAttach = true;
        m->dirty = true;
    }
    b.members.clear();
    b.solids.clear();
    b.single = nullptr;
    swapRemove(m_bodies, b, m_deadBodies);
    m_attachAll = true;
    m_structureDirty = true;
}

void BulletWorld::freeGraveyard() {
    m_doomedColliders.clear();
    m_doomedBodies.clear();
}

void BulletWorld::buildNow(float h) {
    sweepGone();
    if (m_structureDirty) structural(h);
}

void BulletWorld::sweepGone() {
    // Marked for destruction (no onDisable yet): gone from now on. Nothing to look for while
    // nothing new was marked.
    const uint64_t marks = engine().destructionMarks();
    if (marks == m_sweptMarks) return;
    m_sweptMarks = marks;
    for (size_t i = 0; i < m_colliders.size();) {
        ColliderProxy& c = *m_colliders[i];
        if (!c.collider->isActiveAndEnabled()) killCollider(c, true);
        else ++i;
    }
    for (size_t i = 0; i < m_bodies.size();) {
        BodyProxy& b = *m_bodies[i];
        if (!b.rb->isActiveAndEnabled()) killBody(b, true);
        else ++i;
    }
}

}  // namespace eng::detail
