// The agent that heads for "Respawn".
#include "ai/MoveDestination.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"

namespace game {

using namespace eng;

ENG_COMPONENT(MoveDestination, eng::Component)

void MoveDestination::reflect(Reflector<MoveDestination>& r) {
    r.field("goal", &MoveDestination::goal).field("agent", &MoveDestination::agent);
}

void MoveDestination::onPhysicsStep() {
    SceneObject* target = findWithTag("Respawn");
    if (!target) return;  // nothing to head for this step
    goal = target->ref();
    // An unset `agent` falls back on this object's own agent, looked up at each use.
    NavAgent* steered = agent ? agent.get() : getComponent<NavAgent>();
    if (steered) steered->setDestination(target->position());
}

}  // namespace game
