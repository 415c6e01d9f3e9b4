// The physics service: 3D bodies and colliders on Bullet, 2D trigger colliders on Box2D, the world
// gravity, ray casts, and the contact events of each physics step.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "engine/core/System.h"
#include "engine/math/Types.h"
#include "engine/physics/RayHit.h"

namespace eng {

namespace detail {
class BulletWorld;
class Box2DWorld;
}  // namespace detail

class PhysicsWorld : public System {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // One value for the whole process (units/s²): kept across scene loads and engine resets;
    // resetAll() restores (0, -9.81, 0). A change reaches every body, sleeping ones included, at
    // the next physics step.
    static Vec3 gravity();
    static void setGravity(Vec3 g);
    static constexpr Vec3 kDefaultGravity{0.f, -9.81f, 0.f};

    // The first collider along the ray within maxDistance (units; infinity allowed), or none.
    // Triggers are passed through unless hitTriggers; colliders whose collisionGroup shares no bit
    // with layerMask are passed too (-1: every layer). A zero direction hits nothing. Bodies are
    // where the last physics step left them; colliders added since are included.
    std::optional<RayHit> raycast(Vec3 origin, Vec3 direction, float maxDistance, bool hitTriggers = false,
                                   int layerMask = -1);

    // For tests and benchmarks: records in the simulation.
    size_t bodyCount() const;
    size_t colliderCount() const;
    size_t collider2DCount() const;

    // --- the frame's physics step (System) ---
    int order() const override { return -100; }
    void prePhysicsStep(float h) override;
    void simulate(float h) override;
    void deliverContacts() override;
    void sceneUnloading(Scene&) override;
    void sceneBuilt(Scene&) override;
    void sceneStarted(Scene&) override;

    // The backends, for the components of this folder.
    detail::BulletWorld& bullet() { return *m_3d; }
    detail::Box2DWorld& box2d() { return *m_2d; }

private:
    std::unique_ptr<detail::BulletWorld> m_3d;
    std::unique_ptr<detail::Box2DWorld> m_2d;
};

// The engine's physics service (made on first use).
PhysicsWorld& physics();

}  // namespace eng
