// Opening a door.
#include "gameplay/Door.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "gameplay/GameSceneManager.h"

namespace game {

ENG_COMPONENT(Door, eng::Component)

void Door::onTriggerEnter(const eng::Contact& contact) {
    if (!contact.object->compareTag("Respawn")) return;
    if (GameSceneManager::keyCount <= 0) return;
    GameSceneManager::keyCount -= 1;
    eng::destroy(object());
}

}  // namespace game
