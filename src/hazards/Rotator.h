// Spins its object's local orientation at a constant rate about all three axes, from physics-step code,
// directly on the transform (not through physics): spinning blades, a boulder's roll.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace game {

class Rotator final : public eng::Component {
public:
    float speedX = 200.f;  // degrees per second added to the local Euler angle about X
    float speedY = 200.f;  // the same about Y
    float speedZ = 200.f;  // the same about Z

    void onPhysicsStep() override;

    static void reflect(eng::Reflector<Rotator>& r);
};

}  // namespace game
