// The upward push.
#include "gameplay/VelocityUpTemp.h"

#include "engine/math/Types.h"
#include "engine/physics/RigidBody.h"
#include "gameplay/TagLookup.h"
#include "gameplay/Feedback.h"

namespace game {

using namespace eng;

// Finds the tagged body once, then adds a single upward force to it on each JumpFunc call and
// raises a push-pad cue at this object's position.
ENG_COMPONENT(VelocityUpTemp, eng::Component)

void VelocityUpTemp::reflect(Reflector<VelocityUpTemp>& r) {
    r.field("jumpForce", &VelocityUpTemp::jumpForce)
        .field("rigbod", &VelocityUpTemp::rigbod)
        .op("JumpFunc", &VelocityUpTemp::JumpFunc);
}

// Overwrites whatever the level stored in the reflected rigbod field.
void VelocityUpTemp::onFirstFrame() { rigbod = componentWithTag<RigidBody>("Player"); }

void VelocityUpTemp::JumpFunc() {
    rigbod->addForce(kWorldUp * jumpForce);
    Feedback::raise(Cue::PushPad, object().position(), 0, &object());
}

}  // namespace game
