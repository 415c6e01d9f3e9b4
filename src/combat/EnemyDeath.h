// An enemy's end: on its first DIED it shows its death effect, plays its death sound and is removed.
#pragma once

#include <string>

#include "combat/MessageHandler.h"
#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"

namespace game {

class EnemyDeath final : public eng::Component {
public:
    eng::TemplateRef deathEffect;
    std::string deathSound;

    void onFirstFrame() override;
    bool dead() const { return m_dead; }

    static void reflect(eng::Reflector<EnemyDeath>& r);

private:
    void onMessage(MessageType msgType, eng::SceneObject* go, const MessageData* msgData);

    bool m_dead = false;
};

}  // namespace game
