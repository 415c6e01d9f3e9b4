// The patrol scheme shared by the spike, block and enemy movers.
#include "hazards/PatrolScheme.h"

#include "engine/math/Random.h"
#include "engine/physics/RigidBody.h"

namespace game::patrol {

using namespace eng;

namespace {
// Steers a body back and forth along one axis, with the timer and direction owned by the caller
// and updated by reference.
constexpr float kLegSlackSeconds = 1e-4f;
}

bool legOver(float timer, float legSeconds) { return timer >= legSeconds - kLegSlackSeconds; }

float signFromDraw(float r) { return r > 0.5f ? 1.f : -1.f; }

Vec3 startDirection(Vec3 axis) { return axis * signFromDraw(randomValue()); }

void frame(RigidBody& body, float& timer, Vec3& direction, float legSeconds, float force, float t) {
    timer += t;
    if (legOver(timer, legSeconds)) {
        // Stopping here keeps the old leg's speed from carrying into the new one.
        body.setVelocity(Vec3(0.f));
        timer = 0.f;
        direction = direction * -1.f;
    }
    // With force 1500 and t 0.02 this adds 30.
    body.addForce(direction * force * t);
}

}  // namespace game::patrol
