// A boulder that slides along world -Z at a constant speed, whatever way it faces, moved directly on
// its transform every physics step. A boulder with colliders and no body pushes what it meets.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace game {

class Boulder final : public eng::Component {
public:
    float Speed = 0.f;  // units per second along world -Z; 0 (not set) stands still

    // Moves the object by (0, 0, -Speed × step length) in world space; run every physics step.
    void Fire();

    void onPhysicsStep() override;

    static void reflect(eng::Reflector<Boulder>& r);
};

}  // namespace game
