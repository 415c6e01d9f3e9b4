// The distance joint's position correction and velocity rule, at the physics step length.
#include "physics/DistanceJoint3D.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace constructs {

using namespace eng;

ENG_COMPONENT(DistanceJoint3D, eng::Component)

void DistanceJoint3D::reflect(Reflector<DistanceJoint3D>& r) {
    r.field("ConnectedRigidbody", &DistanceJoint3D::ConnectedRigidbody)
        .field("DetermineDistanceOnStart", &DistanceJoint3D::DetermineDistanceOnStart)
        .field("Distance", &DistanceJoint3D::Distance)
        .field("Spring", &DistanceJoint3D::Spring)
        .field("Damper", &DistanceJoint3D::Damper);
}

void DistanceJoint3D::onCreate() { m_body = Ref<RigidBody>(getComponent<RigidBody>()); }

void DistanceJoint3D::onFirstFrame() {
    if (DetermineDistanceOnStart && ConnectedRigidbody)
        Distance = distance(m_body->position(), ConnectedRigidbody->position());
}

void DistanceJoint3D::onPhysicsStep() {
    if (!ConnectedRigidbody) return;
    const float h = deltaTime();  // the physics step length inside a step
    const Vec3 p = m_body->position();
    const Vec3 q = ConnectedRigidbody->position();
    const Vec3 v = m_body->velocity();
    const Vec3 g = PhysicsWorld::gravity();

    const Vec3 c = p - q;
    const float e = Distance - magnitude(c);
    // The unit connection; a body on the anchor has none (zero), so it gets no correction.
    const Vec3 cHat = normalized(c);
    m_body->movePosition(p + e * cHat);

    // w minus its projection onto the connection, with the connection itself added first: in exact
    // arithmetic it cancels, leaving the part of v + g·Spring across the connection.
    const Vec3 w = c + (v + g * Spring);
    const Vec3 along = cHat * dot(w, cHat);
    m_body->setVelocity((w - along) / (1.f + Damper * h));
}

}  // namespace constructs
