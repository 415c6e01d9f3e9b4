// The bobbing enemy.
#include "hazards/EnemyController.h"

#include "combat/BulletController.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "hazards/PatrolScheme.h"

namespace game {

using namespace eng;

// Drives a body up and down through the shared patrol helper, starting in a randomly drawn
// direction, and removes both enemy and bullet when a bullet enters the trigger. The timer and
// direction live here between frames, while patrol::frame updates them by reference.
ENG_COMPONENT(EnemyController, eng::Component)

void EnemyController::reflect(Reflector<EnemyController>& r) { r.field("PATROL_FORCE", &EnemyController::PATROL_FORCE); }

void EnemyController::onFirstFrame() { m_direction = patrol::startDirection(kWorldUp); }

void EnemyController::onFrame() {
    // Always moving; the body on this object is looked up at each use.
    Ref<RigidBody> body(getComponent<RigidBody>());
    patrol::frame(*body, m_patrolTimer, m_direction, PATROL_TIME, PATROL_FORCE, deltaTime());
}

bool EnemyController::carriesBullet(const SceneObject& object) { return object.getComponent<BulletController>() != nullptr; }

void EnemyController::onTriggerEnter(const Contact& contact) {
    SceneObject& other = *contact.object;
    // Colliders without a BulletController on their own object are ignored.
    if (!carriesBullet(other)) return;
    destroy(object());
    destroy(other);
}

}  // namespace game
