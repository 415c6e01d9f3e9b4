// The beam.
#include "combat/BeamProjectile.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace game {

using namespace eng;

// Stores the shot's details once, then redraws the line and casts a ray from the launcher's
// current pose on each frame the launcher exists, so the beam follows it. A hit counts only when
// the ray meets the stored target and the timer has reached its period.
ENG_COMPONENT(BeamProjectile, game::BaseProjectile)

void BeamProjectile::reflect(Reflector<BeamProjectile>& r) {
    r.field("beamLength", &BeamProjectile::beamLength).field("rayLayers", &BeamProjectile::rayLayers);
}

void BeamProjectile::FireProjectile(SceneObject* launcher, SceneObject* target, int damage, float attackSpeed) {
    if (!launcher || launcher->isDestroyed()) return;
    m_launcher = launcher->ref();
    m_target = target ? target->ref() : Ref<SceneObject>();
    m_damage = damage;
    m_attackSpeed = attackSpeed;
    m_attackTimer = 0.f;
    drawLine();  // shown at full length from the frame it is made
}

void BeamProjectile::drawLine() {
    if (auto* line = getComponent<LineRenderer>()) {
        line->setPosition(0, m_launcher->position());
        line->setPosition(1, m_launcher->position() + m_launcher->forward() * beamLength);
    }
}

void BeamProjectile::onFrame() {
    m_attackTimer += deltaTime();
    if (!m_launcher) return;  // the line keeps its last points
    drawLine();
    auto hit = physics().raycast(m_launcher->position(), m_launcher->forward(), beamLength, false, rayLayers);
    // The timer also runs while the ray misses, so a target entering late is hit at once: with a
    // period of 0.5, a timer at 0.3 waits and one at 2.0 strikes.
    if (hit && m_target && hit->bodyObject == m_target.get() && m_attackTimer >= m_attackSpeed) {
        sendDamage(*m_target, m_launcher.get(), m_damage);
        m_attackTimer = 0.f;
    }
}

}  // namespace game
