// An enemy bullet's contact rules.
#include "combat/BulletDamage.h"

#include "audio/AudioManager.h"
#include "combat/MessageHandler.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

namespace game {

using namespace eng;

ENG_COMPONENT(BulletDamage, eng::Component)

void BulletDamage::reflect(Reflector<BulletDamage>& r) {
    r.field("damage", &BulletDamage::damage).field("hitEffect", &BulletDamage::hitEffect).field("hitSound", &BulletDamage::hitSound);
}

void BulletDamage::hit(const Contact& contact) {
    if (m_spent) return;
    SceneObject* other = contact.body;
    if (other->compareTag("Player")) {
        // The avatar's body and its collector trigger may both be touched in one step: one hit.
        DamageData d;
        d.damage = damage;
        if (auto* h = other->getComponent<MessageHandler>()) h->GiveMessage(MessageType::DAMAGED, &object(), &d);
        end();
        return;
    }
    // Level geometry (solid, without a body) stops a bullet; enemies, bodies and triggers do not.
    auto* col = dynamic_cast<Collider*>(contact.collider);
    if (col && !col->isTrigger && !col->attachedBody() && !other->compareTag("Enemy")) end();
}

void BulletDamage::end() {
    m_spent = true;
    if (hitEffect) instantiate(*hitEffect, object().position(), Quat(1.f, 0.f, 0.f, 0.f));
    if (!hitSound.empty()) AudioManager::playOnFirst(hitSound);
    destroy(object());
}

}  // namespace game
