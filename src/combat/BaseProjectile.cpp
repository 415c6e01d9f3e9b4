// The common part of the three projectile kinds.
#include "combat/BaseProjectile.h"

#include "combat/MessageHandler.h"

namespace game {

using namespace eng;

// Sends a hit as a DAMAGED message over the target's own handler; the launcher travels along as
// sender, and Health names it as attacker in DIED.
ENG_COMPONENT(BaseProjectile, eng::Component)

void BaseProjectile::reflect(Reflector<BaseProjectile>& r) { r.field("speed", &BaseProjectile::speed); }

void BaseProjectile::sendDamage(SceneObject& target, SceneObject* launcher, int damage) {
    DamageData d;
    d.damage = damage;
    if (auto* h = target.getComponent<MessageHandler>()) h->GiveMessage(MessageType::DAMAGED, launcher, &d);
}

}  // namespace game
