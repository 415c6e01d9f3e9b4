// An axe that swings its body about its own X axis, turning back every two seconds, or spins it for
// good while `patrol` is off. Moved from physics-step code through the body's move-rotation, so a
// kinematic body (the levels use one) swings in place and pushes what it meets.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "engine/math/Types.h"

namespace eng {
class RigidBody;
}

namespace game {

class PendulumAxe final : public eng::Component {
public:
    bool patrol = true;  // true: the swing turns back every PATROL_TIME; false: it spins on

    void onFirstFrame() override;
    void onPhysicsStep() override;

    float patrolTimer() const { return m_patrolTimer; }  // step seconds since the last turn
    eng::Vec3 eulerAngleVelocity() const { return m_EulerAngleVelocity; }  // degrees per second, own axes

    static void reflect(eng::Reflector<PendulumAxe>& r);

private:
    static constexpr float PATROL_TIME = 2.f;  // seconds per swing; fixed
    float m_patrolTimer = 0.f;
    eng::Vec3 m_EulerAngleVelocity{100.f, 0.f, 0.f};
    eng::Ref<eng::RigidBody> m_body;  // the body on this object, taken on the first frame
};

}  // namespace game
