// The 3D backend on Bullet: sync before the step, the step, write-back, contacts and ray casts.
#include "engine/physics/detail/BulletWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/Gravity.h"

namespace eng::detail {

namespace {

// Bullet's group and mask first (which kinds of object push each other), then the game's collision
// layers, then one rule of ours: parts of one owner never pair. The filter is asked only when two
// bounding boxes begin to overlap, so a layer change takes the object out of the broadphase and
// puts it back (see relayer).
class OwnerFilter final : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* t0 = static_cast<const ObjectTag*>(static_cast<const btCollisionObject*>(p0->m_clientObject)->getUserPointer());
        auto* t1 = static_cast<const ObjectTag*>(static_cast<const btCollisionObject*>(p1->m_clientObject)->getUserPointer());
        if (!t0 || !t1) return true;
        // The game's collision layers: each one's group in the other's mask.
        if (!(t0->group & t1->mask) || !(t1->group & t0->mask)) return false;
        // Parts of one owner can only meet through a trigger (a body's solids are one object).
        if (!((p0->m_collisionFilterGroup | p1->m_collisionFilterGroup) & kGroupTrigger)) return true;
        return t0->owner != t1->owner;
    }
};

// The closest hit that is a live collider, passing triggers unless asked for.
class FirstHit final : public btCollisionWorld::ClosestRayResultCallback {
public:
    FirstHit(const btVector3& from, const btVector3& to, const BulletWorld& w, bool triggers, int layerMask)
        : ClosestRayResultCallback(from, to), m_world(w), m_triggers(triggers), m_layers(layerMask) {
        m_collisionFilterGroup = kGroupDynamic;
        m_collisionFilterMask = btBroadphaseProxy::AllFilter;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!m_triggers && (proxy->m_collisionFilterGroup & kGroupTrigger)) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* c = m_world.colliderOf(r.m_collisionObject, part);
        // Layers as they are now, so a change made just before the cast counts.
        if (!c || !c->alive || !c->collider->isActiveAndEnabled() || (c->trigger && !m_triggers) ||
            !(c->collider->collisionGroup & m_layers))
            return m_closestHitFraction;
        hit = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    ColliderProxy* hit = nullptr;

private:
    const BulletWorld& m_world;
    bool m_triggers;
    int m_layers;
};

template <class P>
void swapRemove(std::vector<std::unique_ptr<P>>& list, P& p, std::vector<std::unique_ptr<P>>& dead) {
    size_t i = p.index;
    std::swap(list[i], list.back());
    list[i]->index = i;
    dead.push_back(std::move(list.back()));
    list.pop_back();
}

// The frozen axes of a factor (0 frozen, 1 free) as bits 0, 1, 2.
uint8_t axisBits(Vec3 factor) {
    return uint8_t((factor.x == 0.f ? 1 : 0) | (factor.y == 0.f ? 2 : 0) | (factor.z == 0.f ? 4 : 0));
}

bool sideAlive(const ColliderProxy& c) { return c.alive && c.collider->isActiveAndEnabled(); }

// The collider's pose in its body's frame.
btTransform relativePose(const ColliderProxy& c, const BodyProxy& b) {
    const Vec3 center = c.collider->center;
    // On the body's own object it is exact, so moving the body never makes it look changed.
    if (c.object == b.object) return btTransform(btQuaternion::getIdentity(), toBt(center * c.object->lossyScale()));
    Quat inv = glm::inverse(b.object->rotation());
    Vec3 pos = inv * (c.object->transformPoint(center) - b.object->position());
    Quat rot = glm::normalize(inv * c.object->rotation());
    return toBt(pos, rot);
}

}  // namespace

BulletWorld::BulletWorld()
    : m_config(std::make_unique<btDefaultCollisionConfiguration>()),
      m_dispatcher(std::make_unique<btCollisionDispatcher>(m_config.get())),
      m_broadphase(std::make_unique<btDbvtBroadphase>()),
      m_solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_world(std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(), m_config.get())),
      m_filter(std::make_unique<OwnerFilter>()) {
    m_world->getPairCache()->setOverlapFilterCallback(m_filter.get());
    m_world->setGravity(toBt(worldGravity()));
    m_gravityVersion = gravityVersion();
}

BulletWorld::~BulletWorld() {
    // The engine frees its scene before its services, so the components are gone by now (those
    // marked for destruction when the engine went never said goodbye): touch none of them. Bullet's
    // world lets go of every object it still holds; the objects and shapes go after it.
    m_world.reset();
}

// ---------------------------------------------------------------------------------------------
// Registration

void BulletWorld::addBody(RigidBody& rb) {
    if (rb.m_link.proxy) return;
    auto p = std::make_unique<BodyProxy>();
    p->rb = &rb;
    p->object = &rb.object();
    p->id = m_nextId++;
    p->index = m_bodies.size();
    p->tag.body = p.get();
    p->tag.owner = p.get();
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
    auto p = std::make_unique<ColliderProxy>();
    p->collider = &c;
    p->object = &c.object();
    p->id = m_nextId++;
    p->index = m_colliders.size();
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
        std::erase(c.body->members, &c);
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
    if (b.inWorld) {
        if (wake) wakeTouching(b.body.get());
        m_world->removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    for (ColliderProxy* m : b.members) {
        m->body = nullptr;
        m->checkAttach = true;
        m->dirty = true;
    }
    b.members.clear();
    b.solids.clear();
    b.tag.single = nullptr;
    swapRemove(m_bodies, b, m_deadBodies);
    m_attachAll = true;
    m_structureDirty = true;
}

void BulletWorld::freeGraveyard() {
    m_doomedColliders.clear();
    m_doomedBodies.clear();
}

// ---------------------------------------------------------------------------------------------
// Before the step

void BulletWorld::sync(float h) {
    m_inStep = true;
    // What was killed before this sync is out of every body's shape once it has run.
    for (auto& c : m_deadColliders) m_doomedColliders.push_back(std::move(c));
    for (auto& b : m_deadBodies) m_doomedBodies.push_back(std::move(b));
    m_deadColliders.clear();
    m_deadBodies.clear();
    sweepGone();
    applyGravity();
    structural(h);
    for (auto& b : m_bodies) {
        if (!b->inWorld) continue;
        followGameMoves(*b);
        applyInbox(*b);
    }
    for (auto& b : m_bodies)
        if (b->inWorld) placeFollowers(*b);
}

void BulletWorld::sweepGone() {
    // Marked for destruction (no onDisable yet): gone from now on.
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

void BulletWorld::applyGravity() {
    if (gravityVersion() == m_gravityVersion) return;
    m_gravityVersion = gravityVersion();
    const btVector3 g = toBt(worldGravity());
    m_world->setGravity(g);
    // Bullet skips sleeping bodies: wake each and give it the new gravity ourselves.
    for (auto& b : m_bodies) {
        if (!b->inWorld || b->kinematic) continue;
        if (b->useGravity) b->body->setGravity(g);
        b->body->activate(true);
    }
}

void BulletWorld::structural(float h) {
    m_lastStep = h;
    if (m_attachAll) {
        for (auto& c : m_colliders) c->checkAttach = true;
        m_attachAll = false;
    }
    for (auto& c : m_colliders) syncCollider(*c);
    for (auto& bp : m_bodies) {
        BodyProxy& b = *bp;
        const RigidBody& rb = *b.rb;
        if (rb.mass != b.mass || rb.useGravity != b.useGravity || rb.isKinematic != b.kinematic ||
            rb.freezeRotation != b.freezeRotation || axisBits(rb.positionFactor()) != b.frozenPosition ||
            axisBits(rb.rotationFactor()) != b.frozenRotation || rb.drag != b.drag || rb.angularDrag != b.angularDrag ||
            h != b.stepLength)
            b.rebuild = true;
        if (b.rebuild) rebuildBody(b, h);
    }
    m_retiredShapes.clear();
    m_retiredMeshes.clear();
    m_retiredCompounds.clear();
    m_structureDirty = false;
}

BodyProxy* BulletWorld::resolveBody(const ColliderProxy& c) const {
    RigidBody* rb = c.collider->attachedBody();
    BodyProxy* b = rb ? rb->m_link.proxy : nullptr;
    return b && b->alive ? b : nullptr;
}

void BulletWorld::attach(ColliderProxy& c, BodyProxy* b) {
    if (c.body) {
        std::erase(c.body->members, &c);
        if (c.role == ColliderRole::Child) c.body->rebuild = true;
    }
    c.body = b;
    if (b) b->members.push_back(&c);
}

void BulletWorld::syncCollider(ColliderProxy& c) {
    const uint64_t stamp = c.object->worldStamp();
    const bool moved = stamp != c.stamp;
    if (moved || c.checkAttach) {
        BodyProxy* b = resolveBody(c);
        if (b != c.body) {
            attach(c, b);
            c.dirty = true;
        }
        c.checkAttach = false;
    }
    const ColliderShape s = c.collider->shapeDesc();
    if (s != c.shape || c.collider->isTrigger != c.trigger) c.dirty = true;
    if (!c.dirty && s.kind == ColliderShape::Kind::Mesh) {
        const auto& m = static_cast<const MeshCollider&>(*c.collider);
        if (m.vertices != c.meshVertices || m.triangles != c.meshTriangles || m.primitive != c.meshPrimitive) c.dirty = true;
    }
    if (!c.dirty && (c.collider->collisionGroup != c.group || c.collider->collisionMask != c.mask)) relayer(c);
    if (moved && !c.dirty) {
        if (c.object->lossyScale() != c.scale) {
            c.dirty = true;
        } else if (c.body && (c.role == ColliderRole::Child || c.role == ColliderRole::Follower)) {
            btTransform rel = relativePose(c, *c.body);
            if (!(rel == c.local)) {
                c.local = rel;
                if (c.role == ColliderRole::Child) c.body->rebuild = true;
            }
        } else if (c.role == ColliderRole::Static) {
            placeStatic(c);
        }
    }
    c.stamp = stamp;
    if (c.dirty) rebuildCollider(c);
}

void BulletWorld::dropOwnObject(ColliderProxy& c, bool wake) {
    if (!c.own) return;
    if (wake && !c.trigger) wakeTouching(c.own.get());
    m_world->removeCollisionObject(c.own.get());
    c.own.reset();
}

void BulletWorld::rebuildCollider(ColliderProxy& c) {
    dropOwnObject(c, true);
    if (c.role == ColliderRole::Child && c.body) c.body->rebuild = true;
    // The old shape may still sit in a body's compound until that body is rebuilt below.
    if (c.shapeObj) m_retiredShapes.push_back(std::move(c.shapeObj));
    if (c.mesh.triangles) m_retiredMeshes.push_back(std::move(c.mesh.triangles));

    c.shape = c.collider->shapeDesc();
    c.trigger = c.collider->isTrigger;
    c.group = c.collider->collisionGroup;
    c.mask = c.collider->collisionMask;
    c.scale = c.object->lossyScale();
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    if (c.shape.kind == ColliderShape::Kind::Mesh) {
        const auto& m = static_cast<const MeshCollider&>(*c.collider);
        c.meshVertices = m.vertices;
        c.meshTriangles = m.triangles;
        c.meshPrimitive = m.primitive;
        m.geometry(vertices, indices);
    }
    c.shapeObj = makeShape(c.shape, c.scale, vertices, indices, c.mesh);
    c.role = ColliderRole::None;
    c.dirty = false;
    if (!c.shapeObj) return;
    if (c.body) {
        c.local = relativePose(c, *c.body);
        if (c.trigger) {
            c.role = ColliderRole::Follower;
            makeOwnObject(c);
        } else {
            c.role = ColliderRole::Child;
            c.body->rebuild = true;
        }
    } else {
        c.role = ColliderRole::Static;
        makeOwnObject(c);
    }
}

void BulletWorld::makeOwnObject(ColliderProxy& c) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(c.shapeObj.get());
    c.tag = ObjectTag{};
    c.tag.collider = &c;
    c.tag.owner = c.body ? static_cast<const void*>(c.body) : static_cast<const void*>(c.object);
    c.tag.group = c.group;
    c.tag.mask = c.mask;
    o->setUserPointer(&c.tag);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    else if (c.mover) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    o->setCollisionFlags(flags);
    if (c.role == ColliderRole::Follower) {
        o->setWorldTransform(poseAtNextStep(*c.body) * c.local);
    } else {
        c.worldPos = c.object->transformPoint(c.shape.center);
        c.worldRot = c.object->rotation();
        o->setWorldTransform(toBt(c.worldPos, c.worldRot));
    }
    if (c.trigger) {
        m_world->addCollisionObject(o.get(), kGroupTrigger, kMaskTrigger);
        // Triggers stay awake so that a body asleep inside one is still reported.
        o->forceActivationState(ACTIVE_TAG);
    } else {
        m_world->addCollisionObject(o.get(), kGroupStatic, kMaskStatic);
        o->forceActivationState(c.mover ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    }
    c.own = std::move(o);
}

// New layers: an object of its own leaves the broadphase and comes back, so that pairs the new
// layers forbid end (a trigger pair gets its leave) and pairs they allow begin; a solid part
// re-makes its body, whose layers are the union of its parts'.
void BulletWorld::relayer(ColliderProxy& c) {
    c.group = c.collider->collisionGroup;
    c.mask = c.collider->collisionMask;
    if (c.own) {
        btCollisionObject* o = c.own.get();
        btBroadphaseProxy* bp = o->getBroadphaseHandle();
        const int group = bp->m_collisionFilterGroup, mask = bp->m_collisionFilterMask;
        if (!c.trigger) wakeTouching(o);
        m_world->removeCollisionObject(o);
        c.tag.group = c.group;
        c.tag.mask = c.mask;
        m_world->addCollisionObject(o, group, mask);
    } else if (c.role == ColliderRole::Child && c.body) {
        c.body->rebuild = true;
    }
}

void BulletWorld::placeStatic(ColliderProxy& c) {
    Vec3 p = c.object->transformPoint(c.shape.center);
    Quat q = c.object->rotation();
    if (p == c.worldPos && q == c.worldRot) return;
    c.worldPos = p;
    c.worldRot = q;
    if (!c.own) return;
    c.own->setWorldTransform(toBt(p, q));
    m_world->updateSingleAabb(c.own.get());
    if (c.mover) return;
    // A static collider that moves behaves as a kinematic one: it wakes and pushes what it meets,
    // and it meets static triggers (or, being a trigger, static colliders).
    c.mover = true;
    if (!c.trigger) {
        c.own->setCollisionFlags(c.own->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        c.own->forceActivationState(DISABLE_DEACTIVATION);
    }
}

void BulletWorld::rebuildBody(BodyProxy& b, float h) {
    const RigidBody& rb = *b.rb;
    const bool wasKinematic = b.body && b.kinematic;
    if (b.inWorld) {
        wakeTouching(b.body.get());
        m_world->removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    b.mass = rb.mass;
    b.useGravity = rb.useGravity;
    b.kinematic = rb.isKinematic;
    b.freezeRotation = rb.freezeRotation;
    b.frozenPosition = axisBits(rb.positionFactor());
    b.frozenRotation = axisBits(rb.rotationFactor());
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.stepLength = h;

    // The parts of its shape. A triangle mesh can only be a kinematic body's one plain shape.
    b.solids.clear();
    b.tag.single = nullptr;
    for (ColliderProxy* m : b.members)
        if (m->role == ColliderRole::Child && m->shapeObj) b.solids.push_back(m);
    const bool plain = b.solids.size() == 1 && b.solids[0]->object == b.object && b.solids[0]->shape.center == Vec3(0.f);
    if (!(plain && b.kinematic)) {
        auto isMesh = [](const ColliderProxy* m) { return m->shape.kind == ColliderShape::Kind::Mesh; };
        if (std::any_of(b.solids.begin(), b.solids.end(), isMesh)) {
            engine().log().error(fmt::format("{}: a MeshCollider cannot move with a rigid body (only as a kinematic body's one "
                                             "collider, on its own object); it is left out",
                                             b.object->path()));
            std::erase_if(b.solids, isMesh);
        }
    }
    const bool direct = b.solids.size() == 1 && b.solids[0]->object == b.object && b.solids[0]->shape.center == Vec3(0.f);
    // One collision object for all its solids: it sits in every layer one of them sits in and
    // meets every layer one of them meets.
    b.tag.group = 0;
    b.tag.mask = 0;
    for (const ColliderProxy* s : b.solids) {
        b.tag.group |= s->group;
        b.tag.mask |= s->mask;
    }
    if (b.solids.size() == 1) b.tag.single = b.solids[0];
    if (b.compound) m_retiredCompounds.push_back(std::move(b.compound));
    btCollisionShape* shape = nullptr;
    if (direct) {
        shape = b.solids[0]->shapeObj.get();
    } else {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
        for (ColliderProxy* s : b.solids) b.compound->addChildShape(s->local, s->shapeObj.get());
        shape = b.compound.get();
    }

    const float mass = b.kinematic ? 0.f : std::max(rb.mass, 1e-7f);
    btVector3 inertia(0, 0, 0);
    if (!b.kinematic && !b.solids.empty()) shape->calculateLocalInertia(mass, inertia);
    if (!b.body) {
        Vec3 p = b.object->position();
        Quat q = b.object->rotation();
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = toBt(p, q);
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b.tag);
        b.lastPos = p;
        b.lastRot = q;
        b.stamp = b.object->worldStamp();
        b.motion.pose = info.m_startWorldTransform;
        if (!b.kinematic) {
            b.body->setLinearVelocity(toBt(rb.m_inbox.velocity));
            b.body->setAngularVelocity(toBt(rb.m_inbox.angularVelocity * rb.rotationFactor()));
        }
        b.rb->m_inbox.velocity = Vec3(0.f);
        b.rb->m_inbox.angularVelocity = Vec3(0.f);
    } else {
        b.body->setCollisionShape(shape);
    }
    int flags = b.body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) {
        if (!wasKinematic) b.motion.pose = b.body->getWorldTransform();
        b.body->setMotionState(&b.motion);
        b.body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.body->setMassProps(0.f, btVector3(0, 0, 0));
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        b.body->setMotionState(nullptr);
        b.body->setCollisionFlags(flags);
        b.body->setMassProps(mass, inertia);
        if (wasKinematic) {
            b.body->setLinearVelocity(btVector3(0, 0, 0));
            b.body->setAngularVelocity(btVector3(0, 0, 0));
        }
    }
    b.body->updateInertiaTensor();
    // Frozen world axes: Bullet scales forces, impulses and contact responses by these factors.
    const btVector3 linear = toBt(rb.positionFactor()), angular = toBt(rb.rotationFactor());
    b.body->setLinearFactor(linear);
    b.body->setAngularFactor(angular);
    b.body->setLinearVelocity(b.body->getLinearVelocity() * linear);
    b.body->setAngularVelocity(b.body->getAngularVelocity() * angular);
    b.body->setDamping(dampingFor(b.drag, h), dampingFor(b.angularDrag, h));
    b.body->setSleepingThresholds(kSleepLinear, kSleepAngular);
    int bodyFlags = b.body->getFlags();
    bodyFlags = b.useGravity ? (bodyFlags & ~BT_DISABLE_WORLD_GRAVITY) : (bodyFlags | BT_DISABLE_WORLD_GRAVITY);
    // Bullet's gyroscopic term changes the spin without the angular factor: a body that may turn
    // about some axes only (an axe on its hinge) goes without it, so it never tips off its axis.
    const bool someAxes = b.frozenRotation != 0 && b.frozenRotation != 7;
    bodyFlags = someAxes ? (bodyFlags & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY) : (bodyFlags | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    b.body->setFlags(bodyFlags);
    const int group = b.kinematic ? kGroupKinematic : kGroupDynamic;
    const int mask = b.solids.empty() ? 0 : (b.kinematic ? kMaskKinematic : kMaskDynamic);
    m_world->addRigidBody(b.body.get(), group, mask);
    b.inWorld = true;
    if (b.kinematic) {
        b.body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b.body->setGravity(b.useGravity ? toBt(worldGravity()) : btVector3(0, 0, 0));
        b.body->forceActivationState(ACTIVE_TAG);
        b.body->setDeactivationTime(0.f);
    }
    b.rebuild = false;
}

btTransform BulletWorld::poseAtNextStep(const BodyProxy& b) const {
    if (!b.body) return toBt(b.object->position(), b.object->rotation());  // built later in this sync
    if (b.kinematic) return b.hasTarget ? toBt(b.targetPos, b.targetRot) : b.motion.pose;
    return b.body->getWorldTransform();
}

void BulletWorld::followGameMoves(BodyProxy& b) {
    const uint64_t stamp = b.object->worldStamp();
    if (stamp == b.stamp) return;
    b.stamp = stamp;
    const Vec3 p = b.object->position();
    const Quat q = b.object->rotation();
    if (p == b.lastPos && q == b.lastRot) return;  // only the scale changed, or an ancestor that did not move it
    b.lastPos = p;
    b.lastRot = q;
    if (b.kinematic) {
        b.hasTarget = true;
        b.targetFromApi = false;
        b.targetPos = p;
        b.targetRot = q;
    } else {
        const btTransform t = toBt(p, q);
        b.body->setWorldTransform(t);
        b.body->setInterpolationWorldTransform(t);
        b.body->activate(true);
    }
}

void BulletWorld::applyInbox(BodyProxy& b) {
    RigidBody::Inbox& in = b.rb->m_inbox;
    if (b.kinematic) {
        in.force = in.torque = Vec3(0.f);
        if (b.hasTarget) b.motion.pose = toBt(b.targetPos, b.targetRot);
        return;
    }
    if (in.force != Vec3(0.f)) {
        b.body->applyCentralForce(toBt(in.force));
        b.body->activate(true);
        in.force = Vec3(0.f);
    }
    if (in.torque != Vec3(0.f)) {
        b.body->applyTorque(toBt(in.torque));
        b.body->activate(true);
        in.torque = Vec3(0.f);
    }
}

void BulletWorld::placeFollowers(BodyProxy& b) {
    for (ColliderProxy* m : b.members) {
        if (m->role != ColliderRole::Follower || !m->own) continue;
        m->own->setWorldTransform(poseAtNextStep(b) * m->local);
    }
}

void BulletWorld::moveBody(BodyProxy& b, const Vec3* position, const Quat* rotation) {
    if (!b.body) {
        // Not in the simulation yet: it will start from its transform.
        if (position) b.object->setPosition(*position);
        if (rotation) b.object->setRotation(*rotation);
        return;
    }
    if (b.kinematic) {
        // Kept as the game's own vectors, so a rotation turned a little every step never drifts.
        if (!b.hasTarget) {
            b.targetPos = b.lastPos;
            b.targetRot = b.lastRot;
        }
        if (position) b.targetPos = *position;
        if (rotation) b.targetRot = *rotation;
        b.hasTarget = true;
        b.targetFromApi = true;
        return;
    }
    btTransform t = b.body->getWorldTransform();
    if (position) t.setOrigin(toBt(*position));
    if (rotation) t.setRotation(toBt(*rotation));
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    b.body->activate(true);
    if (position) b.object->setPosition(*position);
    if (rotation) b.object->setRotation(*rotation);
    b.lastPos = b.object->position();
    b.lastRot = b.object->rotation();
    b.stamp = b.object->worldStamp();
}

// ---------------------------------------------------------------------------------------------
// The step

void BulletWorld::step(float h) {
    m_world->stepSimulation(h, 1, h);
    for (auto& b : m_bodies)
        if (b->inWorld) writeBack(*b);
}

void BulletWorld::writeBack(BodyProxy& b) {
    if (b.kinematic) {
        if (!b.hasTarget) return;
        b.hasTarget = false;
        if (!b.targetFromApi) return;  // it went where its transform already is
        b.object->setPositionAndRotation(b.targetPos, b.targetRot);
        b.lastPos = b.targetPos;
        b.lastRot = b.targetRot;
    } else {
        if (!b.body->isActive()) return;
        const btTransform& t = b.body->getWorldTransform();
        const Vec3 p = toVec(t.getOrigin());
        b.object->setPosition(p);
        b.lastPos = p;
        // A body that cannot turn keeps the rotation it was given, bit for bit.
        if (!b.noTurn()) {
            const Quat q = toQuat(t.getRotation());
            b.object->setRotation(q);
            b.lastRot = q;
        }
    }
    b.stamp = b.object->worldStamp();
    for (ColliderProxy* m : b.members) m->stamp = m->object->worldStamp();
}

void BulletWorld::wakeTouching(const btCollisionObject* o) {
    const int n = m_dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = m_dispatcher->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        if (m->getBody0() == o) const_cast<btCollisionObject*>(m->getBody1())->activate();
        else if (m->getBody1() == o) const_cast<btCollisionObject*>(m->getBody0())->activate();
    }
}

// ---------------------------------------------------------------------------------------------
// Contacts

ColliderProxy* BulletWorld::colliderOf(const btCollisionObject* o, int part) const {
    auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    if (!tag) return nullptr;
    if (tag->collider) return tag->collider;
    if (tag->single) return tag->single;
    const BodyProxy* b = tag->body;
    if (!b || b->solids.empty()) return nullptr;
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
    m_pairs.beginStep();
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
    for (size_t i : m_pairs.stays()) {
        const Pair& p = m_pairs.pairs()[i];
        if (p.trigger && live(p)) tellBoth(ContactEvent::TriggerStay, p);
    }
    // Colliders that went during these callbacks owe leaves too.
    while (!m_queuedLeaves.empty()) {
        m_leavesNow.swap(m_queuedLeaves);
        tellLeaves(m_leavesNow);
        m_leavesNow.clear();
    }
    m_inStep = false;
}

// ---------------------------------------------------------------------------------------------
// Ray casts

std::optional<RayHit> BulletWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, bool hitTriggers,
                                          int layerMask) {
    if (m_structureDirty) structural(m_lastStep);  // colliders made since the last step
    const float len = glm::length(direction);
    if (!(len > 1e-5f) || !(maxDistance > 0.f)) return std::nullopt;
    if (!std::isfinite(maxDistance)) maxDistance = 1e6f;
    const Vec3 dir = direction / len;
    const btVector3 from = toBt(origin), to = toBt(origin + dir * maxDistance);
    FirstHit cb(from, to, *this, hitTriggers, layerMask);
    m_world->rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.hit) return std::nullopt;
    RayHit hit;
    hit.collider = cb.hit->collider;
    hit.object = cb.hit->object;
    hit.bodyObject = cb.hit->body ? cb.hit->body->object : cb.hit->object;
    hit.point = toVec(cb.m_hitPointWorld);
    hit.normal = glm::normalize(toVec(cb.m_hitNormalWorld));
    hit.distance = cb.m_closestHitFraction * maxDistance;
    return hit;
}

}  // namespace eng::detail
