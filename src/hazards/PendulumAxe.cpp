// The swinging axe.
#include "hazards/PendulumAxe.h"

#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "engine/physics/RigidBody.h"
#include "hazards/PatrolScheme.h"

namespace game {

using namespace eng;

ENG_COMPONENT(PendulumAxe, eng::Component)

void PendulumAxe::reflect(Reflector<PendulumAxe>& r) { r.field("patrol", &PendulumAxe::patrol); }

void PendulumAxe::onFirstFrame() {
    m_EulerAngleVelocity = Vec3(100.f, 0.f, 0.f);
    m_body = Ref<RigidBody>(getComponent<RigidBody>());
}

void PendulumAxe::onPhysicsStep() {
    const float h = deltaTime();  // the physics step length here
    // Multiplied on the right: the turn is about the body's own axes.
    const Quat stepRotation = eulerDeg(m_EulerAngleVelocity * h);
    m_body->moveRotation(m_body->rotation() * stepRotation);
    if (!patrol) return;
    m_patrolTimer += h;
    if (patrol::legOver(m_patrolTimer, PATROL_TIME)) {
        // Only the linear velocity: the rotation rate simply changes sign.
        m_body->setVelocity(Vec3(0.f));
        m_patrolTimer = 0.f;
        m_EulerAngleVelocity = m_EulerAngleVelocity * -1.f;
    }
}

}  // namespace game
