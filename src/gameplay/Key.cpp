// Picking up a key.
#include "gameplay/Key.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "gameplay/GameSceneManager.h"

namespace game {

ENG_COMPONENT(Key, eng::Component)

void Key::onTriggerEnter(const eng::Contact& contact) {
    if (!contact.object->compareTag("Respawn")) return;
    GameSceneManager::keyCount += 1;
    eng::destroy(object());  // no further contacts reach it from now on
}

}  // namespace game
