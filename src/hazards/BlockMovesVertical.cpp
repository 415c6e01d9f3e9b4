// A block mover along world (1, 0, 0).
#include "hazards/BlockMovesVertical.h"

#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"
#include "hazards/PatrolScheme.h"

namespace game {

using namespace eng;

ENG_COMPONENT(BlockMovesVertical, eng::Component)

void BlockMovesVertical::reflect(Reflector<BlockMovesVertical>& r) {
    r.field("PATROL_FORCE", &BlockMovesVertical::PATROL_FORCE).field("patrol", &BlockMovesVertical::patrol);
}

void BlockMovesVertical::onFirstFrame() { m_direction = patrol::startDirection(Vec3(1.f, 0.f, 0.f)); }

void BlockMovesVertical::onFrame() {
    if (!patrol) return;
    // The body on this object, looked up at each use; a mover without one fails clearly.
    Ref<RigidBody> body(getComponent<RigidBody>());
    patrol::frame(*body, m_patrolTimer, m_direction, PATROL_TIME, PATROL_FORCE, deltaTime());
}

}  // namespace game
