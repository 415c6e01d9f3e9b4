// A spike mover along world (1, 0, 0).
#include "hazards/SpikeVertical.h"

#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"
#include "hazards/PatrolScheme.h"

namespace game {

using namespace eng;

ENG_COMPONENT(SpikeVertical, eng::Component)

void SpikeVertical::reflect(Reflector<SpikeVertical>& r) {
    r.field("PATROL_FORCE", &SpikeVertical::PATROL_FORCE).field("patrol", &SpikeVertical::patrol);
}

void SpikeVertical::onFirstFrame() { m_direction = patrol::startDirection(Vec3(1.f, 0.f, 0.f)); }

void SpikeVertical::onFrame() {
    if (!patrol) return;
    // The body on this object, looked up at each use; a mover without one fails clearly.
    Ref<RigidBody> body(getComponent<RigidBody>());
    patrol::frame(*body, m_patrolTimer, m_direction, PATROL_TIME, PATROL_FORCE, deltaTime());
}

}  // namespace game
