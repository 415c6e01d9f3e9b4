// An enemy that bobs up and down along world Y, turning every second, and is destroyed together with a
// bullet that enters its trigger. It only moves: touching it is the avatar's rule (a spike marker on it
// kills).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/math/Types.h"

namespace game {

class EnemyController final : public eng::Component {
public:
    float PATROL_FORCE = 200.f;  // force per second of frame time along the current direction (N·s/s)

    void onFirstFrame() override;
    void onFrame() override;
    // A collider whose object carries a BulletController: this enemy goes, then the bullet.
    void onTriggerEnter(const eng::Contact& contact) override;

    float patrolTimer() const { return m_patrolTimer; }  // scaled seconds since the last turn
    eng::Vec3 direction() const { return m_direction; }  // unit, world space; zero before the first frame

    // Whether `object` carries a BulletController (the enemy bullet).
    static bool carriesBullet(const eng::SceneObject& object);

    static void reflect(eng::Reflector<EnemyController>& r);

private:
    static constexpr float PATROL_TIME = 1.f;  // seconds per leg; fixed
    float m_patrolTimer = 0.f;
    eng::Vec3 m_direction{0.f};
};

}  // namespace game
