// Bleeds a fixed fraction of its body's linear and angular velocity off every physics step.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class RigidBody;
template <class T>
class Reflector;
}  // namespace eng

namespace constructs {

class FrictionJoint3D : public eng::Component {
public:
    // Fraction of the velocity removed per physics step; authored 0..1 and used as given (not clamped).
    float Friction = 0.f;

    void onCreate() override;
    void onPhysicsStep() override;
    static void reflect(eng::Reflector<FrictionJoint3D>& r);

protected:
    eng::Ref<eng::RigidBody> m_body;  // the body of this object, taken at creation
};

}  // namespace constructs
