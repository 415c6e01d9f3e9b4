// A projectile that flies straight toward where its target stood when it was fired.
#pragma once

#include "combat/BaseProjectile.h"
#include "engine/core/Handle.h"
#include "engine/math/Types.h"

namespace game {

class NormalProjectile final : public BaseProjectile {
public:
    // Acts only with a present launcher and target; ends itself 10 s later.
    void FireProjectile(eng::SceneObject* launcher, eng::SceneObject* target, int damage, float attackSpeed) override;
    void onFrame() override;
    void onCollisionEnter(const eng::Contact& contact) override;

    bool fired() const { return m_fired; }
    eng::Vec3 direction() const { return m_direction; }

    static void reflect(eng::Reflector<NormalProjectile>& r);

private:
    static constexpr float kLifetimeSeconds = 10.f;

    eng::Vec3 m_direction{0.f};  // unit, or zero when launcher and target stood together
    bool m_fired = false;
    eng::Ref<eng::SceneObject> m_launcher;
    eng::Ref<eng::SceneObject> m_target;
    int m_damage = 0;
};

}  // namespace game
