// The random walker.
#include "ai/AIRandom.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"

namespace game {

using namespace eng;

// Moves the object by a stored velocity each frame, redrawing that velocity when more than three
// seconds of game clock have passed since the last change. The redraw comes before the move, so a
// new heading counts in the same frame.
ENG_COMPONENT(AIRandom, eng::Component)

void AIRandom::reflect(Reflector<AIRandom>& r) { r.op("calcuateNewMovementVector", &AIRandom::calcuateNewMovementVector); }

Vec3 AIRandom::directionFromDraws(float x, float z) { return normalized(Vec3(x, 0.f, z)); }

void AIRandom::calcuateNewMovementVector() {
    const float x = randomRange(-1.f, 1.f);
    const float z = randomRange(-1.f, 1.f);
    m_movementDirection = directionFromDraws(x, z);
    m_movementPerSecond = m_movementDirection * characterVelocity;
}

void AIRandom::onFirstFrame() {
    // Game clock zero, not now: a walker that starts late changes its first direction at once.
    m_latestDirectionChangeTime = 0.f;
    calcuateNewMovementVector();
}

void AIRandom::onFrame() {
    const float c = static_cast<float>(gameTime().clock);
    if (c - m_latestDirectionChangeTime > directionChangeTime) {
        // The overshoot is not carried over: a change made at 3.01 s puts the next one after 6.01
        // s.
        m_latestDirectionChangeTime = c;
        calcuateNewMovementVector();
    }
    const float t = deltaTime();
    const Vec3 p = object().position();
    // Height is overwritten with 0 each frame, whatever set it before.
    object().setPosition(Vec3(p.x + m_movementPerSecond.x * t, 0.f, p.z + m_movementPerSecond.z * t));
}

}  // namespace game
