// The 3D backend's motion: before the step, gravity, game moves and pushes reach Bullet; the step
// itself; after it, poses are written back to the transforms.
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/Gravity.h"

namespace eng::detail {

void BulletWorld::sync(float h) {
    m_inStep = true;
    // What was killed before this sync is out of every body's shape once it has run.
    for (auto& c : m_deadColliders) m_doomedColliders.push_back(std::move(c));
    for (auto& b : m_deadBodies) m_doomedBodies.push_back(std::move(b));
    m_deadColliders.clear();
    m_deadBodies.clear();
    sweepGone();
    applyGravity();
    structural(h, true);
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

btTransform BulletWorld::poseAtNextStep(const BodyProxy& b) const {
    if (!b.body) return toBt(b.object->position(), b.object->rotation());  // built later in this sync
    if (b.kinematic) return b.hasTarget ? toBt(b.motion->targetPos, b.motion->targetRot) : b.motion->pose;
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
    if (b.kinematic && b.builtAt == m_steps) {
        // Never stepped yet (moved on the scene's first frame): it starts there, it does not travel.
        const btTransform t = toBt(p, q);
        b.body->setWorldTransform(t);
        b.body->setInterpolationWorldTransform(t);
        b.motion->pose = t;
        b.hasTarget = false;
    } else if (b.kinematic) {
        b.hasTarget = true;
        b.targetFromApi = false;
        b.motion->targetPos = p;
        b.motion->targetRot = q;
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
        if (b.hasTarget) b.motion->pose = toBt(b.motion->targetPos, b.motion->targetRot);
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
        m->own->setWorldTransform(poseAtNextStep(b) * m->localPose());
    }
}

void BulletWorld::moveBody(BodyProxy& b, const Vec3* position, const Quat* rotation) {
    if (!b.body || (b.kinematic && b.builtAt == m_steps)) {
        // Not in the simulation yet, or never stepped: it starts from its transform.
        if (position) b.object->setPosition(*position);
        if (rotation) b.object->setRotation(*rotation);
        return;
    }
    if (b.kinematic) {
        // Kept as the game's own vectors, so a rotation turned a little every step never drifts.
        if (!b.hasTarget) {
            b.motion->targetPos = b.lastPos;
            b.motion->targetRot = b.lastRot;
        }
        if (position) b.motion->targetPos = *position;
        if (rotation) b.motion->targetRot = *rotation;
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

void BulletWorld::step(float h) {
    m_world->stepSimulation(h, 1, h);
    ++m_steps;
    const size_t bodies = m_bodies.size();
    for (size_t i = 0; i < bodies; ++i) {
        if (i + kAhead * 2 < bodies) prefetch(m_bodies[i + kAhead * 2].get());
        if (i + kAhead < bodies) {
            // Bullet's pose and activation state, the object's transform and stamps.
            const BodyProxy& next = *m_bodies[i + kAhead];
            if (next.body) {
                prefetch(next.body.get());
                prefetch(next.body.get(), 64);
                prefetch(next.body.get(), 192);
            }
            prefetch(next.object, 64);
            prefetch(next.object, 128);
            prefetch(next.object, 192);
        }
        if (m_bodies[i]->inWorld) writeBack(*m_bodies[i]);
    }
}

void BulletWorld::writeBack(BodyProxy& b) {
    if (b.kinematic) {
        if (!b.hasTarget) return;
        b.hasTarget = false;
        if (!b.targetFromApi) return;  // it went where its transform already is
        b.object->setPositionAndRotation(b.motion->targetPos, b.motion->targetRot);
        b.lastPos = b.motion->targetPos;
        b.lastRot = b.motion->targetRot;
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
    for (ColliderProxy* m : b.members) m->stamp = m->object == b.object ? b.stamp : m->object->worldStamp();
}

}  // namespace eng::detail
