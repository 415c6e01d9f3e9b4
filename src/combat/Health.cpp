// Health: damage in, DIED and HEALTHCHANGED out.
#include "combat/Health.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/SceneObject.h"

namespace game {

using namespace eng;

// Keeps the hit points and answers each DAMAGED on the bus it came from. RecieveMessage filters
// the message, then DoDamage subtracts, clamps and reports. The replies are delivered inside the
// DAMAGED call, so their subscribers have run by the time the sender continues.
ENG_COMPONENT(Health, eng::Component)

void Health::reflect(Reflector<Health>& r) { r.field("maxHealth", &Health::maxHealth); }

void Health::onFirstFrame() {
    m_curHealth = maxHealth;
    m_messageHandler = Ref<MessageHandler>(getComponent<MessageHandler>());
    if (m_messageHandler) m_messageHandler->RegisterDelegate(MessageDelegate::bind<Health, &Health::RecieveMessage>(*this));
}

void Health::RecieveMessage(MessageType msgType, SceneObject* go, const MessageData* msgData) {
    // Its own DIED and HEALTHCHANGED come back here too; dropping them keeps the replies from
    // looping.
    if (msgType != MessageType::DAMAGED) return;
    if (auto* dmg = dynamic_cast<const DamageData*>(msgData)) DoDamage(dmg->damage, go);
}

void Health::DoDamage(int32_t dmg, SceneObject* go) {
    // Computed wide: a huge hit or heal must not wrap around.
    int64_t next = static_cast<int64_t>(m_curHealth) - dmg;
    // For example, 100 - (-2147483648) is 2147483748, held at 2147483647.
    m_curHealth = static_cast<int32_t>(std::clamp<int64_t>(next, INT32_MIN, INT32_MAX));
    // Also true for a hit taken at 0, so DIED can be sent more than once.
    if (m_curHealth <= 0) {
        m_curHealth = 0;
        if (m_messageHandler) {
            DeathData death;
            death.attacker = go ? go->ref() : Ref<SceneObject>();
            death.attacked = object().ref();
            m_messageHandler->GiveMessage(MessageType::DIED, &object(), &death);
        }
    }
    if (m_messageHandler) {
        HealthData h;
        h.maxHealth = maxHealth;
        h.curHealth = m_curHealth;
        m_messageHandler->GiveMessage(MessageType::HEALTHCHANGED, &object(), &h);
    }
}

}  // namespace game
