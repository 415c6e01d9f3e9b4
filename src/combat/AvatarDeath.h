// The avatar's end by fire: its first DIED of a life ends the level as a spike does (lost, with the
// revive offer). When play goes on after a revive, the avatar's health is filled up again.
#pragma once

#include <cstdint>
#include <string>

#include "combat/MessageHandler.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Reflect.h"
#include "gameplay/GameSceneManager.h"

namespace game {

class AvatarDeath final : public eng::Component {
public:
    std::string deathSound;  // played on the first active AudioManager when the avatar dies

    void onFirstFrame() override;
    void onFrame() override;

    static void reflect(eng::Reflector<AvatarDeath>& r);

private:
    void onMessage(MessageType msgType, eng::SceneObject* go, const MessageData* msgData);

    eng::Ref<GameSceneManager> m_gsm;          // tag "GM", found on the first frame
    eng::Ref<MessageHandler> m_handler;        // on this object
    bool m_dead = false;                       // died in this life: further DIEDs change nothing
    bool m_levelEnded = false;                 // the level manager was seen ended
    int32_t m_maxHealth = 0, m_curHealth = 0;  // as the last HEALTHCHANGED told
};

}  // namespace game
