// Picking up a key.
#include "gameplay/Key.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "gameplay/GameSceneManager.h"
#include "gameplay/Feedback.h"

namespace game {

ENG_COMPONENT(Key, eng::Component)

void Key::onTriggerEnter(const eng::Contact& contact) {
    if (!contact.object->compareTag("Respawn")) return;
    GameSceneManager::keyCount += 1;
    Feedback::raise(Cue::Key, object().position(), GameSceneManager::keyCount, &object());
    eng::destroy(object());  // no further contacts reach it from now on
}

}  // namespace game
