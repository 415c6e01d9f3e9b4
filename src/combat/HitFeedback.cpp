// Hit puffs and hit sounds.
#include "combat/HitFeedback.h"

#include "audio/AudioManager.h"
#include "engine/core/Engine.h"

namespace game {

using namespace eng;

// Listens on the object's handler and spawns the puff at the object's position; it keeps no state,
// so hits in quick succession each get their own.
ENG_COMPONENT(HitFeedback, eng::Component)

void HitFeedback::reflect(Reflector<HitFeedback>& r) {
    r.field("hitEffect", &HitFeedback::hitEffect).field("hitSound", &HitFeedback::hitSound);
}

void HitFeedback::onFirstFrame() {
    if (auto* h = getComponent<MessageHandler>()) h->RegisterDelegate(MessageDelegate::bind<HitFeedback, &HitFeedback::onMessage>(*this));
}

void HitFeedback::onMessage(MessageType msgType, SceneObject*, const MessageData* msgData) {
    auto* d = dynamic_cast<const DamageData*>(msgData);
    // The cast gives null for a null or different payload. A damage of 0 is dropped as well, and a
    // refill of -100 from AvatarDeath passes silently.
    if (msgType != MessageType::DAMAGED || !d || d->damage <= 0) return;  // heals make no puff
    if (hitEffect) instantiate(*hitEffect, object().position(), Quat(1.f, 0.f, 0.f, 0.f));
    if (!hitSound.empty()) AudioManager::playOnFirst(hitSound);
}

}  // namespace game
