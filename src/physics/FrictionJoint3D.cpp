// Per-step velocity loss of a body.
#include "physics/FrictionJoint3D.h"

#include "engine/core/Reflect.h"
#include "engine/physics/RigidBody.h"

namespace constructs {

using namespace eng;

// Each physics step scales the body's linear and angular velocity by one shared factor, so spin
// and travel fade together.
ENG_COMPONENT(FrictionJoint3D, eng::Component)

void FrictionJoint3D::reflect(Reflector<FrictionJoint3D>& r) { r.field("Friction", &FrictionJoint3D::Friction); }

void FrictionJoint3D::onCreate() { m_body = Ref<RigidBody>(getComponent<RigidBody>()); }

void FrictionJoint3D::onPhysicsStep() {
    // With Friction 0.1, a speed of 10 becomes 9, then 8.1; above 1 the factor turns negative and
    // reverses the motion.
    const float keep = 1.f - Friction;
    m_body->setVelocity(m_body->velocity() * keep);
    m_body->setAngularVelocity(m_body->angularVelocity() * keep);
}

}  // namespace constructs
