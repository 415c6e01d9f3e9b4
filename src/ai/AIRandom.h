// A walker that slides its object over the ground plane (height 0) in a random direction, changed
// every three seconds of game clock. It moves the transform directly: no physics, no navigation mesh.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/math/Types.h"

namespace game {

class AIRandom final : public eng::Component {
public:
    // Picks a new direction: x then z drawn uniformly in [-1, 1], (x, 0, z) normalised. Diagonals come
    // up more often than the axes.
    void calcuateNewMovementVector();

    void onFirstFrame() override;
    void onFrame() override;

    // The direction two draws give: (x, 0, z) normalised, or zero when it is too short to have one.
    static eng::Vec3 directionFromDraws(float x, float z);

    float latestDirectionChangeTime() const { return m_latestDirectionChangeTime; }  // game clock, seconds
    eng::Vec3 movementDirection() const { return m_movementDirection; }
    eng::Vec3 movementPerSecond() const { return m_movementPerSecond; }  // units per second

    static void reflect(eng::Reflector<AIRandom>& r);

private:
    float m_latestDirectionChangeTime = 0.f;          // game clock of the last change, seconds
    static constexpr float directionChangeTime = 3.f;  // seconds between changes; fixed
    static constexpr float characterVelocity = 2.f;    // units per second; fixed
    eng::Vec3 m_movementDirection{0.f};
    eng::Vec3 m_movementPerSecond{0.f};
};

}  // namespace game
