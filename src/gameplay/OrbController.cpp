// The orb's ball detection.
#include "gameplay/OrbController.h"

#include "engine/core/SceneObject.h"
#include "gameplay/BallController.h"
#include "gameplay/Feedback.h"

namespace game {

// An entering object without a BallController is ignored; for a ball, the feedback cue is raised
// first and then OnCollect calls its listeners.
ENG_COMPONENT(OrbController, eng::Component)

void OrbController::onTriggerEnter(const eng::Contact& contact) {
    if (!contact.object->getComponent<BallController>()) return;
    Feedback::raise(Cue::BallInOrb, object().position(), 0, &object());
    OnCollect.raise();
}

}  // namespace game
