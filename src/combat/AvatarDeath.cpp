// The avatar's death by fire, and its full health after a revive.
#include "combat/AvatarDeath.h"

#include "audio/AudioManager.h"
#include "combat/Health.h"
#include "gameplay/TagLookup.h"

namespace game {

using namespace eng;

// Turns bus messages into a small state that onFrame compares with the level manager.
// HEALTHCHANGED refreshes the cached health, and the first DIED reports game over. Once gameOver()
// reads false after an end, onFrame clears the flags and sends the missing health as a negative
// DAMAGED on the same handler.
ENG_COMPONENT(AvatarDeath, eng::Component)

void AvatarDeath::reflect(Reflector<AvatarDeath>& r) { r.field("deathSound", &AvatarDeath::deathSound); }

void AvatarDeath::onFirstFrame() {
    m_gsm = componentWithTag<GameSceneManager>("GM");
    m_handler = Ref<MessageHandler>(getComponent<MessageHandler>());
    // Health sends nothing when it starts, so the cache begins at full instead of waiting for a
    // message.
    if (auto* h = getComponent<Health>()) m_maxHealth = m_curHealth = h->maxHealth;
    if (m_handler) m_handler->RegisterDelegate(MessageDelegate::bind<AvatarDeath, &AvatarDeath::onMessage>(*this));
}

void AvatarDeath::onMessage(MessageType msgType, SceneObject*, const MessageData* msgData) {
    if (msgType == MessageType::HEALTHCHANGED) {
        if (auto* h = dynamic_cast<const HealthData*>(msgData)) {
            m_maxHealth = h->maxHealth;
            m_curHealth = h->curHealth;
        }
        return;
    }
    if (msgType != MessageType::DIED || m_dead) return;
    m_dead = true;
    if (!deathSound.empty()) AudioManager::playOnFirst(deathSound);
    if (m_gsm) m_gsm->OnGameOver();
    m_levelEnded = true;
}

void AvatarDeath::onFrame() {
    if (!m_gsm) return;
    if (m_gsm->gameOver()) {
        m_levelEnded = true;
        return;
    }
    if (!m_levelEnded) return;
    // The level runs again after having ended: a revive. A new life starts with full health.
    m_levelEnded = false;
    m_dead = false;
    if (m_handler && m_curHealth < m_maxHealth) {
        DamageData heal;
        // With a maximum of 100 and 0 left the damage is -100, and Health subtracts it: 0 - (-100)
        // = 100.
        heal.damage = -(m_maxHealth - m_curHealth);
        m_handler->GiveMessage(MessageType::DAMAGED, &object(), &heal);
    }
}

}  // namespace game
