// The 3D backend's structure: the one place that makes Bullet shapes, bodies and collision
// objects, puts them into Bullet's world and takes them out. Before each step (and before a ray
// cast when something changed) each collider is compared with what was built and re-made where it
// differs; a body is re-made when its settings or its parts changed.
#include <algorithm>
#include <cassert>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/Gravity.h"

namespace eng::detail {

namespace {

// A body's frozen axes as bits 0, 1, 2 (x, y, z), read straight from its fields: what a body was
// built with and what is compared with it before every step.
uint8_t frozenPositionBits(const RigidBody& rb) {
    return uint8_t((rb.freezePositionX ? 1 : 0) | (rb.freezePositionY ? 2 : 0) | (rb.freezePositionZ ? 4 : 0));
}
uint8_t frozenRotationBits(const RigidBody& rb) {
    if (rb.freezeRotation) return 7;
    return uint8_t((rb.freezeRotationX ? 1 : 0) | (rb.freezeRotationY ? 2 : 0) | (rb.freezeRotationZ ? 4 : 0));
}

// The collider's pose in its body's frame.
struct RelativePose {
    Vec3 pos;
    Quat rot;
};
RelativePose relativePose(const ColliderProxy& c, const BodyProxy& b) {
    const Vec3 center = c.collider->center;
    // On the body's own object it is exact, so moving the body never makes it look changed.
    if (c.object == b.object) return {center * c.object->lossyScale(), Quat(1.f, 0.f, 0.f, 0.f)};
    Quat inv = glm::inverse(b.object->rotation());
    Vec3 pos = inv * (c.object->transformPoint(center) - b.object->position());
    Quat rot = glm::normalize(inv * c.object->rotation());
    return {pos, rot};
}

// Where Bullet holds a collider of its own: its centre and rotation. A trigger sphere looks the
// same turned any way, so Bullet keeps it unturned (its contact points then survive the turns of a
// turret's range). A solid sphere keeps its turn: spinning, it drags what it touches.
btTransform staticPose(const ColliderProxy& c) {
    if (c.trigger && c.shape.kind == ColliderShape::Kind::Sphere)
        return btTransform(btQuaternion::getIdentity(), toBt(c.pos));
    return toBt(c.pos, c.rot);
}

}  // namespace

void BulletWorld::structural(float h, bool beforeStep) {
    m_lastStep = h;
    if (m_attachAll) {
        for (auto& c : m_colliders) c->checkAttach = true;
        m_attachAll = false;
    }
    // Each record, its component and its object live apart: they are asked for a few records
    // ahead, so the walk does not wait on each of them in turn.
    const size_t colliders = m_colliders.size();
    for (size_t i = 0; i < colliders; ++i) {
        if (i + kAhead * 2 < colliders) prefetch(m_colliders[i + kAhead * 2].get());
        if (i + kAhead < colliders) {
            // The component's kind and fields, the object's parent and stamp.
            const ColliderProxy& next = *m_colliders[i + kAhead];
            prefetch(next.collider);
            prefetch(next.collider, 64);
            prefetch(next.object, 64);
            prefetch(next.object, 192);
        }
        syncCollider(*m_colliders[i]);
    }
    // Before a step the same pass takes each body's moves and pushes: a body's followers depend on
    // nothing but that body's own next pose.
    const size_t bodies = m_bodies.size();
    for (size_t i = 0; i < bodies; ++i) {
        if (i + kAhead * 2 < bodies) prefetch(m_bodies[i + kAhead * 2].get());
        if (i + kAhead < bodies) {
            // The component's settings and what game code pushed, the object's parent and stamp.
            const BodyProxy& next = *m_bodies[i + kAhead];
            prefetch(next.rb, 64);
            prefetch(next.rb, 128);
            prefetch(next.object, 64);
            prefetch(next.object, 192);
        }
        BodyProxy& b = *m_bodies[i];
        const RigidBody& rb = *b.rb;
        if (rb.mass != b.mass || rb.useGravity != b.useGravity || rb.isKinematic != b.kinematic ||
            rb.freezeRotation != b.freezeRotation || frozenPositionBits(rb) != b.frozenPosition ||
            frozenRotationBits(rb) != b.frozenRotation || rb.drag != b.drag || rb.angularDrag != b.angularDrag ||
            h != b.stepLength)
            b.rebuild = true;
        if (b.rebuild) rebuildBody(b, h);
        if (beforeStep && b.inWorld) {
            followGameMoves(b);
            applyInbox(b);
            if (b.members.size() > b.solids.size()) placeFollowers(b);
        }
    }
    m_retiredShapes.clear();
    sweepShapeCache();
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
        c.body->members.erase(&c);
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
        const BuiltMesh* built = builtMeshOf(c);
        if (!built || m.vertices != built->vertices || m.triangles != built->triangles || m.primitive != built->primitive)
            c.dirty = true;
    }
    if (!c.dirty && (c.collider->collisionGroup != c.group || c.collider->collisionMask != c.mask)) relayer(c);
    if (moved && !c.dirty) {
        if (c.object->lossyScale() != c.scale) {
            c.dirty = true;
        } else if (c.body && (c.role == ColliderRole::Child || c.role == ColliderRole::Follower)) {
            const RelativePose rel = relativePose(c, *c.body);
            // Compared as Bullet holds it: a pose that makes the same transform has not moved.
            if (!(toBt(rel.pos, rel.rot) == c.localPose())) {
                c.pos = rel.pos;
                c.rot = rel.rot;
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
    BuiltMesh* mesh = builtMeshOf(c);
    if (mesh && mesh->data.triangles) m_retiredMeshes.push_back(std::move(mesh->data.triangles));

    c.shape = c.collider->shapeDesc();
    c.trigger = c.collider->isTrigger;
    c.group = c.collider->collisionGroup;
    c.mask = c.collider->collisionMask;
    c.scale = c.object->lossyScale();
    std::vector<Vec3> vertices;
    std::vector<int> indices;
    if (c.shape.kind == ColliderShape::Kind::Mesh) {
        const auto& m = static_cast<const MeshCollider&>(*c.collider);
        assert(mesh && "a mesh collider's record is made with its mesh");
        mesh->vertices = m.vertices;
        mesh->triangles = m.triangles;
        mesh->primitive = m.primitive;
        m.geometry(vertices, indices);
    }
    if (c.shape.kind == ColliderShape::Kind::Mesh) c.shapeObj = makeShape(c.shape, c.scale, vertices, indices, mesh->data);
    else c.shapeObj = sharedShape(c);
    c.role = ColliderRole::None;
    c.dirty = false;
    if (!c.shapeObj) return;
    if (c.body) {
        const RelativePose rel = relativePose(c, *c.body);
        c.pos = rel.pos;
        c.rot = rel.rot;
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
    c.builtAt = uint32_t(m_steps);
    o->setCollisionShape(c.shapeObj.get());
    o->setUserPointer(&c);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    else if (c.mover) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    o->setCollisionFlags(flags);
    if (c.role == ColliderRole::Follower) {
        o->setWorldTransform(poseAtNextStep(*c.body) * c.localPose());
    } else {
        c.pos = c.object->transformPoint(c.shape.center);
        c.rot = c.object->rotation();
        o->setWorldTransform(staticPose(c));
    }
    c.own = std::move(o);
    insertOwnObject(c);
    if (c.trigger) {
        // Triggers stay awake so that a body asleep inside one is still reported.
        c.own->forceActivationState(ACTIVE_TAG);
    } else {
        c.own->forceActivationState(c.mover ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    }
}

std::shared_ptr<btCollisionShape> BulletWorld::sharedShape(const ColliderProxy& c) {
    const ColliderShape& s = c.shape;
    const std::array<float, 10> key{float(int(s.kind)), s.size.x, s.size.y, s.size.z, s.radius, s.height,
                                    float(s.direction), c.scale.x, c.scale.y, c.scale.z};
    std::weak_ptr<btCollisionShape>& slot = m_shapeCache[key];
    if (auto shape = slot.lock()) return shape;
    MeshData none;
    std::shared_ptr<btCollisionShape> shape = makeShape(s, c.scale, {}, {}, none);
    slot = shape;
    return shape;
}

void BulletWorld::sweepShapeCache() {
    if (m_shapeCache.size() < 2 * m_shapeCacheSwept + 64) return;
    std::erase_if(m_shapeCache, [](const auto& entry) { return entry.second.expired(); });
    m_shapeCacheSwept = m_shapeCache.size();
}

// Puts a collider's own object into Bullet's world with the groups of its kind (BulletWorld.h).
void BulletWorld::insertOwnObject(ColliderProxy& c) {
    const bool moves = c.body || c.mover;
    if (c.trigger) {
        m_world->addCollisionObject(c.own.get(), moves ? kGroupTrigger : kGroupStillTrigger,
                                    moves ? kMaskTrigger : kMaskStillTrigger);
    } else {
        m_world->addCollisionObject(c.own.get(), moves ? kGroupKinematic : kGroupStatic, moves ? kMaskKinematic : kMaskStatic);
    }
}

// New layers: an object of its own leaves the broadphase and comes back, so that pairs the new
// layers forbid end (a trigger pair gets its leave) and pairs they allow begin; a solid part
// re-makes its body, whose layers are the union of its parts'.
void BulletWorld::relayer(ColliderProxy& c) {
    // Its own object's record is what the pair filter reads; taking the object out of the
    // broadphase asks the filter nothing.
    c.group = c.collider->collisionGroup;
    c.mask = c.collider->collisionMask;
    if (c.own) {
        btCollisionObject* o = c.own.get();
        btBroadphaseProxy* bp = o->getBroadphaseHandle();
        const int group = bp->m_collisionFilterGroup, mask = bp->m_collisionFilterMask;
        if (!c.trigger) wakeTouching(o);
        m_world->removeCollisionObject(o);
        m_world->addCollisionObject(o, group, mask);
    } else if (c.role == ColliderRole::Child && c.body) {
        c.body->rebuild = true;
    }
}

void BulletWorld::placeStatic(ColliderProxy& c) {
    Vec3 p = c.object->transformPoint(c.shape.center);
    Quat q = c.object->rotation();
    if (p == c.pos && q == c.rot) return;
    c.pos = p;
    c.rot = q;
    if (!c.own) return;
    // A trigger sphere that only turned on its centre (a turret's range) covers the same space: for
    // Bullet it has not moved, so it stays still (its group and its contact points as they are).
    const btTransform pose = staticPose(c);
    if (pose == c.own->getWorldTransform()) return;
    c.own->setWorldTransform(pose);
    m_world->updateSingleAabb(c.own.get());
    // Placed before it has ever been stepped (a scene's first frame): where it starts, not a move.
    if (c.mover || c.builtAt == uint32_t(m_steps)) return;
    // A static collider that moves behaves as a kinematic one: it wakes and pushes what it meets,
    // and it meets static triggers (or, being a trigger, static colliders). Its groups change, so
    // it goes back into the broadphase (pairs it keeps are found again within this step).
    c.mover = true;
    m_world->removeCollisionObject(c.own.get());
    insertOwnObject(c);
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
    b.frozenPosition = frozenPositionBits(rb);
    b.frozenRotation = frozenRotationBits(rb);
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    b.stepLength = h;

    // The parts of its shape. A triangle mesh can only be a kinematic body's one plain shape.
    b.solids.clear();
    b.single = nullptr;
    for (ColliderProxy* m : b.members)
        if (m->role == ColliderRole::Child && m->shapeObj) b.solids.push_back(m);
    const bool plain = b.solids.size() == 1 && b.solids[0]->object == b.object && b.solids[0]->shape.center == Vec3(0.f);
    if (!(plain && b.kinematic)) {
        auto isMesh = [](const ColliderProxy* m) { return m->shape.kind == ColliderShape::Kind::Mesh; };
        if (std::any_of(b.solids.begin(), b.solids.end(), isMesh)) {
            engine().log().error(fmt::format("{}: a MeshCollider cannot move with a rigid body (only as a kinematic body's one "
                                             "collider, on its own object); it is left out",
                                             b.object->path()));
            b.solids.eraseIf(isMesh);
        }
    }
    const bool direct = b.solids.size() == 1 && b.solids[0]->object == b.object && b.solids[0]->shape.center == Vec3(0.f);
    // One collision object for all its solids: it sits in every layer one of them sits in and
    // meets every layer one of them meets.
    b.group = 0;
    b.mask = 0;
    for (const ColliderProxy* s : b.solids) {
        b.group |= s->group;
        b.mask |= s->mask;
    }
    if (b.solids.size() == 1) b.single = b.solids[0];
    if (b.compound) m_retiredCompounds.push_back(std::move(b.compound));
    btCollisionShape* shape = nullptr;
    if (direct) {
        shape = b.solids[0]->shapeObj.get();
    } else {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
        for (ColliderProxy* s : b.solids) b.compound->addChildShape(s->localPose(), s->shapeObj.get());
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
        b.builtAt = m_steps;
        b.body->setUserPointer(&b);
        b.lastPos = p;
        b.lastRot = q;
        b.stamp = b.object->worldStamp();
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
        if (!b.motion) b.motion = std::make_unique<TargetMotionState>();
        if (!wasKinematic) b.motion->pose = b.body->getWorldTransform();
        b.body->setMotionState(b.motion.get());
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

// Takes a body out of Bullet's world (its record stays until the step after).
void BulletWorld::takeOutBody(BodyProxy& b, bool wake) {
    if (!b.inWorld) return;
    if (wake) wakeTouching(b.body.get());
    m_world->removeRigidBody(b.body.get());
    b.inWorld = false;
}

}  // namespace eng::detail
