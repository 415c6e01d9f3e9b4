// Keeps its body at a set distance from a connected transform, like a rod or a taut rope: every
// physics step it puts the body back on the sphere around the anchor and keeps only the velocity
// across the connection, with a gravity term and a damper.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class RigidBody;
template <class T>
class Reflector;
}  // namespace eng

namespace constructs {

class DistanceJoint3D : public eng::Component {
public:
    // The transform the body hangs from; only its world position is used. None: the joint rests.
    eng::Ref<eng::SceneObject> ConnectedRigidbody;
    bool DetermineDistanceOnStart = true;  // measure Distance on the first frame
    float Distance = 0.f;                  // units kept between the body and the anchor
    // Gravity added to the velocity each step, as a factor of the world gravity (independent of the
    // step length, on top of the gravity the physics engine applies). Not a stiffness.
    float Spring = 0.1f;
    float Damper = 5.f;  // per second of step time: the velocity is divided by 1 + Damper·h each step

    void onCreate() override;
    void onFirstFrame() override;
    void onPhysicsStep() override;
    static void reflect(eng::Reflector<DistanceJoint3D>& r);

protected:
    eng::Ref<eng::RigidBody> m_body;  // the body of this object, taken at creation
};

}  // namespace constructs
