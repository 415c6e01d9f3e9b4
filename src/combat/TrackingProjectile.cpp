// The homing projectile.
#include "combat/TrackingProjectile.h"

#include "engine/core/Engine.h"
#include "engine/math/Math.h"

namespace game {

using namespace eng;

// Steers each frame toward m_lastKnownPosition, which follows the target while it exists and then
// stays fixed. The flight ends on a collision with something other than a projectile, or on
// reaching that point once the target is gone.
ENG_COMPONENT(TrackingProjectile, game::BaseProjectile)

void TrackingProjectile::reflect(Reflector<TrackingProjectile>&) {}

void TrackingProjectile::FireProjectile(SceneObject* launcher, SceneObject* target, int damage, float) {
    if (!target || target->isDestroyed()) return;
    m_target = target->ref();
    m_lastKnownPosition = target->position();
    // The launcher may be missing here; it is only passed on with the damage.
    m_launcher = launcher ? launcher->ref() : Ref<SceneObject>();
    m_damage = damage;
}

void TrackingProjectile::onFrame() {
    if (m_target) {
        m_lastKnownPosition = m_target->position();
    } else if (approxEqual(object().position(), m_lastKnownPosition)) {
        destroy(object());
        return;
    }
    object().setPosition(moveTowards(object().position(), m_lastKnownPosition, speed * deltaTime()));
}

void TrackingProjectile::onCollisionEnter(const Contact& contact) {
    SceneObject* hit = contact.body;
    if (m_target && hit == m_target.get()) sendDamage(*hit, m_launcher.get(), m_damage);
    if (!hit->getComponent<BaseProjectile>()) destroy(object());
}

}  // namespace game
