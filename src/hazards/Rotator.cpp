// The rotator.
#include "hazards/Rotator.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace game {

using namespace eng;

// Reads the local Euler angles on each physics step, adds rate times step length per axis and
// writes them back.
ENG_COMPONENT(Rotator, eng::Component)

void Rotator::reflect(Reflector<Rotator>& r) {
    r.field("speedX", &Rotator::speedX).field("speedY", &Rotator::speedY).field("speedZ", &Rotator::speedZ);
}

void Rotator::onPhysicsStep() {
    const float h = deltaTime();
    const Vec3 e = object().localEulerAngles();
    // At 200 degrees per second, a 0.02 s step adds 4 degrees.
    object().setLocalEulerAngles(Vec3(e.x + speedX * h, e.y + speedY * h, e.z + speedZ * h));
}

}  // namespace game
