// A bullet: gone after LIFETIME seconds; Shoot pushes it once along its direction.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/math/Types.h"

namespace game {

class BulletController final : public eng::Component {
public:
    // Write-only: the direction Shoot pushes along (its length does not matter).
    void Direction(eng::Vec3 d) { direction = d; }
    // A force of SPEED along the direction for one physics step (continuous mode) on the bullet's body.
    void Shoot();

    void onFrame() override;
    float age() const { return timer; }

    static void reflect(eng::Reflector<BulletController>& r);

private:
    static constexpr float LIFETIME = 4.f;  // seconds
    static constexpr float SPEED = 20.f;    // newtons for one step
    eng::Vec3 direction{0.f};
    float timer = 0.f;  // seconds lived
};

}  // namespace game
