// The orb's ball detection.
#include "gameplay/OrbController.h"

#include "engine/core/SceneObject.h"
#include "gameplay/BallController.h"

namespace game {

ENG_COMPONENT(OrbController, eng::Component)

void OrbController::onTriggerEnter(const eng::Contact& contact) {
    if (contact.object->getComponent<BallController>()) OnCollect.raise();
}

}  // namespace game
