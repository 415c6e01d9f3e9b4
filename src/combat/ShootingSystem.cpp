// The turret's firing.
#include "combat/ShootingSystem.h"

#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "gameplay/TagLookup.h"

namespace game {

using namespace eng;

// Decides each frame whether to fire at m_target, which SetTarget may replace at any time. Both
// modes fire through SpawnProjectiles, one copy per spawn point. Volleys are paced by m_fireTimer,
// while beams are switched by the angle to the target. m_lastProjectiles records the copies and,
// in beam mode, also tells whether the beams are on.
ENG_COMPONENT(ShootingSystem, eng::Component)

void ShootingSystem::reflect(Reflector<ShootingSystem>& r) {
    r.field("fireRate", &ShootingSystem::fireRate)
        .field("damage", &ShootingSystem::damage)
        .field("fieldOfView", &ShootingSystem::fieldOfView)
        .field("beam", &ShootingSystem::beam)
        .field("projectile", &ShootingSystem::projectile)
        .field("projectileSpawns", &ShootingSystem::projectileSpawns);
}

void ShootingSystem::onFirstFrame() {
    player = componentWithTag<PlayerController>("Player");
    m_target = player ? player->object().ref() : Ref<SceneObject>();
}

// Needs a present target: m_target is used unchecked, so onFrame tests it before calling.
float ShootingSystem::angleToTarget() const {
    Quat look = lookRotation(m_target->position() - object().position(), kWorldUp);
    return angleDeg(object().rotation(), look);
}

void ShootingSystem::onFrame() {
    // Without a target the volley timer stands still, and projectiles already in flight are left
    // alone.
    if (!m_target || m_target->isDestroyed()) {
        if (beam) RemoveLastProjectiles();
        return;
    }
    if (beam) {
        if (m_lastProjectiles.empty()) {
            if (angleToTarget() < fieldOfView) SpawnProjectiles();
        } else if (angleToTarget() > fieldOfView) {
            RemoveLastProjectiles();  // at exactly the field of view the beams stay
        }
        return;
    }
    m_fireTimer += deltaTime();
    // The timer keeps gathering while the target is out of view, so a turret that has waited long
    // enough fires as soon as it faces it.
    if (m_fireTimer >= fireRate && angleToTarget() < fieldOfView) {
        SpawnProjectiles();
        // Reset to zero, not reduced by fireRate: with fireRate 1 and frames of 0.4 s a volley
        // leaves at 1.2 s, the extra 0.2 s is dropped, and a long frame gives no burst.
        m_fireTimer = 0.f;
    }
}

void ShootingSystem::SpawnProjectiles() {
    if (!projectile) return;
    m_lastProjectiles.clear();  // forgets them only; they fly on
    for (const Ref<SceneObject>& spawnRef : projectileSpawns) {
        SceneObject* spawn = spawnRef.get();
        if (!spawn || spawn->isDestroyed()) continue;
        SceneObject& copy = instantiate(*projectile, spawn->position(), lookRotation(spawn->forward(), kWorldUp));
        // The spawn point, not the turret, is passed as launcher, so a straight projectile aims
        // from the muzzle to the target.
        if (auto* p = copy.getComponent<BaseProjectile>()) p->FireProjectile(spawn, m_target.get(), damage, fireRate);
        m_lastProjectiles.push_back(copy.ref());
    }
}

void ShootingSystem::RemoveLastProjectiles() {
    while (!m_lastProjectiles.empty()) {
        if (SceneObject* p = m_lastProjectiles.front().get(); p && !p->isDestroyed()) destroy(*p);
        m_lastProjectiles.erase(m_lastProjectiles.begin());
    }
}

}  // namespace game

namespace eng {

const ValueCodec& FieldValue<game::ProjectileTemplate>::codec() {
    static const ValueCodec c = templateCodec<game::ProjectileTemplate>(
        "a projectile template ({\"template\": \"Name\"})", [](const Template& t) -> std::string {
            // Only the root counts, because SpawnProjectiles looks for the projectile on the copy
            // itself.
            if (t.root().getComponent<game::BaseProjectile>()) return {};
            return "template \"" + t.name() + "\" has no projectile (NormalProjectile, TrackingProjectile or BeamProjectile) on its root";
        });
    return c;
}

}  // namespace eng
