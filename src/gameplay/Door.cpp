// Opening a door.
#include "gameplay/Door.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "gameplay/GameSceneManager.h"
#include "gameplay/Feedback.h"

namespace game {

ENG_COMPONENT(Door, eng::Component)

void Door::onTriggerEnter(const eng::Contact& contact) {
    if (!contact.object->compareTag("Respawn")) return;
    if (GameSceneManager::keyCount <= 0) return;
    GameSceneManager::keyCount -= 1;
    Feedback::raise(Cue::Door, object().position(), GameSceneManager::keyCount, &object());
    eng::destroy(object());
}

}  // namespace game
