// A rigid body on Bullet. After each physics step its object's transform follows the body; a move
// that game code makes to the transform (or through movePosition/moveRotation) moves the body.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/physics/detail/ProxyLink.h"

namespace eng {

template <class T>
class Reflector;

namespace detail {
struct BodyProxy;
class BulletWorld;
}  // namespace detail

class RigidBody : public Component {
public:
    float mass = 1;              // kg; values below 1e-7 count as 1e-7
    bool useGravity = true;
    bool isKinematic = false;    // moved only by its transform and movePosition/moveRotation
    bool freezeRotation = false; // contacts, torques and impulses never turn it
    // Per world axis: a frozen position axis never moves, a frozen rotation axis never turns (by
    // physics: game code may still move the transform). Velocities on a frozen axis read 0.
    bool freezePositionX = false, freezePositionY = false, freezePositionZ = false;
    bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;
    float drag = 0;              // per second: each step divides the velocity by 1 + drag·h
    float angularDrag = 0.05f;   // the same for the angular velocity

    // World space, units per second. Reading before the first step gives what was set.
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    // World space, radians per second.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 w);
    // Continuous mode: forces add up and act over the next physics step, changing the velocity by
    // force · step length ÷ mass. Wakes a sleeping body. Kinematic bodies ignore forces.
    void addForce(Vec3 force);
    // Changes the velocity at once by impulse ÷ mass (waking the body first).
    void addImpulse(Vec3 impulse);
    // World-space torque, accumulated like a force for the next step.
    void addTorque(Vec3 torque);
    // Dynamic bodies jump there at once (velocity kept); kinematic bodies travel there during the
    // next step, pushing what is in the way, and their transform follows after it.
    void movePosition(Vec3 worldPosition);
    void moveRotation(Quat worldRotation);
    void setUseGravity(bool on);
    void setKinematic(bool on) { isKinematic = on; }
    void setMass(float kg) { mass = kg; }
    void wakeUp();
    // The body's pose in the simulation (a kinematic body's pending target once it has one).
    Vec3 position() const;
    Quat rotation() const;
    bool isSleeping() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    static void reflect(Reflector<RigidBody>& r);

    // 1 per free world axis, 0 per frozen one (freezeRotation freezes all three).
    Vec3 positionFactor() const;
    Vec3 rotationFactor() const;

private:
    friend class detail::BulletWorld;

    // What game code asked for before the next step (copies start empty).
    struct Inbox {
        Vec3 force{0.f};            // N, summed until the next step
        Vec3 torque{0.f};           // N·m
        Vec3 velocity{0.f};         // given before the body exists in the simulation
        Vec3 angularVelocity{0.f};
        Inbox() = default;
        Inbox(const Inbox&) {}
        Inbox& operator=(const Inbox&) { return *this; }
    };

    detail::ProxyLink<detail::BodyProxy> m_link;
    Inbox m_inbox;
};

}  // namespace eng
