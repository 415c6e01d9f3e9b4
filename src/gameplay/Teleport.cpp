// Teleporting the avatar.
#include "gameplay/Teleport.h"

#include "engine/core/Engine.h"
#include "gameplay/TagLookup.h"
#include "gameplay/Feedback.h"

namespace game {

using namespace eng;

ENG_COMPONENT(Teleport, eng::Component)

void Teleport::reflect(Reflector<Teleport>& r) {
    r.field("playerTransform", &Teleport::playerTransform).field("TeleportExit", &Teleport::TeleportExit);
}

void Teleport::onFirstFrame() {
    TeleportExit = objectWithTag("CheckP");
    playerTransform = objectWithTag("Player");
}

void Teleport::onTriggerEnter(const Contact& contact) { send(*contact.object, "3D Is Working, Teleport"); }

void Teleport::onTrigger2DEnter(const Contact2D& contact) { send(*contact.object, "2D Is Working, Teleport"); }

void Teleport::send(const SceneObject& other, const char* logLine) {
    if (!other.compareTag("Player")) return;
    // The exit's full position, z included also for a 2D contact; rotation and velocity stay.
    playerTransform->setPosition(TeleportExit->position());
    Feedback::raise(Cue::Teleport, TeleportExit->position(), 0, &object());
    logDebug(logLine);
}

}  // namespace game
