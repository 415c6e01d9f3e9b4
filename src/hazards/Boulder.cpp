// The sliding boulder.
#include "hazards/Boulder.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace game {

using namespace eng;

// Slides the object along -Z on every physics step; Fire is also a bindable operation, and a call
// from elsewhere adds a further step.
ENG_COMPONENT(Boulder, eng::Component)

void Boulder::reflect(Reflector<Boulder>& r) { r.field("Speed", &Boulder::Speed).op("Fire", &Boulder::Fire); }

void Boulder::onPhysicsStep() { Fire(); }

void Boulder::Fire() { object().translate(Vec3(0.f, 0.f, -Speed * deltaTime())); }

}  // namespace game
