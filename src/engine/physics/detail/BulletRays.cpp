// The 3D backend's ray casts: the first live collider along a ray, by trigger flag and layer mask.
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/BulletWorld.h"

namespace eng::detail {

namespace {

// The closest hit that is a live collider, passing triggers unless asked for.
class FirstHit final : public btCollisionWorld::ClosestRayResultCallback {
public:
    FirstHit(const btVector3& from, const btVector3& to, const BulletWorld& w, bool triggers, int layerMask)
        : ClosestRayResultCallback(from, to), m_world(w), m_triggers(triggers), m_layers(layerMask) {
        m_collisionFilterGroup = kGroupDynamic;
        m_collisionFilterMask = btBroadphaseProxy::AllFilter;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!m_triggers && (proxy->m_collisionFilterGroup & kTriggerGroups)) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderProxy* c = m_world.colliderOf(r.m_collisionObject, part);
        // Layers as they are now, so a change made just before the cast counts.
        if (!c || !c->alive || !c->collider->isActiveAndEnabled() || (c->trigger && !m_triggers) ||
            !(c->collider->collisionGroup & m_layers))
            return m_closestHitFraction;
        hit = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    ColliderProxy* hit = nullptr;

private:
    const BulletWorld& m_world;
    bool m_triggers;
    int m_layers;
};

}  // namespace

std::optional<RayHit> BulletWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, bool hitTriggers,
                                          int layerMask) {
    if (m_structureDirty) structural(m_lastStep);  // colliders made since the last step
    const float len = glm::length(direction);
    if (!(len > 1e-5f) || !(maxDistance > 0.f)) return std::nullopt;
    if (!std::isfinite(maxDistance)) maxDistance = 1e6f;
    const Vec3 dir = direction / len;
    const btVector3 from = toBt(origin), to = toBt(origin + dir * maxDistance);
    FirstHit cb(from, to, *this, hitTriggers, layerMask);
    m_world->rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.hit) return std::nullopt;
    RayHit hit;
    hit.collider = cb.hit->collider;
    hit.object = cb.hit->object;
    hit.bodyObject = cb.hit->body ? cb.hit->body->object : cb.hit->object;
    hit.point = toVec(cb.m_hitPointWorld);
    hit.normal = glm::normalize(toVec(cb.m_hitNormalWorld));
    hit.distance = cb.m_closestHitFraction * maxDistance;
    return hit;
}

}  // namespace eng::detail
