// Opening a door.
#include "gameplay/Door.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"
#include "gameplay/GameSceneManager.h"
#include "gameplay/Feedback.h"
#include "gameplay/TagLookup.h"

namespace game {

// Spends one key from the level manager's shared count to remove the door, or shows a notice when
// none is held. Opening happens on entry; staying in contact only repeats the notice.
ENG_COMPONENT(Door, eng::Component)

void Door::onTriggerEnter(const eng::Contact& contact) {
    if (!contact.object->compareTag("Respawn")) return;
    if (GameSceneManager::keyCount <= 0) {
        tellShut();
        return;
    }
    GameSceneManager::keyCount -= 1;
    // The cue carries the keys left after this door: with 2 held, it reports 1.
    Feedback::raise(Cue::Door, object().position(), GameSceneManager::keyCount, &object());
    eng::destroy(object());
}

}  // namespace game

namespace game {

// Resting against it says why it does not open.
void Door::onTriggerStay(const eng::Contact& contact) {
    // Each call restarts the 1.5 seconds, so the notice stays up during contact and fades out of
    // use shortly after it ends.
    if (contact.object->compareTag("Respawn") && GameSceneManager::keyCount <= 0) tellShut();
}

void Door::tellShut() {
    if (auto gsm = componentWithTag<GameSceneManager>("GM")) gsm->ShowNotice(kNeedsKeyText, 1.5f);
}

}  // namespace game
