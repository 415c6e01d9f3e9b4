// The bullet.
#include "combat/BulletController.h"

#include "engine/core/Engine.h"
#include "engine/math/Math.h"
#include "engine/physics/RigidBody.h"

namespace game {

using namespace eng;

// Ages the bullet by frame time until it is destroyed. Direction must be set before Shoot, since
// it starts as a zero vector with no heading.
ENG_COMPONENT(BulletController, eng::Component)

void BulletController::reflect(Reflector<BulletController>& r) { r.op("Shoot", &BulletController::Shoot); }

void BulletController::onFrame() {
    timer += deltaTime();
    if (timer >= LIFETIME) destroy(object());
}

void BulletController::Shoot() {
    Ref<RigidBody> body(getComponent<RigidBody>());
    // Normalizing makes a direction of (0, 0, 5) push with (0, 0, 20).
    body->addForce(normalized(direction) * SPEED);
}

}  // namespace game
