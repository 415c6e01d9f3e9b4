// A block mover along world (0, 0, 1).
#include "hazards/BlockMovesHorizontal.h"

#include "engine/core/Engine.h"
#include "engine/physics/RigidBody.h"
#include "hazards/PatrolScheme.h"

namespace game {

using namespace eng;

ENG_COMPONENT(BlockMovesHorizontal, eng::Component)

void BlockMovesHorizontal::reflect(Reflector<BlockMovesHorizontal>& r) {
    r.field("PATROL_FORCE", &BlockMovesHorizontal::PATROL_FORCE).field("patrol", &BlockMovesHorizontal::patrol);
}

void BlockMovesHorizontal::onFirstFrame() { m_direction = patrol::startDirection(Vec3(0.f, 0.f, 1.f)); }

void BlockMovesHorizontal::onFrame() {
    if (!patrol) return;
    // The body on this object, looked up at each use; a mover without one fails clearly.
    Ref<RigidBody> body(getComponent<RigidBody>());
    patrol::frame(*body, m_patrolTimer, m_direction, PATROL_TIME, PATROL_FORCE, deltaTime());
}

}  // namespace game
