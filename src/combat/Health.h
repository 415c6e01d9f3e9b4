// Health points of a damageable object: DAMAGED messages on its own handler lower them; it answers
// with DIED (at 0) and then HEALTHCHANGED on the same handler.
#pragma once

#include <cstdint>

#include "combat/MessageHandler.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace game {

class Health final : public eng::Component {
public:
    int32_t maxHealth = 100;

    void onFirstFrame() override;
    int32_t curHealth() const { return m_curHealth; }  // for the dump, the HUD and tests

    static void reflect(eng::Reflector<Health>& r);

private:
    void RecieveMessage(MessageType msgType, eng::SceneObject* go, const MessageData* msgData);
    void DoDamage(int32_t dmg, eng::SceneObject* go);

    int32_t m_curHealth = 0;                   // never below 0 after a damage step; no upper bound
    eng::Ref<MessageHandler> m_messageHandler;  // on this object, found on the first frame
};

}  // namespace game
