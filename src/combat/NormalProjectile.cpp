// The straight projectile.
#include "combat/NormalProjectile.h"

#include "engine/core/Engine.h"
#include "engine/math/Math.h"

namespace game {

using namespace eng;

// Flies in a direction worked out once at firing, so a target that steps aside is missed.
// FireProjectile arms the object, onFrame moves it, and a collision or the lifetime set at firing
// ends it.
ENG_COMPONENT(NormalProjectile, game::BaseProjectile)

void NormalProjectile::reflect(Reflector<NormalProjectile>&) {}

void NormalProjectile::FireProjectile(SceneObject* launcher, SceneObject* target, int damage, float) {
    if (!launcher || !target || launcher->isDestroyed() || target->isDestroyed()) return;
    m_direction = normalized(target->position() - launcher->position());
    m_launcher = launcher->ref();
    m_target = target->ref();
    m_damage = damage;
    m_fired = true;
    destroy(object(), kLifetimeSeconds);
}

void NormalProjectile::onFrame() {
    if (m_fired) object().setPosition(object().position() + m_direction * speed * deltaTime());
}

void NormalProjectile::onCollisionEnter(const Contact& contact) {
    SceneObject* hit = contact.body;
    // Damage goes only to the object it was fired at; another body in the way stops the shot
    // unhurt. Fellow projectiles do not end it.
    if (m_target && hit == m_target.get()) sendDamage(*hit, m_launcher.get(), m_damage);
    if (!hit->getComponent<BaseProjectile>()) destroy(object());
}

}  // namespace game
