// Rigid bodies: the component side; the simulation side lives in detail/BulletWorld.
#include "engine/physics/RigidBody.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/BulletWorld.h"

namespace eng {

// Lets game code drive a simulated body through its component, whether or not that body exists in
// Bullet yet. Velocity calls go straight to the Bullet body once it is in the world and are kept
// in the inbox before that, while forces and torques are gathered in the inbox either way.
// Enabling registers the body with the 3D world and fills the link; disabling or destroying
// removes it. Pose reads choose between the object's transform, a kinematic target and the
// simulated transform.
ENG_COMPONENT(RigidBody, Component)

void RigidBody::reflect(Reflector<RigidBody>& r) {
    r.field("mass", &RigidBody::mass)
        .field("useGravity", &RigidBody::useGravity)
        .field("isKinematic", &RigidBody::isKinematic)
        .field("freezeRotation", &RigidBody::freezeRotation)
        .field("freezePositionX", &RigidBody::freezePositionX)
        .field("freezePositionY", &RigidBody::freezePositionY)
        .field("freezePositionZ", &RigidBody::freezePositionZ)
        .field("freezeRotationX", &RigidBody::freezeRotationX)
        .field("freezeRotationY", &RigidBody::freezeRotationY)
        .field("freezeRotationZ", &RigidBody::freezeRotationZ)
        .field("drag", &RigidBody::drag)
        .field("angularDrag", &RigidBody::angularDrag);
}

namespace {
// Null both without a proxy and while the proxy is not yet in the world, so callers need one test
// before falling back to the inbox.
btRigidBody* built(const detail::ProxyLink<detail::BodyProxy>& link) {
    return link.proxy && link.proxy->inWorld ? link.proxy->body.get() : nullptr;
}
}  // namespace

Vec3 RigidBody::positionFactor() const {
    return {freezePositionX ? 0.f : 1.f, freezePositionY ? 0.f : 1.f, freezePositionZ ? 0.f : 1.f};
}

Vec3 RigidBody::rotationFactor() const {
    // The overall freeze wins over the three per-axis flags.
    if (freezeRotation) return Vec3(0.f);
    return {freezeRotationX ? 0.f : 1.f, freezeRotationY ? 0.f : 1.f, freezeRotationZ ? 0.f : 1.f};
}

void RigidBody::onEnable() { physics().bullet().addBody(*this); }

void RigidBody::onDisable() {
    if (m_link.proxy) physics().bullet().removeBody(*this, true);
}

void RigidBody::onDestroy() {
    // Without onDisable only when the engine itself goes; the world is still there then.
    if (m_link.proxy) physics().bullet().removeBody(*this, false);
}

Vec3 RigidBody::velocity() const {
    if (btRigidBody* b = built(m_link)) return detail::toVec(b->getLinearVelocity());
    return m_inbox.velocity;
}

void RigidBody::setVelocity(Vec3 v) {
    if (isKinematic) return;  // a kinematic body's velocity is its motion
    // Frozen axes are masked before storing: with freezePositionY set, (3, 5, 0) becomes (3, 0,
    // 0).
    v *= positionFactor();
    if (btRigidBody* b = built(m_link)) {
        b->setLinearVelocity(detail::toBt(v));
        b->activate(true);
    } else {
        // Replaces what was stored, whereas addImpulse() adds to it, so the order of the two calls
        // matters before the body is built.
        m_inbox.velocity = v;
    }
}

Vec3 RigidBody::angularVelocity() const {
    if (btRigidBody* b = built(m_link)) return detail::toVec(b->getAngularVelocity());
    return m_inbox.angularVelocity;
}

void RigidBody::setAngularVelocity(Vec3 w) {
    if (isKinematic || freezeRotation) return;
    w *= rotationFactor();
    if (btRigidBody* b = built(m_link)) {
        b->setAngularVelocity(detail::toBt(w));
        b->activate(true);
    } else {
        m_inbox.angularVelocity = w;
    }
}

void RigidBody::addForce(Vec3 force) {
    // Only summed here; the velocity does not change until the force is applied in a step.
    if (!isKinematic) m_inbox.force += force;
}

void RigidBody::addImpulse(Vec3 impulse) {
    if (isKinematic) return;
    // The mass floor prevents a division by zero. With mass 2, an impulse of (4, 0, 0) adds (2, 0,
    // 0) to the velocity.
    const Vec3 dv = impulse / std::max(mass, 1e-7f) * positionFactor();
    if (btRigidBody* b = built(m_link)) {
        b->activate(true);  // Bullet ignores impulses on a sleeping body
        b->setLinearVelocity(b->getLinearVelocity() + detail::toBt(dv));
    } else {
        m_inbox.velocity += dv;
    }
}

void RigidBody::addTorque(Vec3 torque) {
    if (!isKinematic && !freezeRotation) m_inbox.torque += torque;
}

void RigidBody::movePosition(Vec3 worldPosition) {
    // Tests the proxy rather than built(), so a registered body that is not in the world yet still
    // goes through the backend. Without a proxy the transform is set directly.
    if (m_link.proxy) physics().bullet().moveBody(*m_link.proxy, &worldPosition, nullptr);
    else object().setPosition(worldPosition);
}

void RigidBody::moveRotation(Quat worldRotation) {
    if (m_link.proxy) physics().bullet().moveBody(*m_link.proxy, nullptr, &worldRotation);
    else object().setRotation(worldRotation);
}

void RigidBody::setUseGravity(bool on) {
    useGravity = on;
    wakeUp();
}

void RigidBody::wakeUp() {
    // Does nothing before the body is in the world.
    if (btRigidBody* b = built(m_link)) b->activate(true);
}

Vec3 RigidBody::position() const {
    const detail::BodyProxy* p = m_link.proxy;
    if (!p || !p->inWorld) return object().position();
    // A kinematic body reports its pending target, so a read right after movePosition() can
    // already differ from the object's transform.
    if (p->kinematic) return p->hasTarget ? p->motion->targetPos : p->lastPos;
    return detail::toVec(p->body->getWorldTransform().getOrigin());
}

Quat RigidBody::rotation() const {
    const detail::BodyProxy* p = m_link.proxy;
    if (!p || !p->inWorld) return object().rotation();
    if (p->kinematic) return p->hasTarget ? p->motion->targetRot : p->lastRot;
    // Unturned since it was last written: the exact rotation it was given.
    if (p->noTurn() || !p->body->isActive()) return p->lastRot;
    return detail::toQuat(p->body->getWorldTransform().getRotation());
}

bool RigidBody::isSleeping() const {
    btRigidBody* b = built(m_link);
    // A body that is not in the world counts as awake.
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace eng
