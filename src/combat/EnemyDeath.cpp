// Enemies die once, visibly.
#include "combat/EnemyDeath.h"

#include "audio/AudioManager.h"
#include "engine/core/Engine.h"

namespace game {

using namespace eng;

// Subscribes to the object's handler on the first frame and removes the object when DIED arrives;
// without a handler it never reacts.
ENG_COMPONENT(EnemyDeath, eng::Component)

void EnemyDeath::reflect(Reflector<EnemyDeath>& r) {
    r.field("deathEffect", &EnemyDeath::deathEffect).field("deathSound", &EnemyDeath::deathSound);
}

void EnemyDeath::onFirstFrame() {
    if (auto* h = getComponent<MessageHandler>()) h->RegisterDelegate(MessageDelegate::bind<EnemyDeath, &EnemyDeath::onMessage>(*this));
}

void EnemyDeath::onMessage(MessageType msgType, SceneObject*, const MessageData*) {
    if (msgType != MessageType::DIED || m_dead) return;
    // Health sends DIED again for each hit taken at 0, so the flag keeps the effect and sound to
    // one.
    m_dead = true;
    if (deathEffect) instantiate(*deathEffect, object().position(), Quat(1.f, 0.f, 0.f, 0.f));
    if (!deathSound.empty()) AudioManager::playOnFirst(deathSound);
    destroy(object());
}

}  // namespace game
