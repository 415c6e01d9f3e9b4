// The physics service: owns both backends, keeps the world gravity, runs them at the engine's
// physics-step points.
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Engine.h"
#include "engine/core/Type.h"
#include "engine/physics/detail/Box2DWorld.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/Gravity.h"

namespace eng {

namespace {
// One gravity for the whole process: it survives scene loads and engine resets, except that
// resetAll() (every test's start) brings back the default.
Vec3 g_gravity = PhysicsWorld::kDefaultGravity;
uint64_t g_gravityVersion = 1;
StaticResetRegistrar g_gravityReset([] {
    g_gravity = PhysicsWorld::kDefaultGravity;
    ++g_gravityVersion;
});
}  // namespace

namespace detail {
Vec3 worldGravity() { return g_gravity; }
uint64_t gravityVersion() { return g_gravityVersion; }
}  // namespace detail

PhysicsWorld::PhysicsWorld() : m_3d(std::make_unique<detail::BulletWorld>()), m_2d(std::make_unique<detail::Box2DWorld>()) {}

PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() { return g_gravity; }

void PhysicsWorld::setGravity(Vec3 g) {
    if (g == g_gravity) return;
    g_gravity = g;
    ++g_gravityVersion;
}

std::optional<RayHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, bool hitTriggers,
                                           int layerMask) {
    return m_3d->raycast(origin, direction, maxDistance, hitTriggers, layerMask);
}

size_t PhysicsWorld::bodyCount() const { return m_3d->bodyCount(); }
size_t PhysicsWorld::colliderCount() const { return m_3d->colliderCount(); }
size_t PhysicsWorld::collider2DCount() const { return m_2d->colliderCount(); }

void PhysicsWorld::prePhysicsStep(float h) {
    m_3d->sync(h);
    m_2d->sync();
}

void PhysicsWorld::simulate(float h) {
    m_3d->step(h);
    m_2d->step(h);
}

void PhysicsWorld::deliverContacts() {
    m_3d->deliver();
    m_2d->deliver();
}

// Tearing a scene down tells no one that its colliders left each other.
void PhysicsWorld::sceneUnloading(Scene&) { m_3d->setSilent(true); }
void PhysicsWorld::sceneBuilt(Scene&) { m_3d->setSilent(false); }
// The new scene's bodies and colliders are made in Bullet as it loads, not in its first step.
void PhysicsWorld::sceneStarted(Scene&) { m_3d->buildNow(engine().time().fixedDeltaTime); }

PhysicsWorld& physics() { return engine().getOrAddSystem<PhysicsWorld>(); }

}  // namespace eng
